#pragma once

// The conversation of one chat room around one message that a search found (the hit): the ten
// messages before it, the hit and up to nine after it, loaded with two get_messages requests of its
// own and shown by the chat window's own message list (rows, date lines, pictures, the keyword
// picked out). "See More" rows at the top and the bottom load 15 more each way. The owner (a
// search pane or the in-room search) makes one view per selected hit and closes it for the next.
//
// One page request per direction is in flight at a time: a click on a "See More" row whose page is
// still on its way does nothing, and a message already listed is never inserted again. Destroying
// the view destroys its request object, so no answer reaches a destroyed view. GUI thread only.
//
//     auto* view = new MsgReadView(detailColumn);
//     view->setAttribute(Qt::WA_DeleteOnClose);
//     view->SetSearchHit(room, hit.msg);
//     view->SetHighlightText(keyword);
//     view->show();                        // the first show loads
//     view->ApplyScrollBarStyle();

#include "api/FileRecords.h"
#include "api/Holvikapi.h"
#include "api/MessageRecords.h"

#include <QtWidgets/QWidget>

class MsgButton;
class MsgListModel;
class MsgListView;
class QVBoxLayout;

class MsgReadView : public QWidget
{
    Q_OBJECT

public:
    explicit MsgReadView(QWidget* parent = nullptr);
    ~MsgReadView() override;

    // A copy of the room record and the hit's message id.
    void SetSearchHit(const room_info& room, quint64 messageId);
    void SetHighlightText(const QString& keyword);
    void ApplyScrollBarStyle();

    // The room's own name, else the name made from its members.
    QString GetRoomName() const;
    QString GetTeamName() const;

    const room_info& Room() const { return room_; }
    quint64 MessageId() const { return messageId_; }
    MsgListView* GetListView() const { return msgList_; }
    MsgButton* PastButton() const { return pastButton_; }
    MsgButton* RecentButton() const { return recentButton_; }

signals:
    void sig_RoomFileDownload(qulonglong teamIndex, qulonglong roomIndex, qulonglong msgIndex, file_info fileInfo);
    void sig_RoomFileOpen(qulonglong teamIndex, qulonglong roomIndex, qulonglong msgIndex, file_info fileInfo);

public slots:
    void OnPastButtonClicked();
    void OnRecentButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    MsgListModel* Model() const;
    bool RequestMessages(int direction, int count, quint64 base, bool aroundHit);
    void LoadAroundHit();
    void OnAroundHit(const get_messages_Ret& ret);
    void OnMorePage(const get_messages_Ret& ret);
    void PrependPastMessages(const QVector<msg_info>& messages);
    void AppendRecentMessages(const QVector<msg_info>& messages);
    void PreloadThumbnails(const QVector<msg_info>& messages);
    // The row after the inserted one, -1 when nothing was inserted (a message already listed).
    int InsertMessageRow(const msg_info& message, int row);
    int InsertDateRow(const QString& text, int row);
    MsgButton* AddMoreButton(const QString& text, bool bottomLineOnly, int row);
    void AddPastButton();
    void AddRecentButton();
    void RemovePastButton();
    void RemoveRecentButton();
    void RemoveButtonRow(int row, const QString& text, MsgButton*& button, void (MsgReadView::*slot)());

    bool firstShow_ = true;
    room_info room_;
    quint64 messageId_ = 0;
    MsgButton* pastButton_ = nullptr;
    MsgButton* recentButton_ = nullptr;
    // A page of that direction is on its way.
    bool pastPending_ = false;
    bool recentPending_ = false;
    Holvikapi api_;
    QVBoxLayout* widgetLayout_ = nullptr;
    MsgListView* msgList_ = nullptr;
};
