/*
 * Fills one room's message model from paged get_messages answers and from the user's own sends.
 * Each request packs the load generation and the caller's flag into its local flag, and the answer
 * goes to OnLatestMessage, OnFirstPage or OnPage depending on its limit and whether it is a first
 * page. HandlePage drops closed or stale answers, clears the in-flight flag of its direction,
 * inserts the rows and then reissues any newer ask that was queued. Latest and newer pages are
 * appended above the pending rows under date rows, older pages are inserted at the top, and both
 * end by trimming the model's window while the owner's place keeper holds the view.
 */
#include "rooms/RoomTimeline.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "app/CommonUtilFormat.h"
#include "org/OrgSession.h"
#include "rooms/MsgListModel.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>

#include <utility>

namespace {

// Echo rows are cut to this many UTF-16 units, but whether to cut is decided by counting code
// points.
const int kMaxEchoUnits = 256;
// Direction values sent to get_messages; 0, used by the latest page and the latest message, is
// neither, so HandlePage sends it to InsertLatestPage.
const int kOlder = 1;
const int kNewer = 2;

// `created` is in seconds since the epoch; the date is the calendar day in local time.
QDate DateOf(quint64 created)
{
    return QDateTime::fromSecsSinceEpoch(qint64(created)).date();
}

QString DateText(const QDate& date)
{
    return CommonUtil::FormatFullDate(date, QDateTime());
}

// The pending and failed kinds: -4 and -5 uploads, -6 echo, -7 failed text, -8 failed upload.
bool IsPendingKind(int type)
{
    return type >= -8 && type <= -4;
}

// Only kinds 1, 2 and 5 count as a room's last message; every row the timeline makes is excluded.
bool IsLastMessageKind(int type)
{
    return type == 1 || type == 2 || type == 5;
}

// A date row made here has msg 0; a null pointer, as returned past the end of the model, is no
// date row.
bool IsDateRow(const msg_info* row)
{
    return row && row->type == RoomTimeline::kDateRow && row->msg == 0;
}

msg_info LocalRow(int type, const QString& text)
{
    msg_info row;
    row.type = type;
    row.content = text;
    return row;
}

}  // namespace

QMutex RoomTimeline::listMutex_;

RoomTimeline::RoomTimeline(Holvikapi* api, QObject* parent)
    : QObject(parent), api_(api), model_(new MsgListModel(this))
{
}

RoomTimeline::~RoomTimeline() = default;

// Only stores the ids; rows already in the model and requests in flight are left alone.
void RoomTimeline::SetRoom(quint64 team, quint64 room)
{
    team_ = team;
    room_ = room;
}

// ---- pages

bool RoomTimeline::RequestMessages(int limit, int direction, quint64 base, bool flag, bool first)
{
    if (closing_ || room_ == 0)
        return false;
    get_messages_Arg arg;
    arg.room = room_;
    arg.limit = limit;
    arg.direction = direction;
    arg.base = base;
    arg.all = -1;
    arg.team = team_;
    // For example, generation 3 with the flag set sends 7; IsCurrentLoad shifts it right and gets
    // 3 back.
    arg.local_flag = (loadGeneration_ << 1) | (flag ? 1 : 0);
    // A limit of 1 always goes to OnLatestMessage, whatever `first` is.
    const auto callback = limit == 1 ? &RoomTimeline::OnLatestMessage
                          : first    ? &RoomTimeline::OnFirstPage
                                     : &RoomTimeline::OnPage;
    return ApiCallTo(api_, &Holvikapi::get_messages, arg, this, callback);
}

bool RoomTimeline::RequestLatestPage(bool flag, bool first)
{
    // Only asked into an emptied list: nothing older of this generation can be in flight.
    newerInFlight_ = RequestMessages(kPageSize, 0, 0, flag, first);
    return newerInFlight_;
}

void RoomTimeline::RequestLatestMessage()
{
    RequestMessages(1, 0, 0, false, false);
}

void RoomTimeline::RequestOlderPage(quint64 base, bool first)
{
    // When base is still 0 there are no message rows to page back from, so nothing is asked.
    if (base == 0)
        base = FirstMessageId(true);
    if (base == 0 || olderInFlight_)
        return;
    olderInFlight_ = RequestMessages(kPageSize, kOlder, base, false, first);
}

void RoomTimeline::RequestNewerPage(bool flag, bool first)
{
    // Asks made while a newer page is out collapse into a single reissue whose flag is the OR of
    // theirs: asks with false and then true give one reissue with true.
    if (newerInFlight_) {
        newerAgain_ = true;
        newerAgainFlag_ = newerAgainFlag_ || flag;
        return;
    }
    newerInFlight_ = RequestMessages(kPageSize, kNewer, LastMessageId(true), flag, first);
}

bool RoomTimeline::CanFetchMore() const
{
    // The "more" row sits at row 0 only while older messages may exist.
    const msg_info* top = model_->GetMessage(model_->index(0));
    return top && top->type == kMoreRow && !olderInFlight_;
}

bool RoomTimeline::IsCurrentLoad(const get_messages_Ret& ret) const
{
    return (ret.arg.local_flag >> 1) == loadGeneration_;
}

quint64 RoomTimeline::FirstMessageId(bool withMemberEvents) const
{
    return model_->FirstMessageId(withMemberEvents);
}

quint64 RoomTimeline::LastMessageId(bool withMemberEvents) const
{
    return model_->LastMessageId(withMemberEvents);
}

void RoomTimeline::ClearForReload()
{
    QVector<msg_info> pending;
    // Pending and failed rows are copied out, the model is emptied, and they are appended again in
    // their old order.
    for (int row = 0; row < model_->rowCount(); ++row) {
        const msg_info* msg = model_->GetMessage(model_->index(row));
        if (msg && IsPendingKind(msg->type))
            pending.append(*msg);
    }
    model_->Clear();
    for (const msg_info& msg : qAsConst(pending))
        model_->InsertMessage(model_->rowCount(), msg);
    // Raising the generation drops every answer still in flight; resetting the flags lets new
    // requests leave at once.
    ++loadGeneration_;
    olderInFlight_ = false;
    newerInFlight_ = false;
    newerAgain_ = false;
    newerAgainFlag_ = false;
}

void RoomTimeline::OnFirstPage(const get_messages_Ret& ret)
{
    HandlePage(ret, true);
}

void RoomTimeline::OnPage(const get_messages_Ret& ret)
{
    HandlePage(ret, false);
}

void RoomTimeline::HandlePage(const get_messages_Ret& ret, bool first)
{
    if (closing_ || !IsCurrentLoad(ret))
        return;
    const int direction = ret.arg.direction;
    (direction == kOlder ? olderInFlight_ : newerInFlight_) = false;
    if (ret.http_result != 0) {
        emit sig_PageFailed(ret, first);
        // A failed first page leaves a queued newer ask waiting for the next answer.
        if (!first && direction != kOlder)
            AskNewerAgain();
        return;
    }
    const QVector<msg_info> msgs = Prepared(ret.msgs);
    if (direction == kOlder)
        InsertOlderPage(msgs, ret.arg.limit);
    else if (direction == kNewer)
        InsertNewerPage(msgs);
    else
        InsertLatestPage(msgs, ret.arg.limit);
    // A first page around a message goes on with what lies below it.
    if (first && direction == kOlder)
        RequestNewerPage(false, true);
    emit sig_PageLoaded(ret, first);
    // Checked again because slots of sig_PageLoaded may have closed the timeline.
    if (direction != kOlder && !closing_)
        AskNewerAgain();
}

void RoomTimeline::AskNewerAgain()
{
    if (!newerAgain_)
        return;
    newerAgain_ = false;
    // The queued flag is taken and reset in one step, so a later queue starts from false.
    RequestNewerPage(std::exchange(newerAgainFlag_, false), false);
}

void RoomTimeline::OnLatestMessage(const get_messages_Ret& ret)
{
    if (closing_ || ret.http_result != 0 || ret.msgs.isEmpty())
        return;
    const QVector<msg_info> msgs = Prepared(ret.msgs);
    // Only the answer's last row is considered.
    const msg_info& last = msgs.last();
    if (last.msg == 0 || !IsLastMessageKind(last.type))
        return;
    emit sig_LatestMessage(last);
}

QVector<msg_info> RoomTimeline::Prepared(const QVector<msg_info>& msgs) const
{
    QVector<msg_info> prepared = msgs;
    if (prepare_)
        prepare_(prepared);
    return prepared;
}

// ---- inserting pages

void RoomTimeline::InsertNewMessage(const msg_info& msg, QDate& previousDate, msg_info& record)
{
    // `record` keeps the highest id of a last-message kind; it stays at msg 0 when the page has
    // none.
    if (IsLastMessageKind(msg.type) && msg.msg >= record.msg)
        record = msg;
    const QDate date = DateOf(msg.created);
    // previousDate starts at the newest loaded row's day, so a page that continues the same day
    // adds no date row.
    if (!previousDate.isValid() || !CommonUtil::IsSameDate(previousDate, date))
        AddDateRow(DateText(date), -1);
    previousDate = date;
    // An id is recorded only when no pending row already carried it, that is, when the service's
    // row arrived before OnPosted gave the pending row this id.
    if (InsertRow(msg, -1) >= 0 && !RemovePendingRow(msg.msg))
        insertedIds_.insert(msg.msg, true);
}

void RoomTimeline::InsertLatestPage(const QVector<msg_info>& msgs, int asked)
{
    msg_info record;
    {
        QMutexLocker lock(&listMutex_);
        const msg_info* newest = model_->LastMessage(true);
        const quint64 newestId = newest ? newest->msg : 0;
        QDate previousDate = newest ? DateOf(newest->created) : QDate();
        // Walked back to front, whereas a newer page is walked front to back; each row is
        // appended, and only ids above the newest loaded one go in, so an overlapping page adds
        // nothing twice.
        for (int i = msgs.size() - 1; i >= 0; --i) {
            if (msgs.at(i).msg > newestId)
                InsertNewMessage(msgs.at(i), previousDate, record);
        }
        // A full page, for example 20 rows when 20 were asked, means older messages may remain; a
        // short page means the start was reached.
        if (msgs.size() >= asked)
            PutMoreMarkerOnTop();
    }
    // Emitted after the lock is released.
    emit sig_LastMessage(record);
    TrimTop();
}

void RoomTimeline::InsertNewerPage(const QVector<msg_info>& msgs)
{
    msg_info record;
    {
        QMutexLocker lock(&listMutex_);
        const msg_info* newest = model_->LastMessage(true);
        const quint64 newestId = newest ? newest->msg : 0;
        QDate previousDate = newest ? DateOf(newest->created) : QDate();
        for (const msg_info& msg : msgs) {
            if (msg.msg > newestId)
                InsertNewMessage(msg, previousDate, record);
        }
    }
    emit sig_LastMessage(record);
    TrimTop();
}

std::function<void()> RoomTimeline::KeepPlace()
{
    // The keeper may return an empty function; a no-op takes its place so callers can always call
    // the result.
    std::function<void()> restore = keepPlace_ ? keepPlace_() : nullptr;
    return restore ? restore : [] {};
}

void RoomTimeline::InsertOlderPage(const QVector<msg_info>& msgs, int asked)
{
    const std::function<void()> restorePlace = KeepPlace();
    const msg_info* top = model_->GetMessage(model_->index(0));
    // An empty page leaves the "more" row removed, so CanFetchMore then stays false.
    if (top && top->type == kMoreRow)
        model_->RemoveRow(0);
    if (msgs.isEmpty())
        return;
    // The leading date row is removed and added again below, once the new top row's day is known.
    if (IsDateRow(model_->GetMessage(model_->index(0))))
        model_->RemoveRow(0);
    const msg_info* oldest = model_->FirstMessage(true);
    const quint64 oldestId = oldest ? oldest->msg : 0;
    QDate previousDate = oldest ? DateOf(oldest->created) : QDate();
    // Each row is inserted at row 0, so it lands above the one before it; ids not below the oldest
    // loaded message are skipped.
    for (const msg_info& msg : msgs) {
        if (oldestId != 0 && msg.msg >= oldestId)
            continue;
        const QDate date = DateOf(msg.created);
        // On a change of day, the date row of the day just inserted goes above it: rows B (day 2)
        // and A (day 1) end up as B, day 1, A.
        if (previousDate.isValid() && !CommonUtil::IsSameDate(previousDate, date))
            AddDateRow(DateText(previousDate), 0);
        InsertRow(msg, 0);
        previousDate = date;
    }
    if (!IsDateRow(model_->GetMessage(model_->index(0))))
        AddDateRow(DateText(DateOf(msgs.last().created)), 0);
    if (msgs.size() >= asked)
        PutMoreMarkerOnTop();
    model_->TrimWindow(true);
    restorePlace();
}

void RoomTimeline::PutMoreMarkerOnTop()
{
    const msg_info* top = model_->GetMessage(model_->index(0));
    if (top && top->type == kMoreRow)
        return;
    msg_info more;
    more.type = kMoreRow;
    model_->InsertMessage(0, more);
}

void RoomTimeline::TrimTop()
{
    // Nothing is done until the model holds more message rows than its maximum.
    if (model_->MessageRowCount() <= model_->GetMaxMessages())
        return;
    const std::function<void()> restorePlace = KeepPlace();
    model_->TrimWindow(false);
    // Older messages exist again: the list starts with the "more" row and a date row.
    PutMoreMarkerOnTop();
    const msg_info* firstMessage = model_->FirstMessage(true);
    // The date row goes at row 1, just below the "more" row.
    if (firstMessage && !IsDateRow(model_->GetMessage(model_->index(1))))
        AddDateRow(DateText(DateOf(firstMessage->created)), 1);
    restorePlace();
}

// ---- rows

int RoomTimeline::InsertRow(const msg_info& msg, int row)
{
    // Walks up past the pending and failed rows at the bottom, so that for rows [message, date,
    // echo, failed] the insert goes at row 2.
    if (row < 0) {
        row = model_->rowCount();
        while (row > 0) {
            const msg_info* above = model_->GetMessage(model_->index(row - 1));
            if (!above || !IsPendingKind(above->type))
                break;
            --row;
        }
    }
    const QModelIndex index = model_->InsertMessage(row, msg);
    if (!index.isValid())
        return -1;
    // A file message whose file kind is 2 or 3 is a picture or a video row.
    if (msg.type == 2 && (msg.file.type == 2 || msg.file.type == 3))
        emit sig_PictureRowInserted();
    return index.row() + 1;
}

int RoomTimeline::AddDateRow(const QString& text, int row)
{
    // Empty text inserts nothing; the same holds for notices and separators.
    return text.isEmpty() ? -1 : InsertRow(LocalRow(kDateRow, text), row);
}

int RoomTimeline::AddNoticeRow(const QString& text, int row)
{
    return text.isEmpty() ? -1 : InsertRow(LocalRow(kNoticeRow, text), row);
}

int RoomTimeline::InsertSeparatorRow(const QString& text, int row)
{
    return text.isEmpty() ? -1 : InsertRow(LocalRow(kSeparatorRow, text), row);
}

int RoomTimeline::InsertReadMarker(quint64 newmsg, int newcount, const QString& text, int* unreadRow)
{
    const QModelIndex unread = model_->FindIndex(newmsg);
    *unreadRow = unread.isValid() ? unread.row() : -1;
    // There is no marker for ten unread or fewer, or when the first unread row is the top row.
    if (!unread.isValid() || newcount <= 10 || unread.row() == 0)
        return -1;
    // Above the rows (date rows, notices) that lead into the first unread message.
    int at = unread.row();
    // For example, with the first unread at row 5, a date at 4, a notice at 3 and a message at 2,
    // the marker goes at row 3; reaching row 0 without finding a message gives -1.
    while (at > 0) {
        const msg_info* above = model_->GetMessage(model_->index(at - 1));
        if (!above || IsLastMessageKind(above->type))
            break;
        if (at - 1 == 0)
            return -1;
        --at;
    }
    return InsertSeparatorRow(text, at) < 0 ? -1 : at;
}

void RoomTimeline::RemoveRow(int row)
{
    model_->RemoveRow(row);
}

// ---- sending

quint64 RoomTimeline::NextLocalKey()
{
    // Two keys asked within the same millisecond 1000 come out as 1000 and 1001.
    const quint64 now = quint64(CommonUtil::CurrentDateTime().toMSecsSinceEpoch());
    lastLocalKey_ = qMax(now, lastLocalKey_ + 1);
    return lastLocalKey_;
}

QModelIndex RoomTimeline::AddEchoRow(quint64 id, const QString& text)
{
    if (id == 0 || text.isEmpty())
        return QModelIndex();
    msg_info row = LocalRow(kEchoRow, text);
    row.msg = id;
    row.user = OrgSession::GetInstance()->GetMyUserIndex();
    row.created = quint64(CommonUtil::CurrentDateTime().toSecsSinceEpoch());
    // When the unit right after the cut is a surrogate, one unit less is kept.
    if (text.toUcs4().size() >= kMaxEchoUnits) {
        row.cut = true;
        const bool split = text.size() > kMaxEchoUnits && text.at(kMaxEchoUnits).isSurrogate();
        row.content = text.left(split ? kMaxEchoUnits - 1 : kMaxEchoUnits);
    }
    return model_->InsertMessage(model_->rowCount(), row);
}

QModelIndex RoomTimeline::AddUploadRow(int kind, quint64 id, const QString& path)
{
    if ((kind != -4 && kind != -5) || !QFileInfo::exists(path))
        return QModelIndex();
    msg_info row = LocalRow(kind, path);
    row.msg = id;
    row.user = OrgSession::GetInstance()->GetMyUserIndex();
    row.created = quint64(CommonUtil::CurrentDateTime().toSecsSinceEpoch());
    return model_->InsertMessage(model_->rowCount(), row);
}

void RoomTimeline::MarkRowFailed(quint64 id)
{
    // Only a pending row fails: a date row or a notice (whose id is 0) stays what it is.
    if (id == 0)
        return;
    for (int row = model_->rowCount() - 1; row >= 0; --row) {
        const QModelIndex index = model_->index(row);
        msg_info* msg = model_->GetMessageAt(index);
        // The range -6 to -4 leaves failed rows (-7, -8) unmatched, so marking the same id twice
        // changes nothing more.
        if (msg && msg->msg == id && msg->type >= kEchoRow && msg->type <= -4) {
            msg->type = msg->type == -5 || msg->type == -4 ? -8 : kFailedRow;
            model_->RowChanged(index);
            break;
        }
    }
}

bool RoomTimeline::RemovePendingRow(quint64 id)
{
    if (id == 0)
        return false;
    for (int row = model_->rowCount() - 1; row >= 0; --row) {
        const msg_info* msg = model_->GetMessage(model_->index(row));
        if (msg && msg->msg == id && msg->type >= -6 && msg->type <= -4) {
            model_->RemoveRow(row);
            return true;
        }
    }
    return false;
}

bool RoomTimeline::Post(const post_message_Arg& arg)
{
    // A request that is not issued is handled like a failed answer: the row is marked failed and
    // the request kept under its local key.
    if (!closing_ && ApiCallTo(api_, &Holvikapi::post_message, arg, this, &RoomTimeline::OnPosted))
        return true;
    MarkRowFailed(arg.local_time);
    failedMessages_.insert(arg.local_time, arg);
    return false;
}

void RoomTimeline::OnPosted(const post_message_Ret& ret)
{
    if (closing_)
        return;
    const quint64 key = ret.arg.local_time;
    if (ret.http_result == 0) {
        // The id is taken out of insertedIds_, so it is consumed by this one answer.
        if (insertedIds_.remove(ret.msg) > 0) {
            // The service's row came first: it stays alone.
            RemovePendingRow(key);
        } else if (key != 0) {
            // The row waits for the service's copy under the message's id.
            if (msg_info* row = model_->FindMessage(key)) {
                // Failed rows keep their local key and are not given the service's id.
                if (row->type == kEchoRow || row->type == -4 || row->type == -5)
                    row->msg = ret.msg;
            }
        }
    } else if (key != 0) {
        MarkRowFailed(key);
        failedMessages_.insert(key, ret.arg);
    }
    // Emitted for success and failure alike, but never after closing.
    emit sig_Posted(ret);
}

// ---- read counts

void RoomTimeline::SetReadCounts(const get_messages_status_Ret& status)
{
    // Taken so that the counts are not handed over while a page is being inserted into any room's
    // model.
    QMutexLocker lock(&listMutex_);
    model_->SetReadCounts(status.counts);
}
