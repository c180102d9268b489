// The chat window's messages: the requests of the opening, the pages loaded at the top and at the
// bottom of the list and on room events, the rows the window adds itself (date rows, the "more"
// row, the read marker, notices, pending rows), the bounded window of messages, the new-message
// notice and the read reports.
//
// A page request carries the list's load generation in its local flag (bit 0 is the request's
// scroll flag): ClearForReload raises the generation, and an answer of an earlier one is dropped.

#include "chat/ChattingDlg.h"

#include "api/ApiCallTo.h"
#include "api/UserRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilFormat.h"
#include "app/EditionConfig.h"
#include "app/TextPatterns.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/MsgListModel.h"
#include "chat/MsgListView.h"
#include "chat/RoomListDlg.h"
#include "chat/TranslucentMsgNoticeDlg.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <utility>

namespace {

const int kDateRow = -9;
const int kMoreRow = -10;
const int kNoticeRow = -2;
const int kSeparatorRow = -1;
const int kEchoRow = -6;
const int kNoticeSlideMs = 700;
const int kThumbSize = 500;
const int kMaxEchoUnits = 256;

QDate DateOf(quint64 created)
{
    return QDateTime::fromSecsSinceEpoch(qint64(created)).date();
}

QString DateText(const QDate& date)
{
    return CommonUtil::FormatFullDate(date, QDateTime());
}

bool IsPendingKind(int type)
{
    return type >= -8 && type <= -4;
}

bool IsLastMessageKind(int type)
{
    return type == 1 || type == 2 || type == 5;
}

bool IsDateRow(const msg_info* row)
{
    return row && row->type == kDateRow && row->msg == 0;
}

// The document-store link card of an edition of type 3: text line, download link, "[name]", open
// link. The host is matched literally.
const QRegularExpression& FileLinkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A(?:.*(\\r\\n|\\r|\\n)https?://%1/sso/fileDown_sso\\.jsp.*(\\r\\n|\\r|\\n)\\[.*\\]"
                       "(\\r\\n|\\r|\\n)https?://%1/sso/fileReadOpen_sso\\.jsp.*)\\z")
            .arg(QRegularExpression::escape(QStringLiteral(HOLVIK_VORN_DOC_HOST))),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

}  // namespace

// ---- requests

bool ChattingDlg::RequestMessages(int limit, int direction, quint64 base, bool flag, bool first)
{
    if (closing_ || room_.room == 0)
        return false;
    get_messages_Arg arg;
    arg.room = room_.room;
    arg.limit = limit;
    arg.direction = direction;
    arg.base = base;
    arg.all = -1;
    arg.team = room_.team;
    arg.local_flag = (loadGeneration_ << 1) | (flag ? 1 : 0);
    const auto callback = limit == 1 ? &ChattingDlg::_get_last_message_finished_callback
                          : first    ? &ChattingDlg::_get_messages_first_finished_callback
                                     : &ChattingDlg::_get_messages_finished_callback;
    return ApiCallTo(&api_, &Holvikapi::get_messages, arg, this, callback);
}

void ChattingDlg::RequestLatestPage(bool flag, bool first)
{
    // Only asked into an emptied list: nothing older of this generation can be in flight.
    newerInFlight_ = RequestMessages(kPageSize, 0, 0, flag, first);
}

void ChattingDlg::RequestLatestMessage()
{
    RequestMessages(1, 0, 0, false, false);
}

void ChattingDlg::RequestOlderPage(quint64 base, bool first)
{
    if (base == 0)
        base = msgListView_->FirstMessageId(true);
    if (base == 0 || olderInFlight_)
        return;
    olderInFlight_ = RequestMessages(kPageSize, 1, base, false, first);
}

void ChattingDlg::RequestNewerPage(bool flag, bool first)
{
    if (newerInFlight_) {
        newerAgain_ = true;
        newerAgainFlag_ = newerAgainFlag_ || flag;
        return;
    }
    newerInFlight_ = RequestMessages(kPageSize, 2, msgListView_->LastMessageId(true), flag, first);
}

void ChattingDlg::JumpToLatest()
{
    const quint64 newest = msgListView_->LastMessageId(false);
    if (room_.msg == 0 || room_.msg == newest) {
        ScrolltoLast();
        return;
    }
    get_messages_count_Arg arg;
    arg.room = room_.room;
    arg.msg = newest;
    ApiCallTo(&api_, &Holvikapi::get_messages_count, arg, this, &ChattingDlg::_get_messages_count_finished_callback);
}

void ChattingDlg::ReportRead()
{
    if (room_.state == 0 || closing_)
        return;
    get_messages_status_Arg arg;
    arg.room = room_.room;
    arg.mode = true;
    ApiCallTo(&api_, &Holvikapi::get_messages_status, arg, this,
              &ChattingDlg::_get_messages_status_read_finished_callback);
}

void ChattingDlg::RequestReadCounts(bool read)
{
    if (room_.state == 0 || closing_)
        return;
    get_messages_status_Arg arg;
    arg.room = room_.room;
    arg.mode = read;
    ApiCallTo(&api_, &Holvikapi::get_messages_status, arg, this, &ChattingDlg::_get_messages_status_finished_callback);
}

// ---- opening

void ChattingDlg::StartRoomLoad()
{
    if (room_.room != 0) {
        get_room_Arg arg;
        arg.room = room_.room;
        ApiCallTo(&api_, &Holvikapi::get_room, arg, this, &ChattingDlg::_get_room_finished_callback);
    }
    if (room_.roomtype == 1 && room_.users.size() == 1) {
        get_user_team_Arg arg;
        arg.team = room_.team;
        arg.user = room_.users.first();
        ApiCallTo(&api_, &Holvikapi::get_user_team, arg, this, &ChattingDlg::_get_user_team_finished_callback);
    }
    ApplyRoomLayout();
    QApplication::alert(this);
}

void ChattingDlg::_get_room_finished_callback(const get_room_Ret& ret)
{
    if (closing_)
        return;
    if (ret.http_result == 404) {
        RequestLatestPage(false, true);
        return;
    }
    if (ret.http_result != 0) {
        // The box may not open inside the library's callback.
        QTimer::singleShot(0, this, &ChattingDlg::OnRoomLoadFailed);
        return;
    }
    RoomListEntry entry(ret.room, kRoomMaskAll);
    UpdateRoomInfo(entry);
    if (roomList_) {
        RoomListEntry update(ret.room, kRoomMaskAll);
        roomList_->UpdateRoom(update);
        roomList_->UpdateUnreadCount(room_.room);
    }
    if (pendingMessageId_ != 0)
        RequestOlderPage(pendingMessageId_, true);
    else if (room_.newmsg != 0 && room_.newcount > 10)
        RequestOlderPage(room_.newmsg, true);
    else
        RequestLatestPage(true, true);
}

void ChattingDlg::OnRoomLoadFailed()
{
    if (closing_)
        return;
    const QPointer<ChattingDlg> self(this);
    MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok);
    // A log-out while the box was open may have taken the window.
    if (self)
        close();
}

void ChattingDlg::_get_user_team_finished_callback(const get_user_team_Ret& ret)
{
    if (closing_ || ret.http_result != 0)
        return;
    user_info user = ret.user;
    user.team = room_.team;
    user.team_name = TeamPool::GetTeamName(room_.team);
    TeamPool::SetUserState(user.team, user.index, user.pc_status, user.mobile_status);
    TeamPool::InsertUser(user);
    emit OrgSession::GetInstance()->sig_ProfileChanged(QVector<user_info>{user});
    titleWidget_->update();
}

// ---- page answers

bool ChattingDlg::IsCurrentLoad(const get_messages_Ret& ret) const
{
    return (ret.arg.local_flag >> 1) == loadGeneration_;
}

void ChattingDlg::_get_messages_first_finished_callback(const get_messages_Ret& ret)
{
    if (closing_ || !IsCurrentLoad(ret))
        return;
    const int direction = ret.arg.direction;
    (direction == 1 ? olderInFlight_ : newerInFlight_) = false;
    if (ret.http_result != 0)
        return;
    QVector<msg_info> msgs = ret.msgs;
    PreparePage(msgs);
    if (direction == 1) {
        InsertOlderPage(msgs, ret.arg.limit);
        RequestNewerPage(false, true);
        return;
    }
    if (direction == 2)
        InsertNewerPage(msgs);
    else
        InsertLatestPage(msgs, ret.arg.limit);
    UpdateInputMode();
    AfterPageLoaded(false);
    if (GetModel()->rowCount() == 0)
        AddDateRow(DateText(CommonUtil::CurrentDateTime().date()), 0);
    loaded_ = true;
    if (!positioned_ && IsActive()) {
        positioned_ = true;
        PositionInitially();
    }
    // After the library's callback: sending may ask a question (the diagnostic command).
    QTimer::singleShot(0, this, &ChattingDlg::SendPendingMessage);
    if (newerAgain_) {
        newerAgain_ = false;
        RequestNewerPage(std::exchange(newerAgainFlag_, false), false);
    }
}

void ChattingDlg::_get_messages_finished_callback(const get_messages_Ret& ret)
{
    if (closing_ || !IsCurrentLoad(ret))
        return;
    const int direction = ret.arg.direction;
    (direction == 1 ? olderInFlight_ : newerInFlight_) = false;
    if (ret.http_result == 0) {
        QVector<msg_info> msgs = ret.msgs;
        PreparePage(msgs);
        if (direction == 1) {
            InsertOlderPage(msgs, ret.arg.limit);
            return;
        }
        if (direction == 2)
            InsertNewerPage(msgs);
        else
            InsertLatestPage(msgs, ret.arg.limit);
        UpdateInputMode();
        AfterPageLoaded((ret.arg.local_flag & 1) != 0);
    }
    if (direction != 1 && newerAgain_) {
        newerAgain_ = false;
        RequestNewerPage(std::exchange(newerAgainFlag_, false), false);
    }
}

void ChattingDlg::_get_last_message_finished_callback(const get_messages_Ret& ret)
{
    if (closing_ || ret.http_result != 0 || ret.msgs.isEmpty())
        return;
    QVector<msg_info> msgs = ret.msgs;
    PreparePage(msgs);
    const msg_info& last = msgs.last();
    if (last.msg == 0 || !IsLastMessageKind(last.type))
        return;
    UpdateLastMessage(last);
    UpdateInputMode();
    ShowNewMessageNotice(last);
}

void ChattingDlg::_get_messages_count_finished_callback(const get_messages_count_Ret& ret)
{
    if (closing_ || ret.http_result != 0)
        return;
    if (ret.cnt >= quint64(kPageSize)) {
        ClearForReload();
        RequestLatestPage(true, false);
    } else {
        RequestNewerPage(true, false);
    }
}

void ChattingDlg::PreparePage(QVector<msg_info>& msgs)
{
    for (msg_info& msg : msgs) {
        if (msg.type == 2 && !msg.file.thumbnail.path.isEmpty() && !msgListView_->HasPixmap(msg.file.id)) {
            const QString key = PixPool::MakeThumbUrl(msg.file.thumbnail.host, msg.file.thumbnail.path, kThumbSize);
            const QPixmap cached = key.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(key, false);
            if (!cached.isNull())
                msgListView_->CachePixmap(msg.file.id, cached);
        }
    }
    EditionConfig* edition = EditionConfig::GetInstance();
    if (!edition || edition->editionType_ != 3)
        return;
    for (msg_info& msg : msgs) {
        if (msg.type != 1 || msg.cut || !FileLinkPattern().match(msg.content).hasMatch())
            continue;
        const QStringList parts = msg.content.split(QLatin1Char('\n'));
        if (parts.size() != 4 || parts.first().startsWith(QLatin1String("http://")) ||
            parts.first().startsWith(QLatin1String("https://")))
            continue;
        msg.spare.spare_text1 = parts.at(0);
        msg.spare.spare_text2 = parts.at(3);
        msg.spare.spare_text3 = parts.at(1);
    }
}

// ---- inserting pages

void ChattingDlg::InsertNewMessage(const msg_info& msg, QDate& previousDate, msg_info& record)
{
    if (IsLastMessageKind(msg.type) && msg.msg >= record.msg)
        record = msg;
    const QDate date = DateOf(msg.created);
    if (!previousDate.isValid() || !CommonUtil::IsSameDate(previousDate, date))
        AddDateRow(DateText(date), -1);
    previousDate = date;
    if (InsertRow(msg, -1) >= 0 && !RemovePendingRow(msg.msg))
        insertedIds_.insert(msg.msg, true);
}

void ChattingDlg::InsertLatestPage(const QVector<msg_info>& msgs, int asked)
{
    {
        QMutexLocker lock(&listMutex_);
        MsgListModel* model = GetModel();
        msg_info record = LastMessageRecord();
        const msg_info* newest = model->LastMessage(true);
        const quint64 newestId = newest ? newest->msg : 0;
        QDate previousDate = newest ? DateOf(newest->created) : QDate();
        for (int i = msgs.size() - 1; i >= 0; --i) {
            if (msgs.at(i).msg > newestId)
                InsertNewMessage(msgs.at(i), previousDate, record);
        }
        if (msgs.size() >= asked) {
            const msg_info* top = model->GetMessage(model->index(0));
            if (!top || top->type != kMoreRow) {
                msg_info more;
                more.type = kMoreRow;
                model->InsertMessage(0, more);
            }
        }
        UpdateLastMessage(record);
    }
    TrimTop();
}

void ChattingDlg::InsertNewerPage(const QVector<msg_info>& msgs)
{
    {
        QMutexLocker lock(&listMutex_);
        MsgListModel* model = GetModel();
        msg_info record = LastMessageRecord();
        const msg_info* newest = model->LastMessage(true);
        const quint64 newestId = newest ? newest->msg : 0;
        QDate previousDate = newest ? DateOf(newest->created) : QDate();
        for (const msg_info& msg : msgs) {
            if (msg.msg > newestId)
                InsertNewMessage(msg, previousDate, record);
        }
        UpdateLastMessage(record);
    }
    TrimTop();
}

void ChattingDlg::InsertOlderPage(const QVector<msg_info>& msgs, int asked)
{
    MsgListModel* model = GetModel();
    int offset = 0;
    const quint64 anchor = VisibleAnchor(&offset);

    const msg_info* top = model->GetMessage(model->index(0));
    if (top && top->type == kMoreRow)
        model->RemoveRow(0);
    if (msgs.isEmpty())
        return;
    if (IsDateRow(model->GetMessage(model->index(0))))
        model->RemoveRow(0);
    const msg_info* oldest = model->FirstMessage(true);
    const quint64 oldestId = oldest ? oldest->msg : 0;
    QDate previousDate = oldest ? DateOf(oldest->created) : QDate();
    for (const msg_info& msg : msgs) {
        if (oldestId != 0 && msg.msg >= oldestId)
            continue;
        const QDate date = DateOf(msg.created);
        if (previousDate.isValid() && !CommonUtil::IsSameDate(previousDate, date))
            AddDateRow(DateText(previousDate), 0);
        InsertRow(msg, 0);
        previousDate = date;
    }
    if (!IsDateRow(model->GetMessage(model->index(0))))
        AddDateRow(DateText(DateOf(msgs.last().created)), 0);
    top = model->GetMessage(model->index(0));
    if ((!top || top->type != kMoreRow) && msgs.size() >= asked)
        PutMoreMarkerOnTop();
    TrimBottom();
    const QModelIndex kept = model->FindIndex(anchor);
    if (kept.isValid())
        ScrollRowToTop(kept.row(), offset);
}

void ChattingDlg::PutMoreMarkerOnTop()
{
    MsgListModel* model = GetModel();
    const msg_info* top = model->GetMessage(model->index(0));
    if (top && top->type == kMoreRow)
        return;
    msg_info more;
    more.type = kMoreRow;
    model->InsertMessage(0, more);
}

void ChattingDlg::TrimTop()
{
    MsgListModel* model = GetModel();
    if (model->MessageRowCount() <= model->GetMaxMessages())
        return;
    int offset = 0;
    const quint64 anchor = VisibleAnchor(&offset);
    model->TrimWindow(false);
    // Older messages exist again: the list starts with the "more" row and a date row.
    PutMoreMarkerOnTop();
    const msg_info* firstMessage = model->FirstMessage(true);
    if (firstMessage && !IsDateRow(model->GetMessage(model->index(1))))
        AddDateRow(DateText(DateOf(firstMessage->created)), 1);
    const QModelIndex kept = model->FindIndex(anchor);
    if (kept.isValid())
        ScrollRowToTop(kept.row(), offset);
}

void ChattingDlg::TrimBottom()
{
    GetModel()->TrimWindow(true);
}

quint64 ChattingDlg::VisibleAnchor(int* offset)
{
    MsgListModel* model = GetModel();
    msgListView_->doItemsLayout();
    const QModelIndex top = msgListView_->indexAt(QPoint(1, 1));
    for (int row = qMax(0, top.row()); row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        const msg_info* msg = model->GetMessage(index);
        if (msg && msg->type > 0) {
            *offset = msgListView_->visualRect(index).top();
            return msg->msg;
        }
    }
    *offset = 0;
    return 0;
}

void ChattingDlg::ScrollRowToTop(int row, int offset)
{
    msgListView_->doItemsLayout();
    const QRect rect = msgListView_->visualRect(GetModel()->index(row));
    QScrollBar* bar = msgListView_->verticalScrollBar();
    bar->setValue(bar->value() + rect.top() - offset);
}

// ---- rows

int ChattingDlg::InsertRow(const msg_info& msg, int row)
{
    MsgListModel* model = GetModel();
    if (row < 0) {
        row = model->rowCount();
        while (row > 0) {
            const msg_info* above = model->GetMessage(model->index(row - 1));
            if (!above || !IsPendingKind(above->type))
                break;
            --row;
        }
    }
    const QModelIndex index = model->InsertMessage(row, msg);
    if (!index.isValid())
        return -1;
    if (msg.type == 2 && (msg.file.type == 2 || msg.file.type == 3))
        msgListView_->RefreshImageViewer();
    msgListView_->setBatchSize(qMax(1, model->rowCount()));
    return index.row() + 1;
}

namespace {

msg_info LocalRow(int type, const QString& text)
{
    msg_info row;
    row.type = type;
    row.content = text;
    return row;
}

}  // namespace

int ChattingDlg::AddDateRow(const QString& text, int row)
{
    return text.isEmpty() ? -1 : InsertRow(LocalRow(kDateRow, text), row);
}

int ChattingDlg::AddNoticeRow(const QString& text, int row)
{
    return text.isEmpty() ? -1 : InsertRow(LocalRow(kNoticeRow, text), row);
}

int ChattingDlg::InsertSeparatorRow(const QString& text, int row)
{
    return text.isEmpty() ? -1 : InsertRow(LocalRow(kSeparatorRow, text), row);
}

QModelIndex ChattingDlg::AddEchoRow(quint64 id, const QString& text)
{
    if (id == 0 || text.isEmpty())
        return QModelIndex();
    msg_info row = LocalRow(kEchoRow, text);
    row.msg = id;
    row.user = OrgSession::GetInstance()->GetMyUserIndex();
    row.created = quint64(CommonUtil::CurrentDateTime().toSecsSinceEpoch());
    if (text.toUcs4().size() >= kMaxEchoUnits) {
        row.cut = true;
        const bool split = text.size() > kMaxEchoUnits && text.at(kMaxEchoUnits).isSurrogate();
        row.content = text.left(split ? kMaxEchoUnits - 1 : kMaxEchoUnits);
    }
    return GetModel()->InsertMessage(GetModel()->rowCount(), row);
}

QModelIndex ChattingDlg::AddUploadRow(int kind, quint64 id, const QString& path)
{
    if ((kind != -4 && kind != -5) || !QFileInfo::exists(path))
        return QModelIndex();
    msg_info row = LocalRow(kind, path);
    row.msg = id;
    row.user = OrgSession::GetInstance()->GetMyUserIndex();
    row.created = quint64(CommonUtil::CurrentDateTime().toSecsSinceEpoch());
    return GetModel()->InsertMessage(GetModel()->rowCount(), row);
}

void ChattingDlg::MarkRowFailed(quint64 id)
{
    MsgListModel* model = GetModel();
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        msg_info* msg = model->GetMessageAt(model->index(row));
        if (msg && msg->msg == id && msg->type < 0) {
            msg->type = msg->type == -5 || msg->type == -4 ? -8 : -7;
            break;
        }
    }
    msgListView_->viewport()->update();
}

void ChattingDlg::RemoveRow(int row)
{
    GetModel()->RemoveRow(row);
}

bool ChattingDlg::RemovePendingRow(quint64 id)
{
    if (id == 0)
        return false;
    MsgListModel* model = GetModel();
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        const msg_info* msg = model->GetMessage(model->index(row));
        if (msg && msg->msg == id && msg->type >= -6 && msg->type <= -4) {
            model->RemoveRow(row);
            return true;
        }
    }
    return false;
}

void ChattingDlg::ClearForReload()
{
    MsgListModel* model = GetModel();
    QVector<msg_info> pending;
    for (int row = 0; row < model->rowCount(); ++row) {
        const msg_info* msg = model->GetMessage(model->index(row));
        if (msg && IsPendingKind(msg->type))
            pending.append(*msg);
    }
    msgListView_->ClearMessages();
    for (const msg_info& msg : qAsConst(pending))
        model->InsertMessage(model->rowCount(), msg);
    ++loadGeneration_;
    olderInFlight_ = false;
    newerInFlight_ = false;
    newerAgain_ = false;
    newerAgainFlag_ = false;
}

// ---- the room's last message

msg_info ChattingDlg::LastMessageRecord() const
{
    msg_info msg;
    msg.msg = room_.msg;
    msg.user = room_.user;
    msg.type = room_.msgtype;
    msg.content = room_.content;
    msg.len = uint(qMax(0, room_.len));
    msg.created = room_.created;
    msg.file = room_.file;
    msg.cut = room_.cut;
    msg.extras = room_.extras;
    msg.team = room_.team;
    msg.room = room_.room;
    return msg;
}

void ChattingDlg::UpdateLastMessage(const msg_info& msg)
{
    if (msg.msg != 0 && msg.msg > room_.msg && IsLastMessageKind(msg.type)) {
        room_.user = msg.user;
        room_.msgtype = msg.type;
        room_.msg = msg.msg;
        room_.content = msg.content;
        room_.len = int(msg.len);
        room_.created = msg.created;
        room_.file = msg.file;
        room_.cut = msg.cut;
        room_.extras = msg.extras;
        if (roomList_ && roomList_->HasRoom(room_.room)) {
            RoomListEntry entry(room_, kRoomMaskCreated | kRoomMaskMessage | kRoomMaskContent | kRoomMaskMsgType);
            roomList_->UpdateRoom(entry);
            roomList_->UpdateUnreadCount(room_.room);
        }
    }
    // A window closing because its room left the list does not bring the room back.
    if (roomList_ && !closeAsked_ && !roomList_->HasRoom(room_.room))
        roomList_->RequestRoom(room_.room);
}

bool ChattingDlg::IsLastMessageShown() const
{
    return room_.msg == 0 || room_.msg == msgListView_->LastMessageId(false);
}

bool ChattingDlg::IsScrolledToBottom()
{
    msgListView_->doItemsLayout();
    const QScrollBar* bar = msgListView_->verticalScrollBar();
    return !bar->isVisible() || bar->maximum() <= 0 || bar->value() >= bar->maximum() - 4;
}

// ---- after a page

void ChattingDlg::AfterPageLoaded(bool flag)
{
    if (closing_)
        return;
    if (flag) {
        ScrolltoLast();
    } else if (pendingMessageId_ == 0) {
        if (!IsLastMessageShown())
            RequestLatestMessage();
        else if (!IsScrolledToBottom() && room_.user != OrgSession::GetInstance()->GetMyUserIndex())
            ShowNewMessageNotice(LastMessageRecord());
    }
    RedrawListView();
    if (IsActive()) {
        ReportRead();
    } else {
        RequestReadCounts(false);
        readReportPending_ = true;
    }
}

void ChattingDlg::RedrawListView()
{
    msgListView_->doItemsLayout();
    msgListView_->viewport()->update();
}

void ChattingDlg::ScrolltoLast()
{
    msgListView_->doItemsLayout();
    msgListView_->updateGeometry();
    msgListView_->ScrollToBottom();
    emit msgListView_->sig_ScrollToLast();
    if (IsLastMessageShown() && noticeWidget_ && noticeWidget_->isVisible())
        noticeWidget_->hide();
}

void ChattingDlg::PositionInitially()
{
    int noticeRow = -1;
    MsgListModel* model = GetModel();
    if (pendingMessageId_ != 0) {
        const QModelIndex index = model->FindIndex(pendingMessageId_);
        if (index.isValid()) {
            msgListView_->doItemsLayout();
            msgListView_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        }
        pendingMessageId_ = 0;
    } else if (room_.newmsg != 0) {
        noticeRow = InsertReadMarker();
    } else {
        ScrolltoLast();
    }
    ShowAbsenceNotice(noticeRow);
    msgListView_->StartUpdateTimer();
}

int ChattingDlg::InsertReadMarker()
{
    MsgListModel* model = GetModel();
    const QModelIndex unread = model->FindIndex(room_.newmsg);
    if (!unread.isValid()) {
        ScrolltoLast();
        return -1;
    }
    const int unreadRow = unread.row();
    int marker = -1;
    if (room_.newcount > 10 && unreadRow > 0) {
        int at = unreadRow;
        bool none = false;
        while (at > 0) {
            const msg_info* above = model->GetMessage(model->index(at - 1));
            if (!above || IsLastMessageKind(above->type))
                break;
            if (at - 1 == 0) {
                none = true;
                break;
            }
            --at;
        }
        if (!none && InsertSeparatorRow(tr("You've read this far."), at) >= 0)
            marker = at;
    }
    msgListView_->doItemsLayout();
    msgListView_->scrollTo(model->index(unreadRow), QAbstractItemView::PositionAtCenter);
    return marker;
}

void ChattingDlg::ShowAbsenceNotice(int)
{
    // The absence of a one-to-one partner comes from an edition's customer data; this edition has none.
}

// ---- the new-message notice

void ChattingDlg::ShowNewMessageNotice(const msg_info& msg)
{
    if (IsScrolledToBottom())
        return;
    if (!noticeWidget_) {
        noticeWidget_ = new TranslucentMsgNoticeDlg(msgListView_);
        connect(noticeWidget_, &TranslucentMsgNoticeDlg::sig_Clicked, this, &ChattingDlg::OnClicekdMsgNoticeWidget);
    }
    noticeWidget_->SetMessage(room_.team, msg);
    if (noticeWidget_->isVisible()) {
        noticeWidget_->update();
        return;
    }
    const QRect target = noticeWidget_->GetTargetRect();
    const QRect start(target.left(), target.bottom() + 1, target.width(), 0);
    noticeWidget_->setGeometry(start);
    noticeWidget_->show();
    auto* slide = new QPropertyAnimation(noticeWidget_, "geometry", noticeWidget_);
    slide->setDuration(kNoticeSlideMs);
    slide->setEasingCurve(QEasingCurve::InOutBack);
    slide->setStartValue(start);
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

TranslucentMsgNoticeDlg* ChattingDlg::GetNoticeWidget() const
{
    return noticeWidget_.data();
}

void ChattingDlg::OnClicekdMsgNoticeWidget()
{
    JumpToLatest();
}

// ---- paging on scrolls and the room list's calls

void ChattingDlg::OnMsgListViewScrollTop()
{
    Record(QStringLiteral("OnMsgListViewScrollTop"));
    if (!loaded_)
        return;
    msgListView_->clearSelection();
    RequestOlderPage(0, false);
}

void ChattingDlg::OnMsgListViewScrollEnd()
{
    Record(QStringLiteral("OnMsgListViewScrollEnd"));
    if (!loaded_)
        return;
    if (room_.msg != 0 && room_.msg != msgListView_->LastMessageId(false)) {
        msgListView_->clearSelection();
        RequestNewerPage(false, false);
    } else if (noticeWidget_ && noticeWidget_->isVisible()) {
        noticeWidget_->hide();
    }
}

void ChattingDlg::ShowMessage(quint64 msgIndex, bool load)
{
    Record(QStringLiteral("ShowMessage:%1,%2").arg(msgIndex).arg(int(load)));
    const QModelIndex index = GetModel()->FindIndex(msgIndex);
    if (index.isValid()) {
        msgListView_->doItemsLayout();
        msgListView_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        return;
    }
    if (!load)
        return;
    ClearForReload();
    positioned_ = false;
    loaded_ = false;
    RequestOlderPage(msgIndex, true);
}

void ChattingDlg::RefreshRecentMessages()
{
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
    Record(QStringLiteral("OnEventUpdateRecentMsgs:%1,%2").arg(msgIndex).arg(user));
    if (!shown_ || closing_)
        return;
    const bool atBottom = IsScrolledToBottom();
    if (room_.msg != 0 && room_.msg != msgListView_->LastMessageId(false)) {
        if (atBottom)
            RequestNewerPage(true, false);
        else
            RequestLatestMessage();
        return;
    }
    const bool scroll = (IsActive() && atBottom) || (room_.newcount <= 3 && atBottom) ||
                        (user != 0 && user == OrgSession::GetInstance()->GetMyUserIndex());
    RequestNewerPage(scroll, false);
}

void ChattingDlg::OnEventUpdateReadCount()
{
    if (!shown_ || closing_ || readTimerId_ != 0)
        return;
    readTimerId_ = startTimer(readCountMs_, Qt::CoarseTimer);
}

void ChattingDlg::OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg)
{
    if (closing_ || team != room_.team || room != room_.room)
        return;
    msgListView_->MarkDeleted(msg);
}

// ---- read status

void ChattingDlg::ApplyReadCounts(const get_messages_status_Ret& ret, bool read)
{
    {
        QMutexLocker lock(&listMutex_);
        msgListView_->GetDelegate()->SetReadCounts(ret);
    }
    if (read) {
        room_.newcount = 0;
        room_.newmsg = 0;
        if (roomList_) {
            RoomListEntry entry(room_, kRoomMaskNewCount);
            roomList_->UpdateRoom(entry);
            roomList_->UpdateUnreadCount(room_.room);
        }
    }
    msgListView_->viewport()->update();
}

void ChattingDlg::_get_messages_status_read_finished_callback(const get_messages_status_Ret& ret)
{
    if (!closing_ && ret.http_result == 0)
        ApplyReadCounts(ret, true);
}

void ChattingDlg::_get_messages_status_finished_callback(const get_messages_status_Ret& ret)
{
    if (!closing_ && ret.http_result == 0)
        ApplyReadCounts(ret, ret.arg.mode);
}
