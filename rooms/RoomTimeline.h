#pragma once

// The messages of one open room: the rows of its MsgListModel, the pages asked of the service and
// the rows the program makes itself (date rows, the "more" row at the top, notices, the read
// marker, pending and failed rows of the user's own messages). One per open room; the chat window
// shows its model and reacts to its signals, and nothing here knows a widget.
//
//     timeline_ = new RoomTimeline(&api_, this);
//     timeline_->SetRoom(team, room);
//     connect(timeline_, &RoomTimeline::sig_PageLoaded, this, &ChattingDlg::OnPageLoaded);
//     timeline_->RequestLatestPage(true, true);
//
// Paging: one older and one newer page are in flight at most; a newer page asked while one is out
// is asked again when it arrives (with the scroll flag of any of the asks). Each request carries the
// load generation in its local flag (bit 0 is the caller's scroll flag); ClearForReload raises the
// generation, and an answer of an earlier one is dropped. After each page the far end of the list
// is trimmed to the model's bounded window; the owner's place keeper keeps the rows on screen in
// place while rows come and go above them.
//
// Sending: AddPendingRow shows the text under a local key (the clock in ms, above every key given
// before), Post asks the service; the answer gives the pending row the message's id, or removes it
// when the service's row for that id already came with a page (InsertedIds), or turns it into a
// failed row whose request is kept for a resend (FailedMessages).
//
// GUI thread only. Requests go through the owner's library object; once SetClosing is called no
// request leaves and every answer is dropped. listMutex_ is held while a page is inserted into
// any room's model.

#include "api/MessageRecords.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QModelIndex>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QVector>

#include <functional>

class Holvikapi;
class MsgListModel;

class RoomTimeline : public QObject
{
    Q_OBJECT

public:
    // Messages per page.
    static constexpr int kPageSize = 20;
    // Row kinds the timeline makes.
    static constexpr int kMoreRow = -10;
    static constexpr int kDateRow = -9;
    static constexpr int kEchoRow = -6;
    static constexpr int kFailedRow = -7;
    static constexpr int kNoticeRow = -2;
    static constexpr int kSeparatorRow = -1;

    explicit RoomTimeline(Holvikapi* api, QObject* parent = nullptr);
    ~RoomTimeline() override;

    MsgListModel* Model() const { return model_; }
    void SetRoom(quint64 team, quint64 room);
    quint64 Team() const { return team_; }
    quint64 Room() const { return room_; }
    // No request leaves from now on, and every answer is dropped.
    void SetClosing() { closing_ = true; }
    bool IsClosing() const { return closing_; }
    // Runs on each page before its rows go in (the owner adds what it derives, e.g. cached pictures).
    void SetPagePreparer(std::function<void(QVector<msg_info>&)> prepare) { prepare_ = std::move(prepare); }
    // Called before rows come or go above the ones on screen; what it returns runs afterwards.
    using PlaceKeeper = std::function<std::function<void()>()>;
    void SetPlaceKeeper(PlaceKeeper keeper) { keepPlace_ = std::move(keeper); }

    // ---- Pages ----
    // The newest page; only asked into an emptied list. False when not issued.
    bool RequestLatestPage(bool flag, bool first);
    // The newest message alone (sig_LatestMessage).
    void RequestLatestMessage();
    // Older than `base` (0: the first message row); nothing while one is in flight.
    void RequestOlderPage(quint64 base, bool first);
    // Newer than the last message row.
    void RequestNewerPage(bool flag, bool first);
    // Older messages exist (the top row is the "more" row) and none are asked yet.
    bool CanFetchMore() const;
    void FetchMore() { RequestOlderPage(0, false); }
    bool IsOlderInFlight() const { return olderInFlight_; }
    bool IsNewerInFlight() const { return newerInFlight_; }
    // Empties the list for a reload, keeping the pending and failed rows; earlier answers are dropped.
    void ClearForReload();
    int LoadGeneration() const { return loadGeneration_; }
    bool IsCurrentLoad(const get_messages_Ret& ret) const;
    // Id of the first (last) message row when its kind is positive, else 0.
    quint64 FirstMessageId(bool withMemberEvents) const;
    quint64 LastMessageId(bool withMemberEvents) const;

    // ---- Rows ----
    // A negative row appends above the pending and failed rows; each returns the row after the
    // inserted one, or -1 when nothing was inserted.
    int InsertRow(const msg_info& msg, int row);
    int AddDateRow(const QString& text, int row);
    int AddNoticeRow(const QString& text, int row);
    int InsertSeparatorRow(const QString& text, int row);
    // The read marker with `text` above the first unread message when more than ten are unread and
    // older rows are loaded: the marker's row, or -1. `unreadRow` gets the first unread message's
    // row, -1 when it is not loaded.
    int InsertReadMarker(quint64 newmsg, int newcount, const QString& text, int* unreadRow);
    void RemoveRow(int row);

    // ---- Sending ----
    // The key of the next pending row: the clock in ms, but always above the last key given.
    quint64 NextLocalKey();
    // A pending text row (cut to 256 units, flagged cut, from 256 code points on) at the end.
    QModelIndex AddEchoRow(quint64 id, const QString& text);
    // A pending upload row (-4 file, -5 picture) of an existing file at the end.
    QModelIndex AddUploadRow(int kind, quint64 id, const QString& path);
    // Searching from the bottom, the pending row of the id (echo or upload) becomes failed (-8 for
    // uploads, -7 else); id 0 names no row.
    void MarkRowFailed(quint64 id);
    // Removes the pending row (-6 to -4) of the id; false when there is none.
    bool RemovePendingRow(quint64 id);
    // Sends the request (its local key set) and answers with sig_Posted; a request the library
    // does not issue turns its row failed at once. False when not issued.
    bool Post(const post_message_Arg& arg);
    // The ids of latest or newer messages that replaced no pending row.
    const QHash<quint64, bool>& InsertedIds() const { return insertedIds_; }
    // The requests of failed rows by local key (kept after a resend).
    const QMap<quint64, post_message_Arg>& FailedMessages() const { return failedMessages_; }

    // ---- Read counts ----
    // The unread count of each message, as the service reported it (the model's read-count role).
    void SetReadCounts(const get_messages_status_Ret& status);

    // Taken while a page is inserted into any room's list and while read counts are handed over.
    static QMutex listMutex_;

signals:
    // A page of the current generation came: after its rows went in (only when it succeeded).
    void sig_PageLoaded(const get_messages_Ret& ret, bool first);
    // A page of the current generation failed.
    void sig_PageFailed(const get_messages_Ret& ret, bool first);
    // The newest message of the room, alone (a text, file or deleted message).
    void sig_LatestMessage(const msg_info& msg);
    // The newest text, file or deleted message of a latest or newer page (msg 0 when none).
    void sig_LastMessage(const msg_info& msg);
    // A picture or video message went in.
    void sig_PictureRowInserted();
    // The service answered a Post (after the rows were reconciled).
    void sig_Posted(const post_message_Ret& ret);

private:
    bool RequestMessages(int limit, int direction, quint64 base, bool flag, bool first);
    void OnFirstPage(const get_messages_Ret& ret);
    void OnPage(const get_messages_Ret& ret);
    void OnLatestMessage(const get_messages_Ret& ret);
    void OnPosted(const post_message_Ret& ret);
    void HandlePage(const get_messages_Ret& ret, bool first);
    void AskNewerAgain();
    QVector<msg_info> Prepared(const QVector<msg_info>& msgs) const;
    void InsertLatestPage(const QVector<msg_info>& msgs, int asked);
    void InsertNewerPage(const QVector<msg_info>& msgs);
    void InsertOlderPage(const QVector<msg_info>& msgs, int asked);
    void InsertNewMessage(const msg_info& msg, QDate& previousDate, msg_info& record);
    void PutMoreMarkerOnTop();
    void TrimTop();
    std::function<void()> KeepPlace();

    Holvikapi* api_;
    MsgListModel* model_;
    quint64 team_ = 0;
    quint64 room_ = 0;
    bool closing_ = false;
    std::function<void(QVector<msg_info>&)> prepare_;
    PlaceKeeper keepPlace_;

    int loadGeneration_ = 0;
    bool olderInFlight_ = false;
    bool newerInFlight_ = false;
    bool newerAgain_ = false;
    bool newerAgainFlag_ = false;

    QHash<quint64, bool> insertedIds_;
    QMap<quint64, post_message_Arg> failedMessages_;
    quint64 lastLocalKey_ = 0;
};
