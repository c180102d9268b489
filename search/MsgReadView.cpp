/*
 * Shows the messages of one room around one search hit in a MsgListView switched to read-view
 * mode. The first show sends an older page based at the hit; its answer is prepended and then
 * chains a newer page, which is appended and scrolled so the hit sits in the centre. Full pages
 * add "more" rows at the top or bottom whose clicks fetch further pages, one pending page per
 * direction, and an empty page removes that direction's row. Date rows are inserted wherever the
 * local day changes, and a message whose id is already listed is never inserted twice.
 */
#include "search/MsgReadView.h"

#include "api/ApiCallTo.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilStyle.h"
#include "chat/MsgListView.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "rooms/RoomNames.h"
#include "search/SearchStyle.h"
#include "widgets/MsgButton.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QVBoxLayout>

using namespace SearchStyle;

namespace {

// Direction values sent in get_messages and read back from the echoed ret.arg, so each callback
// can tell which page an answer belongs to.
constexpr int kOlder = 1;
constexpr int kNewer = 2;

// A created time of 0 gives an invalid date, which DateText turns into an empty string, and
// InsertDateRow then adds no row for it.
QDate LocalDate(quint64 created)
{
    return created == 0 ? QDate() : QDateTime::fromSecsSinceEpoch(qint64(created)).date();
}

QString DateText(const QDate& date)
{
    return date.isValid() ? CommonUtil::FormatFullDate(date, QDateTime()) : QString();
}

}  // namespace

MsgReadView::MsgReadView(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MsgReadView"));
    resize(400, 400);
    setMinimumSize(300, 300);
    widgetLayout_ = new QVBoxLayout(this);
    widgetLayout_->setObjectName(QStringLiteral("widgetLayout_"));
    widgetLayout_->setSpacing(0);
    widgetLayout_->setContentsMargins(0, 0, 0, 0);
    msgList_ = new MsgListView(this);
    msgList_->setObjectName(QStringLiteral("msgList_"));
    msgList_->setMinimumSize(0, 0);
    msgList_->setAttribute(Qt::WA_MouseTracking);
    msgList_->setFrameShape(QFrame::NoFrame);
    msgList_->setFrameShadow(QFrame::Plain);
    msgList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msgList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgList_->setSelectionMode(QAbstractItemView::MultiSelection);
    msgList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    widgetLayout_->addWidget(msgList_);
    msgList_->readViewMode_ = true;
}

MsgReadView::~MsgReadView()
{
    // The image viewer the list may have opened is closed here, before the list goes with this
    // widget's children.
    msgList_->CloseImageViewer();
    api_.Clear();
}

MsgListModel* MsgReadView::Model() const
{
    return msgList_->GetModel();
}

void MsgReadView::SetSearchHit(const room_info& room, quint64 messageId)
{
    room_ = room;
    messageId_ = messageId;
}

void MsgReadView::SetHighlightText(const QString& keyword)
{
    msgList_->SetHighlightText(keyword);
}

void MsgReadView::ApplyScrollBarStyle()
{
    CommonUtil::SetScrollBarStyle(msgList_);
}

QString MsgReadView::GetRoomName() const
{
    return room_.name.isEmpty() ? RoomNames::MakeRoomName(room_.team, room_.name, room_.users) : room_.name;
}

QString MsgReadView::GetTeamName() const
{
    return TeamPool::GetTeamName(room_.team);
}

void MsgReadView::showEvent(QShowEvent* event)
{
    // Loading waits for the first show, so SetSearchHit must come before show(); later shows, and
    // SetSearchHit calls made after the first show, load nothing.
    if (firstShow_) {
        firstShow_ = false;
        LoadAroundHit();
    }
    QWidget::showEvent(event);
}

// ---- requests

bool MsgReadView::RequestMessages(int direction, int count, quint64 base, bool aroundHit)
{
    // aroundHit picks the callback; the return value is ApiCallTo's, which the click handlers use
    // to decide whether a page is now pending.
    get_messages_Arg arg;
    arg.room = room_.room;
    arg.limit = count;
    arg.direction = direction;
    arg.base = base;
    arg.team = room_.team;
    return ApiCallTo(&api_, &Holvikapi::get_messages, arg, this,
                     aroundHit ? &MsgReadView::OnAroundHit : &MsgReadView::OnMorePage);
}

void MsgReadView::LoadAroundHit()
{
    // Nothing loads unless the team, the room and the hit id are all non-zero.
    if (room_.team == 0 || room_.room == 0 || messageId_ == 0)
        return;
    msgList_->SetRoomName(RoomNames::MakeRoomName(room_.team, room_.name, room_.users));
    RequestMessages(kOlder, kAroundCount, messageId_, true);
}

void MsgReadView::OnAroundHit(const get_messages_Ret& ret)
{
    // A failed answer ends the load; for the older page this means the newer page is never asked
    // for.
    if (ret.http_result != 0)
        return;
    // The newer request is based one below the hit (hit 500 gives base 499); should both pages
    // return the same message, InsertMessageRow skips the second copy.
    if (ret.arg.direction == kOlder) {
        PrependPastMessages(ret.msgs);
        PreloadThumbnails(ret.msgs);
        // A full older page may have more history before it, so the past row is offered.
        if (ret.msgs.size() == kAroundCount)
            AddPastButton();
        // The hit and the messages after it, whatever the older page held.
        RequestMessages(kNewer, kAroundCount, messageId_ - 1, true);
        return;
    }
    AppendRecentMessages(ret.msgs);
    PreloadThumbnails(ret.msgs);
    if (ret.msgs.size() == kAroundCount)
        AddRecentButton();
    // The hit is centred only if its id was found among the listed rows; otherwise the list keeps
    // its place.
    const QModelIndex hit = Model()->FindIndex(messageId_);
    if (hit.isValid())
        msgList_->scrollTo(hit, QAbstractItemView::PositionAtCenter);
}

void MsgReadView::OnPastButtonClicked()
{
    // A second click while this direction's page is out does nothing; the flag is set only when
    // the request was sent, so a failed send leaves the row clickable.
    if (pastPending_)
        return;
    // The first listed message's id is the base; with no message listed nothing is sent.
    const msg_info* first = Model()->FirstMessage(false);
    if (first && RequestMessages(kOlder, kMoreCount, first->msg, false))
        pastPending_ = true;
}

void MsgReadView::OnRecentButtonClicked()
{
    if (recentPending_)
        return;
    const msg_info* last = Model()->LastMessage(false);
    if (last && RequestMessages(kNewer, kMoreCount, last->msg, false))
        recentPending_ = true;
}

void MsgReadView::OnMorePage(const get_messages_Ret& ret)
{
    // The pending flag is cleared before the result check, so a failed page can be retried with
    // another click.
    const bool older = ret.arg.direction == kOlder;
    (older ? pastPending_ : recentPending_) = false;
    if (ret.http_result != 0)
        return;
    // An empty page means that end has been reached, so its "more" row goes away.
    if (ret.msgs.isEmpty()) {
        if (older)
            RemovePastButton();
        else
            RemoveRecentButton();
        return;
    }
    PreloadThumbnails(ret.msgs);
    // A newer page goes below the last row; the recent row is taken out first and comes back
    // through AppendRecentMessages only when the page is full.
    if (!older) {
        RemoveRecentButton();
        AppendRecentMessages(ret.msgs);
        return;
    }
    // The recent row, if present, is taken out for the prepend and put back afterwards; the past
    // row is removed so PrependPastMessages can add a fresh one on top when the page is full.
    const bool hadRecent = recentButton_ != nullptr;
    if (hadRecent)
        RemoveRecentButton();
    RemovePastButton();
    // The old first day's date row comes again where the day changes.
    const msg_info* top = Model()->GetMessage(Model()->index(0, 0));
    // Row 0 is dropped only when it is a date row (type -9, no message id), the header of the old
    // first day.
    if (top && top->type == -9 && top->msg == 0)
        Model()->RemoveRow(0);
    PrependPastMessages(ret.msgs);
    if (hadRecent)
        AddRecentButton();
}

// ---- rows

void MsgReadView::PrependPastMessages(const QVector<msg_info>& messages)
{
    if (messages.isEmpty())
        return;
    // Each message is inserted at row 0, so the last element of messages ends on top; prev starts
    // at the old top message's day.
    const msg_info* first = Model()->FirstMessage(false);
    QDate prev = first ? LocalDate(first->created) : QDate();
    // Counts every row added above the old top row, so at the end it is that row's new index.
    int inserted = 0;
    for (const msg_info& message : messages) {
        const QDate day = LocalDate(message.created);
        // When the day changes, the previous day's date goes above that day's messages: prev on
        // the 3rd and a message from the 2nd puts a date row for the 3rd above the 3rd's rows,
        // then the 2nd's message above it.
        if (prev.isValid() && !CommonUtil::IsSameDate(prev, day) && InsertDateRow(DateText(prev), 0) >= 0)
            ++inserted;
        if (InsertMessageRow(message, 0) >= 0)
            ++inserted;
        prev = day;
    }
    // The oldest new message gets its day's date row at the very top.
    if (InsertDateRow(DateText(LocalDate(messages.last().created)), 0) >= 0)
        ++inserted;
    // A page of at least kMoreCount messages may have more before it, so the past row goes above
    // everything and is counted too.
    if (messages.size() >= kMoreCount) {
        AddPastButton();
        ++inserted;
    }
    // The row that was on top before stays on top.
    msgList_->scrollTo(Model()->index(inserted, 0), QAbstractItemView::PositionAtTop);
}

void MsgReadView::AppendRecentMessages(const QVector<msg_info>& messages)
{
    if (messages.isEmpty())
        return;
    const msg_info* last = Model()->LastMessage(true);
    const bool heldMessages = last != nullptr;
    // prev starts at the last listed message's day, so a page that starts on a new day gets a date
    // row before its first message.
    QDate prev = last ? LocalDate(last->created) : QDate();
    for (const msg_info& message : messages) {
        const QDate day = LocalDate(message.created);
        // Here the date row carries the new day and goes before the new day's first message.
        if (prev.isValid() && !CommonUtil::IsSameDate(prev, day))
            InsertDateRow(DateText(day), -1);
        prev = day;
        InsertMessageRow(message, -1);
    }
    // When LastMessage found no message, the first new message's day becomes the header at row 0.
    if (!heldMessages)
        InsertDateRow(DateText(LocalDate(messages.first().created)), 0);
    if (messages.size() >= kMoreCount)
        AddRecentButton();
}

void MsgReadView::PreloadThumbnails(const QVector<msg_info>& messages)
{
    for (const msg_info& message : messages) {
        // Only type 2 messages are looked at; a thumbnail already cached is handed to the list
        // under its file id, and empty keys or null pixmaps are skipped.
        if (message.type != 2)
            continue;
        const QString key = PixPool::GetThumbUrl(message.file.thumbnail.host, message.file.thumbnail.path, 0,
                                                 MsgListModel::kThumbnailSize);
        if (key.isEmpty())
            continue;
        const QPixmap cached = PixPool::GetThumbPixmap(key, false);
        if (!cached.isNull())
            msgList_->CachePixmap(message.file.id, cached);
    }
}

int MsgReadView::InsertMessageRow(const msg_info& message, int row)
{
    // Duplicates are found by message id only; rows with id 0, such as the date rows built here,
    // are never skipped.
    if (message.msg != 0 && Model()->FindIndex(message.msg).isValid())
        return -1;
    // A negative row appends at the end; the return is the row after the new one, e.g. inserting
    // at 0 returns 1.
    if (row < 0)
        row = Model()->rowCount();
    if (!Model()->InsertMessage(row, message).isValid())
        return -1;
    msgList_->setBatchSize(qMax(1, Model()->rowCount()));
    return row + 1;
}

int MsgReadView::InsertDateRow(const QString& text, int row)
{
    // Empty text, as from an invalid date, adds no row and returns -1.
    if (text.isEmpty())
        return -1;
    msg_info date;
    date.type = -9;
    date.content = text;
    return InsertMessageRow(date, row);
}

// The button is laid over a type -3 row whose content is the button text; RemoveButtonRow finds
// the row again by that type and text.
MsgButton* MsgReadView::AddMoreButton(const QString& text, bool bottomLineOnly, int row)
{
    if (text.isEmpty())
        return nullptr;
    msg_info record;
    record.type = -3;
    record.content = text;
    if (row < 0)
        row = Model()->rowCount();
    const QModelIndex index = Model()->InsertMessage(row, record);
    if (!index.isValid())
        return nullptr;
    auto* button = new MsgButton(msgList_);
    button->bottomLineOnly_ = bottomLineOnly;
    button->LoadPixmap(QStringLiteral(":/Holvik/image/PrevIcon.png"));
    button->backgroundColor_ = MoreButtonBackground();
    button->textColor_ = MoreButtonText();
    button->setText(text);
    button->setMinimumHeight(kMoreButtonHeight);
    button->setMaximumHeight(kMoreButtonHeight);
    msgList_->setIndexWidget(index, button);
    msgList_->setBatchSize(qMax(1, Model()->rowCount()));
    return button;
}

void MsgReadView::AddPastButton()
{
    // At most one past row exists, always inserted at row 0.
    if (pastButton_)
        return;
    pastButton_ = AddMoreButton(tr("MoreView past"), true, 0);
    if (pastButton_) {
        pastButton_->setObjectName(QStringLiteral("pastButton_"));
        connect(pastButton_, &QPushButton::clicked, this, &MsgReadView::OnPastButtonClicked);
    }
}

void MsgReadView::AddRecentButton()
{
    // At most one recent row exists, always appended as the last row.
    if (recentButton_)
        return;
    recentButton_ = AddMoreButton(tr("MoreView recent"), false, -1);
    if (recentButton_) {
        recentButton_->setObjectName(QStringLiteral("recentButton_"));
        connect(recentButton_, &QPushButton::clicked, this, &MsgReadView::OnRecentButtonClicked);
    }
}

void MsgReadView::RemovePastButton()
{
    RemoveButtonRow(0, tr("MoreView past"), pastButton_, &MsgReadView::OnPastButtonClicked);
}

void MsgReadView::RemoveRecentButton()
{
    // The recent row is looked for only at the last row, as the past row is only at row 0.
    RemoveButtonRow(Model()->rowCount() - 1, tr("MoreView recent"), recentButton_, &MsgReadView::OnRecentButtonClicked);
}

void MsgReadView::RemoveButtonRow(int row, const QString& text, MsgButton*& button, void (MsgReadView::*slot)())
{
    const QModelIndex index = Model()->index(row, 0);
    const msg_info* record = Model()->GetMessage(index);
    // Only a "more" row with this direction's text is removed, so a call when that row is absent
    // does nothing.
    if (!record || record->type != -3 || record->content != text)
        return;
    QWidget* shown = msgList_->indexWidget(index);
    // If the list shows a different widget over that row than the tracked button, the row is left
    // alone.
    if (button && shown && shown != button)
        return;
    if (button)
        disconnect(button, &QPushButton::clicked, this, slot);
    // The list lets go of its index widget; the button is deleted here, at once.
    msgList_->setIndexWidget(index, nullptr);
    Model()->RemoveRow(row);
    delete button;
    button = nullptr;
}
