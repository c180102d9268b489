// The chat window's messages: the requests of the opening, what the window does when its timeline
// has loaded a page (positioning, the input mode, the new-message notice, the read reports), the
// rows on screen kept in place while the timeline inserts above them, and the room's events.

#include "chat/ChattingDlg.h"

#include "api/ApiCallTo.h"
#include "api/UserRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilFormat.h"
#include "app/EditionConfig.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/MsgListView.h"
#include "chat/TranslucentMsgNoticeDlg.h"
#include "edition/CustomData.h"
#include "edition/CustomUserInfo.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "widgets/MsgBox.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <utility>

namespace {

// Duration of the notice's slide animation, in milliseconds.
const int kNoticeSlideMs = 700;
// The read counts of the rows are asked at most this often (the events in between merge).
const int kReadCountMergeMs = 1000;
QString DateText(const QDate& date)
{
    // A null QDateTime is passed as the second argument.
    return CommonUtil::FormatFullDate(date, QDateTime());
}

}  // namespace

// ---- requests

void ChattingDlg::JumpToLatest()
{
    // newest is the id of the last message loaded in the timeline. When the room's last message is
    // unknown (0) or already loaded, a scroll is enough. Otherwise the count of messages after
    // newest decides how to load.
    const quint64 newest = loader_->Timeline(room_())->LastMessageId(false);
    if (rooms_.LastMessage().msg == 0 || rooms_.LastMessage().msg == newest) {
        ScrolltoLast();
        return;
    }
    get_messages_count_Arg arg;
    arg.room = room_().room;
    arg.msg = newest;
    ApiCallTo(&api_, &Holvikapi::get_messages_count, arg, this, &ChattingDlg::_get_messages_count_finished_callback);
}

void ChattingDlg::ReportRead()
{
    // No read report is sent for a room whose state is 0, or while the window is closing.
    if (room_().state == 0 || closing_)
        return;
    get_messages_status_Arg arg;
    arg.room = room_().room;
    // This sends the same request as RequestReadCounts(true) but gets a different callback, which
    // always applies the counts as read.
    arg.mode = true;
    ApiCallTo(&api_, &Holvikapi::get_messages_status, arg, this,
              &ChattingDlg::_get_messages_status_read_finished_callback);
}

void ChattingDlg::RequestReadCounts(bool read)
{
    if (room_().state == 0 || closing_)
        return;
    get_messages_status_Arg arg;
    arg.room = room_().room;
    arg.mode = read;
    ApiCallTo(&api_, &Holvikapi::get_messages_status, arg, this, &ChattingDlg::_get_messages_status_finished_callback);
}

// ---- opening

void ChattingDlg::StartRoomLoad()
{
    // Room 0 has no room record to fetch. The get_room answer is what starts the first page.
    if (room_().room != 0) {
        get_room_Arg arg;
        arg.room = room_().room;
        ApiCallTo(&api_, &Holvikapi::get_room, arg, this, &ChattingDlg::_get_room_finished_callback);
    }
    // This is the same one-partner test ShowAbsenceNotice uses; the partner's team record is
    // fetched.
    if (room_().roomtype == 1 && room_().users.size() == 1) {
        get_user_team_Arg arg;
        arg.team = room_().team;
        arg.user = room_().users.first();
        ApiCallTo(&api_, &Holvikapi::get_user_team, arg, this, &ChattingDlg::_get_user_team_finished_callback);
    }
    ApplyRoomLayout();
    // QApplication::alert signals the user only if this window is not the active one.
    QApplication::alert(this);
}

void ChattingDlg::_get_room_finished_callback(const get_room_Ret& ret)
{
    if (closing_)
        return;
    // When the service does not find the room, the latest page is still requested, with the flags
    // (false, true) instead of (true, true).
    if (ret.http_result == 404) {
        RequestLatestPage(false, true);
        return;
    }
    if (ret.http_result != 0) {
        // The box may not open inside the library's callback; then the window closes.
        QTimer::singleShot(0, this, [this] {
            if (closing_)
                return;
            const QPointer<ChattingDlg> self(this);
            MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok);
            // A log-out while the box was open may have taken the window.
            if (self)
                close();
        });
        return;
    }
    UpdateRoomInfo(ret.room, RoomStore::AllFields);
    rooms_.ReportChanged(room_().room);
    // The starting page is chosen in this order: a pending message id first, then the first new
    // message when more than 10 are new, otherwise the latest page. Example: newcount 11 loads
    // around newmsg, while newcount 10 loads the latest page.
    if (pendingMessageId_ != 0)
        RequestOlderPage(pendingMessageId_, true);
    else if (room_().newmsg != 0 && room_().newcount > 10)
        RequestOlderPage(room_().newmsg, true);
    else
        RequestLatestPage(true, true);
}

void ChattingDlg::_get_user_team_finished_callback(const get_user_team_Ret& ret)
{
    if (closing_ || ret.http_result != 0)
        return;
    user_info user = ret.user;
    // The fetched user is stored under this room's team, with that team's name.
    user.team = room_().team;
    user.team_name = TeamPool::GetTeamName(room_().team);
    // The directory organisation (kind 2) keeps the presence it has.
    EditionConfig* edition = EditionConfig::GetInstance();
    if (!edition || edition->editionType_ != 2)
        TeamPool::SetUserState(user.team, user.index, user.pc_status, user.mobile_status);
    TeamPool::InsertUser(user);
    emit OrgSession::GetInstance()->sig_ProfileChanged(QVector<user_info>{user});
    ui_.titleWidget_->update();
}

// ---- page answers

// The timeline has inserted a page of the current load (and asked for what follows a first page
// around a message); what the window does about it.
void ChattingDlg::_get_messages_first_finished_callback(const get_messages_Ret& ret)
{
    // Answers with direction 1 are ignored by both page callbacks.
    if (closing_ || ret.arg.direction == 1)
        return;
    UpdateInputMode();
    AfterPageLoaded(false);
    // An empty room gets a date row for today at row 0.
    if (loader_->Model()->rowCount() == 0)
        AddDateRow(DateText(CommonUtil::CurrentDateTime().date()), 0);
    // loaded_ turns on scroll paging in OnMsgListViewScrollTop and OnMsgListViewScrollEnd.
    loaded_ = true;
    // Positioning happens once, and only in an active window; ShowMessage clears positioned_ to
    // allow it again.
    if (!positioned_ && isActiveWindow()) {
        positioned_ = true;
        PositionInitially();
    }
    // After the library's callback: sending may ask a question (the diagnostic command).
    QTimer::singleShot(0, this, [this] {
        const QPointer<ChattingDlg> self(this);
        SendPendingMessage();
        // loader_ is told the load finished only if the window survived SendPendingMessage.
        if (self)
            loader_->ReportLoaded();
    });
}

void ChattingDlg::_get_messages_finished_callback(const get_messages_Ret& ret)
{
    if (closing_ || ret.arg.direction == 1)
        return;
    UpdateInputMode();
    // Bit 0 of local_flag makes AfterPageLoaded scroll to the last row.
    AfterPageLoaded((ret.arg.local_flag & 1) != 0);
}

// The timeline has the room's newest message (prepared, of a kind that can be the last message).
void ChattingDlg::_get_last_message_finished_callback(const get_messages_Ret& ret)
{
    if (closing_ || ret.http_result != 0 || ret.msgs.isEmpty())
        return;
    const msg_info& last = ret.msgs.last();
    UpdateLastMessage(last);
    UpdateInputMode();
    ShowNewMessageNotice(last);
}

void ChattingDlg::_get_messages_count_finished_callback(const get_messages_count_Ret& ret)
{
    if (closing_ || ret.http_result != 0)
        return;
    // When at least a full page of messages lies after the loaded ones, the timeline is cleared
    // and the latest page loaded. Fewer than that are fetched as newer pages after what is loaded.
    if (ret.cnt >= quint64(RoomTimeline::kPageSize)) {
        loader_->ClearForReload();
        RequestLatestPage(true, false);
    } else {
        RequestNewerPage(true, false);
    }
}

// ---- the room's last message

msg_info ChattingDlg::LastMessageRecord() const
{
    // The copy carries the current room's team and room ids.
    msg_info msg = rooms_.LastMessage();
    msg.team = room_().team;
    msg.room = room_().room;
    return msg;
}

void ChattingDlg::UpdateLastMessage(const msg_info& msg)
{
    // Only a non-zero, newer message of type 1, 2 or 5 replaces the stored one. Example: stored
    // 100, incoming 101 of type 2 is taken; 99 is ignored. RelistIfUnlisted runs either way.
    if (msg.msg != 0 && msg.msg > rooms_.LastMessage().msg && (msg.type == 1 || msg.type == 2 || msg.type == 5)) {
        rooms_.LastMessage() = msg;
        room_info last = room_();
        last.user = msg.user;
        last.msgtype = msg.type;
        last.msg = msg.msg;
        last.content = msg.content;
        last.len = int(msg.len);
        last.created = msg.created;
        last.file = msg.file;
        last.cut = msg.cut;
        last.extras = msg.extras;
        rooms_.Update(last, RoomStore::Created | RoomStore::LastMessage | RoomStore::Content | RoomStore::MsgType);
        if (rooms_.IsListed(last.room))
            rooms_.ReportChanged(last.room);
    }
    rooms_.RelistIfUnlisted();
}

bool ChattingDlg::IsLastMessageShown() const
{
    return rooms_.LastMessage().msg == 0 || rooms_.LastMessage().msg == loader_->GetTimeline()->LastMessageId(false);
}

bool ChattingDlg::IsScrolledToBottom()
{
    // Laying out the items first makes the scrollbar range match the current rows. A hidden bar or
    // a zero maximum means everything fits. Otherwise being within 4 pixels counts as the bottom:
    // with maximum 500, value 496 is at the bottom and 495 is not.
    ui_.msgListView_->doItemsLayout();
    const QScrollBar* bar = ui_.msgListView_->verticalScrollBar();
    return !bar->isVisible() || bar->maximum() <= 0 || bar->value() >= bar->maximum() - 4;
}

// ---- after a page

void ChattingDlg::AfterPageLoaded(bool flag)
{
    if (closing_)
        return;
    // While a jump to a pending message is under way, the notice and latest-message logic is
    // skipped. Without a pending jump, a missing newest message is fetched; if it is loaded but
    // off screen and from someone else, the notice appears.
    if (flag) {
        ScrolltoLast();
    } else if (pendingMessageId_ == 0) {
        if (!IsLastMessageShown())
            RequestLatestMessage();
        else if (!IsScrolledToBottom() && rooms_.LastMessage().user != OrgSession::GetInstance()->GetMyUserIndex())
            ShowNewMessageNotice(LastMessageRecord());
    }
    RedrawListView();
    // An active window reports the messages as read. An inactive one only fetches counts (mode
    // false) and sets readReportPending_.
    if (isActiveWindow()) {
        ReportRead();
    } else {
        RequestReadCounts(false);
        readReportPending_ = true;
    }
}

void ChattingDlg::RedrawListView()
{
    ui_.msgListView_->doItemsLayout();
    ui_.msgListView_->viewport()->update();
}

void ChattingDlg::ScrolltoLast()
{
    // Layout and geometry are updated before the scroll so the bottom includes newly inserted
    // rows. The notice is hidden only when the newest message is loaded.
    ui_.msgListView_->doItemsLayout();
    ui_.msgListView_->updateGeometry();
    ui_.msgListView_->ScrollToBottom();
    emit ui_.msgListView_->sig_ScrollToLast();
    if (IsLastMessageShown() && noticeWidget_ && noticeWidget_->isVisible())
        noticeWidget_->hide();
}

void ChattingDlg::PositionInitially()
{
    int noticeRow = -1;
    MsgListModel* model = loader_->Model();
    // There are three cases: jump to a pending message, jump to the first unread message with a
    // marker, or go to the end. Only the marker case gives the absence notice a row.
    if (pendingMessageId_ != 0) {
        const QModelIndex index = model->FindIndex(pendingMessageId_);
        if (index.isValid()) {
            ui_.msgListView_->doItemsLayout();
            ui_.msgListView_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        }
        // The pending id is cleared whether or not it was found, so later pages take
        // AfterPageLoaded's normal branch.
        pendingMessageId_ = 0;
    } else if (room_().newmsg != 0) {
        noticeRow = InsertReadMarker();
    } else {
        ScrolltoLast();
    }
    ShowAbsenceNotice(noticeRow);
    ui_.msgListView_->StartUpdateTimer();
}

int ChattingDlg::InsertReadMarker()
{
    int unreadRow = -1;
    const int marker = loader_->GetTimeline()->InsertReadMarker(room_().newmsg, room_().newcount, tr("You've read this far."), &unreadRow);
    // When the timeline reports no unread row, the list goes to the end and the absence notice is
    // appended there instead.
    if (unreadRow < 0) {
        ScrolltoLast();
        return -1;
    }
    ui_.msgListView_->doItemsLayout();
    ui_.msgListView_->scrollTo(loader_->Model()->index(unreadRow), QAbstractItemView::PositionAtCenter);
    return marker;
}

void ChattingDlg::ShowAbsenceNotice(int row)
{
    // The absence of a one-to-one partner, from the edition's customer data: not for a blocked
    // partner or a bot, nor in a room the user has left.
    EditionConfig* edition = EditionConfig::GetInstance();
    CustomData* hook = edition ? edition->GetCustomData() : nullptr;
    if (!hook || room_().roomtype != 1 || room_().users.size() != 1 || room_().state != 1 || IsSendBlocked() ||
        IsBotRoom())
        return;
    const quint64 partner = room_().users.first();
    const custom_user_info info = hook->GetUserInfo(room_().team, partner);
    if (info.absence.isEmpty())
        return;
    QString name = TeamPool::GetUserName(room_().team, partner);
    const QString job = ChatTitleStrip::JobLine(*ChatTitleStrip::Partner(room_()));
    if (!job.isEmpty())
        name += QLatin1Char(' ') + job;
    QString text = tr("The absence information of %0 is %1.").arg(name, info.absence);
    if (!info.supporter.isEmpty())
        text += QLatin1Char('\n') + tr("The person who took over the task was %0.").arg(info.supporter);
    const bool atBottom = IsScrolledToBottom();
    // With a marker row, the notice is inserted at that row, or one row further down when that row
    // is a date row. With no marker, it is appended at the end.
    if (row >= 1) {
        const QModelIndex at = loader_->Model()->index(row);
        if (at.isValid() && at.data(MsgListModel::kKindRole).toInt() == RoomTimeline::kDateRow)
            ++row;
        AddNoticeRow(text, row);
        return;
    }
    AddNoticeRow(text, -1);
    // atBottom was measured before the row was added, so a list that was at the bottom stays
    // there.
    if (atBottom)
        ScrolltoLast();
}

// ---- the new-message notice

void ChattingDlg::ShowNewMessageNotice(const msg_info& msg)
{
    // No notice is shown while the list is at the bottom.
    if (IsScrolledToBottom())
        return;
    // The notice is made once, as a child of the list view; clicking it runs JumpToLatest.
    if (!noticeWidget_) {
        noticeWidget_ = new TranslucentMsgNoticeDlg(ui_.msgListView_);
        connect(noticeWidget_, &TranslucentMsgNoticeDlg::sig_Clicked, this, &ChattingDlg::OnClicekdMsgNoticeWidget);
    }
    noticeWidget_->SetMessage(room_().team, msg);
    // A notice already on screen only gets its new text, without sliding again.
    if (noticeWidget_->isVisible()) {
        noticeWidget_->update();
        return;
    }
    const QRect target = noticeWidget_->GetTargetRect();
    // The slide starts as a zero-height rectangle just below the target and grows up into it.
    // Example: a target at y 200 with height 40 has bottom 239, so the start is y 240, height 0.
    const QRect start(target.left(), target.bottom() + 1, target.width(), 0);
    // A notice hidden and shown again within its slide slides anew; the earlier slide would go on moving it.
    qDeleteAll(noticeWidget_->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly));
    noticeWidget_->setGeometry(start);
    noticeWidget_->show();
    // The animation is parented to the notice and deletes itself when it stops.
    auto* slide = new QPropertyAnimation(noticeWidget_, "geometry", noticeWidget_);
    slide->setDuration(kNoticeSlideMs);
    slide->setEasingCurve(QEasingCurve::InOutBack);
    slide->setStartValue(start);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ChattingDlg::OnClicekdMsgNoticeWidget()
{
    JumpToLatest();
}

// ---- paging on scrolls and the room list's calls

void ChattingDlg::OnMsgListViewScrollTop()
{
    // Scroll paging is ignored until the first page has arrived.
    if (!loaded_)
        return;
    ui_.msgListView_->clearSelection();
    RequestOlderPage(0, false);
}

void ChattingDlg::OnMsgListViewScrollEnd()
{
    if (!loaded_)
        return;
    // At the end of the list, newer pages load without forcing a scroll; once the newest message
    // is loaded, the notice is hidden instead.
    if (!IsLastMessageShown()) {
        ui_.msgListView_->clearSelection();
        RequestNewerPage(false, false);
    } else if (noticeWidget_ && noticeWidget_->isVisible()) {
        noticeWidget_->hide();
    }
}

void ChattingDlg::ShowMessage(quint64 msgIndex, bool load)
{
    // A message already loaded is centred. Otherwise, when load is true, the timeline is emptied
    // and reloaded around the message, with positioned_ and loaded_ reset so the next first-page
    // answer positions the list again.
    const QModelIndex index = loader_->Model()->FindIndex(msgIndex);
    if (index.isValid()) {
        ui_.msgListView_->doItemsLayout();
        ui_.msgListView_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        return;
    }
    if (!load)
        return;
    loader_->ClearForReload();
    positioned_ = false;
    loaded_ = false;
    RequestOlderPage(msgIndex, true);
}

void ChattingDlg::RefreshRecentMessages()
{
    // Nothing happens before the window has been shown. The list is scrolled only when it was
    // already at the bottom; otherwise the newest message is also fetched.
    if (!shown_)
        return;
    const bool atBottom = IsScrolledToBottom();
    RequestNewerPage(atBottom, false);
    if (!atBottom)
        RequestLatestMessage();
}

// ---- server events

void ChattingDlg::OnEventUpdateRecentMsgs(qulonglong msgIndex, qulonglong user)
{
    if (!shown_ || closing_)
        return;
    const bool atBottom = IsScrolledToBottom();
    // When the newest message is not loaded, a list at the bottom fetches and follows newer pages,
    // while a list scrolled up only fetches the latest message.
    if (!IsLastMessageShown()) {
        if (atBottom)
            RequestNewerPage(true, false);
        else
            RequestLatestMessage();
        return;
    }
    // Example: an inactive window at the bottom with newcount 5 and a message from someone else
    // does not scroll, while your own message scrolls even when the list is scrolled up.
    const bool scroll = (isActiveWindow() && atBottom) || (room_().newcount <= 3 && atBottom) ||
                        (user != 0 && user == OrgSession::GetInstance()->GetMyUserIndex());
    RequestNewerPage(scroll, false);
}

void ChattingDlg::OnEventUpdateReadCount()
{
    // While a timer is pending (readTimerId_ non-zero), further events are dropped and merge into
    // it.
    if (!shown_ || closing_ || readTimerId_ != 0)
        return;
    // A coarse timer may fire a little early or late.
    readTimerId_ = startTimer(kReadCountMergeMs, Qt::CoarseTimer);
}

void ChattingDlg::OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg)
{
    // Events for other rooms or teams are ignored.
    if (closing_ || team != room_().team || room != room_().room)
        return;
    ui_.msgListView_->MarkDeleted(msg);
}

// ---- read status

void ChattingDlg::_get_messages_status_read_finished_callback(const get_messages_status_Ret& ret)
{
    if (!closing_ && ret.http_result == 0)
        loader_->ApplyReadCounts(ret, true, rooms_.Store(), room_());
}

void ChattingDlg::_get_messages_status_finished_callback(const get_messages_status_Ret& ret)
{
    if (!closing_ && ret.http_result == 0)
        loader_->ApplyReadCounts(ret, ret.arg.mode, rooms_.Store(), room_());
}
