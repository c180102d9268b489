#pragma once

// The rows of a chat room's message list, oldest at the top: one message record per row, owned by
// the model. A row's kind is its record's type: 1 to 5 come from the service (text, file,
// invitation, a member left, deleted); the chat window and the search read view make up the
// negative kinds and never send them:
//   -1 divider, -2 notice, -3 embedded widget, -4 own file being uploaded, -5 own image being
//   uploaded, -6 own text being sent, -7 own text whose sending failed, -8 own upload that failed,
//   -9 notice in a pill (the date above each day), -10 the loading row at the top.
// Rows -8 to -4 always stay below every other row. MsgListItemDelegate measures and paints them.
//
// The model holds at most GetMaxMessages() rows of kinds 1 to 5: after each page the chat window
// trims the other end with TrimWindow.
//
// Roles: what the row painting reads besides the record itself: the sender's name and picture
// (the picture key of the sender's profile thumbnail), the sent time, the row kind, the thumbnail
// key of a picture message and the unread count the service reported for the message.
// SetReadCounts emits nothing: the owner repaints the rows on screen once the counts are in.
//
// The static helpers turn one record into a line of plain text (copies, previews, backups); their
// texts are translated in the context "MsgListModel".

#include "api/MessageRecords.h"
#include "rooms/MsgReadCounts.h"

#include <QtCore/QAbstractListModel>

#include <memory>
#include <vector>

class MsgListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The role whose value is a copy of the whole record (one above Qt's first user role).
    static constexpr int kMessageRole = Qt::UserRole + 1;
    // QString: the sender's display name (empty for rows the program makes).
    static constexpr int kSenderNameRole = Qt::UserRole + 2;
    // QDateTime: when the message was sent.
    static constexpr int kTimeRole = Qt::UserRole + 3;
    // int: the row kind (the record's type).
    static constexpr int kKindRole = Qt::UserRole + 4;
    // QString: the picture pool's key of a picture message's thumbnail; empty for other rows.
    static constexpr int kThumbnailKeyRole = Qt::UserRole + 5;
    // uint: the message's unread count; no value when the service reported none for it.
    static constexpr int kReadCountRole = Qt::UserRole + 6;
    // Qt::DecorationRole, QPixmap: the sender's profile thumbnail, null while there is none.
    // QString: the picture pool's key of the sender's profile thumbnail.
    static constexpr int kSenderPictureKeyRole = Qt::UserRole + 7;
    // The thumbnail sizes the keys name.
    static constexpr int kThumbnailSize = 500;
    static constexpr int kProfileSize = 80;
    static constexpr int kDefaultMaxMessages = 1000;

    explicit MsgListModel(QObject* parent = nullptr);
    ~MsgListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display role: the row's one-line text; kMessageRole: a copy of the record.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Only kMessageRole: the record in the value is copied over the row's. Emits nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Empty records; a negative row or one past the end appends.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // A count of -1 (or one past the end) removes to the end; other negative counts remove nothing.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // A negative row appends. The new row's index, invalid when nothing was inserted.
    QModelIndex InsertMessage(int row, const msg_info& msg);
    QModelIndex AppendMessage(const msg_info& msg);
    void RemoveRow(int row);
    void Clear();

    // Null for an invalid index or a row outside the list. Whoever changes a record in place has
    // the view repaint the row afterwards.
    const msg_info* GetMessage(const QModelIndex& index) const;
    msg_info* GetMessageAt(const QModelIndex& index);
    const msg_info* GetLastRecord() const;
    // The upper row with that message id; none for id 0 (local rows have no id).
    const msg_info* FindMessage(quint64 id) const;
    msg_info* FindMessage(quint64 id);
    QModelIndex FindIndex(quint64 id) const;
    // The first (last) row of kind 1, 2 or 5, or also 3 or 4 with member events: the anchors for
    // loading older (newer) messages.
    const msg_info* FirstMessage(bool withMemberEvents) const;
    const msg_info* LastMessage(bool withMemberEvents) const;
    // Their ids when their kind is positive, else 0.
    quint64 FirstMessageId(bool withMemberEvents) const;
    quint64 LastMessageId(bool withMemberEvents) const;

    // The row's record changed in place: the views repaint it.
    void RowChanged(const QModelIndex& index);

    // The unread counts by message id (kReadCountRole).
    void SetReadCounts(const QVector<msg_count_info>& ranges);
    bool FindReadCount(quint64 id, uint& count) const { return readCounts_.FindCount(id, count); }

    int GetMaxMessages() const { return maxMessages_; }
    // At least 1.
    void SetMaxMessages(int count);
    // Rows of kinds 1 to 5.
    int MessageRowCount() const;
    // Removes rows of kinds 1 to 5 from the bottom (keepTop) or from the top until at most
    // GetMaxMessages() are left, and the pill rows (-9) whose day lost every message that way.
    // Other rows stay. Returns how many removed rows lay above the first kept message, so that
    // the view can keep its place.
    int TrimWindow(bool keepTop);

    // "[sender] [date time] text", hash tags readable, "..." after a cut text.
    static QString TextMessageLine(const msg_info& msg);
    // "[sender] [date time] File (name) (size)".
    static QString FileMessageLine(const msg_info& msg);
    // "[sender] [date time] This message has been deleted."
    static QString DeletedMessageLine(const msg_info& msg);
    static QString DeletedMessageText();
    // The inviter and at most 500 invited users, each name with the honorific.
    static QString InviteMessageText(const msg_info& msg);
    static QString QuitMessageText(const msg_info& msg);
    // The most invited users an invitation line names.
    static constexpr int kMaxInvitedNames = 500;

private:
    bool IsRowIndex(const QModelIndex& index) const;
    static bool IsMessageKind(int type, bool withMemberEvents);
    // Removes the listed rows (ascending) in runs of neighbours, from the bottom up.
    void RemoveRowList(const QVector<int>& rows);

    std::vector<std::unique_ptr<msg_info>> rows_;
    int maxMessages_ = kDefaultMaxMessages;
    MsgReadCounts readCounts_;
};
