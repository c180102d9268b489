/*
 * Fills a search-hit list with colleague, department and conversation rows, built from TeamPool
 * records or a room record, each 80 scaled pixels high and painted by QuickChatListItemDelegate.
 * Rows added for the colleague page carry a TreeItemState tag made from the tree hit, and GetHit
 * reads that tag back. Mouse moves and clicks test the delegate's picture square on one-person
 * rows: a move sets a hand cursor and a click emits sig_ProfileClicked, both only while profile
 * clicks are on. RequestVisiblePictures walks queued row ranges and asks ProfilePictureSource for
 * thumbnails, and a model reset empties that queue.
 */
#include "chat/QuickChatListWidget.h"

#include "api/MessageRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "chat/QuickChatListItem.h"
#include "chat/QuickChatListItemDelegate.h"
#include "org/DepartmentItemInfo.h"
#include "org/ProfilePictureSource.h"
#include "org/TeamPool.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

namespace {

// Packs the tree hit's kind, team, id and organization into a TreeItemState QVariant, which GetHit
// later unpacks; a kind of 0 there counts as no hit.
QVariant TagOf(const DepartmentItemInfo& hit)
{
    TreeItemState state;
    state.kind = hit.kind;
    state.teamId = hit.teamId;
    state.id = hit.id;
    state.organizationId = hit.organizationId;
    return QVariant::fromValue(state);
}

}  // namespace

QuickChatListWidget::QuickChatListWidget(QWidget* parent)
    : ColleagueHitList(parent)
{
    // The delegate is parented to this list, so it is deleted with it; OnSinglePicture finds it
    // again through itemDelegate().
    setItemDelegate(new QuickChatListItemDelegate(this));
    // Mouse tracking delivers moves without a pressed button, which mouseMoveEvent needs to switch
    // the cursor over pictures.
    setMouseTracking(true);
    setDragEnabled(false);
    setDropIndicatorShown(false);
    CommonUtil::SetScrollBarStyle(this);
    connect(this, &QListWidget::itemClicked, this, &QuickChatListWidget::OnItemClicked);
    // clear() resets the model, so refilling the list drops the queued picture ranges, whose row
    // numbers would otherwise point at the new rows.
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { pictureRows_.clear(); });
}

QuickChatListWidget::~QuickChatListWidget()
{
    // ~QListWidget resets the model after pictureRows_ is gone: the lambda must not hear it.
    disconnect(model(), nullptr, this, nullptr);
}

void QuickChatListWidget::AddUserItem(quint64 team, quint64 user, quint64 organization, const QVariant& tag)
{
    const user_info* found = TeamPool::GetUser(team, user, organization);
    if (!found)
        return;
    auto* row = new QuickChatListItem;
    row->SetUser(*found, tag);
    // A width of 0 leaves the width to the view; only the height of 80 is set, scaled for the
    // screen.
    row->setSizeHint(QSize(0, DpiUtil::Scale(80)));
    addItem(row);
}

void QuickChatListWidget::AddDepartmentItem(quint64 team, quint64 department, const QVariant& tag)
{
    const department_info* found = TeamPool::GetDepartment(team, department);
    if (!found)
        return;
    auto* row = new QuickChatListItem;
    row->SetDepartment(*found, tag);
    row->setSizeHint(QSize(0, DpiUtil::Scale(80)));
    addItem(row);
}

void QuickChatListWidget::AddRoomItem(const room_info& room)
{
    auto* row = new QuickChatListItem;
    row->SetRoom(room);
    row->setSizeHint(QSize(0, DpiUtil::Scale(80)));
    addItem(row);
}

void QuickChatListWidget::AddDepartmentItem(quint64 team, quint64 department, const DepartmentItemInfo& hit)
{
    AddDepartmentItem(team, department, TagOf(hit));
}

void QuickChatListWidget::AddUserItem(quint64 team, quint64 user, quint64 organization, const DepartmentItemInfo& hit)
{
    AddUserItem(team, user, organization, TagOf(hit));
}

bool QuickChatListWidget::GetHit(QListWidgetItem* item, TreeItemState& hit) const
{
    // Only QuickChatListItem rows are read. Other items, tags that are not a TreeItemState, and
    // states of kind 0 all give false and leave `hit` untouched.
    const auto* row = dynamic_cast<QuickChatListItem*>(item);
    if (!row || !row->tag.canConvert<TreeItemState>())
        return false;
    const TreeItemState state = row->tag.value<TreeItemState>();
    if (state.kind == 0)
        return false;
    hit = state;
    return true;
}

bool QuickChatListWidget::OnSinglePicture(QListWidgetItem* item, const QPoint& pos) const
{
    const auto* row = dynamic_cast<QuickChatListItem*>(item);
    const auto* delegate = qobject_cast<QuickChatListItemDelegate*>(itemDelegate());
    // Only rows that stand for one person have a clickable picture; a delegate of another type
    // also gives false.
    if (!row || !delegate || !row->IsSingleUser())
        return false;
    const QModelIndex index = indexFromItem(item);
    return index.isValid() && delegate->IconRect(index).contains(pos);
}

void QuickChatListWidget::OnItemClicked(QListWidgetItem* item)
{
    // itemClicked carries no point, so the click position is taken from the cursor and mapped into
    // the viewport.
    if (!profileClickEnabled_ || !OnSinglePicture(item, viewport()->mapFromGlobal(QCursor::pos())))
        return;
    // OnSinglePicture has already found a one-person QuickChatListItem here.
    const auto* row = static_cast<QuickChatListItem*>(item);
    // Kind 1 is a colleague row. Otherwise the one-person row is a conversation, and its first
    // member is reported with organization 0.
    if (row->kind == 1)
        emit sig_ProfileClicked(row->user.team, row->user.index, row->user.organization_index);
    else
        emit sig_ProfileClicked(row->room.team, row->room.users.first(), 0);
}

void QuickChatListWidget::mouseMoveEvent(QMouseEvent* event)
{
    ColleagueHitList::mouseMoveEvent(event);
    if (!profileClickEnabled_)
        return;
    const bool hand = OnSinglePicture(itemAt(event->pos()), event->pos());
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void QuickChatListWidget::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter with exactly one selected row emits sig_ReturnPressed. The key then goes
    // straight to QAbstractItemView's handler, past any ColleagueHitList handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedItems().size() == 1)
        emit sig_ReturnPressed(selectedItems().first());
    QAbstractItemView::keyPressEvent(event);
}

void QuickChatListWidget::resizeEvent(QResizeEvent* event)
{
    ColleagueHitList::resizeEvent(event);
    // Rows are laid out again after every resize, so their widths follow the new viewport.
    doItemsLayout();
}

void QuickChatListWidget::RequestVisiblePictures(const QModelIndex& first, const QModelIndex& last, Holvikapi* api)
{
    // Invalid indexes become -1: a start of -1 ends the walk, and an end of -1 means the last row.
    pictureRows_.append(qMakePair(first.isValid() ? first.row() : -1, last.isValid() ? last.row() : -1));
    // A call made while the walk runs only queues its range, and the running loop takes it up.
    if (picturesBusy_)
        return;
    picturesBusy_ = true;
    ProfilePictureSource* pictures = ProfilePictureSource::Get();
    while (!pictureRows_.isEmpty()) {
        const QPair<int, int> range = pictureRows_.takeFirst();
        // An out-of-range start ends the whole walk. Ranges still queued stay for the next call
        // unless a reset clears them.
        if (range.first < 0 || range.first >= count())
            break;
        // Example: with 10 rows, the ranges (3, -1) and (3, 25) both walk rows 3 to 9.
        const int end = range.second < 0 || range.second >= count() ? count() - 1 : range.second;
        bool stopped = false;
        for (int row = range.first; row <= end && !stopped; ++row) {
            const auto* item = dynamic_cast<QuickChatListItem*>(this->item(row));
            // The first row that is missing, hidden or not one person stops this range and the
            // whole walk; later queued ranges wait.
            stopped = !item || item->isHidden() || !item->IsSingleUser();
            // Without a picture source the rows are still walked, but nothing is asked for.
            if (stopped || !pictures)
                continue;
            if (item->kind == 1)
                pictures->RequestProfileThumb(api, item->user.team, item->user.index, 80, viewport());
            else
                pictures->RequestProfileThumb(api, item->room.team, item->room.users.first(), 80, viewport());
        }
        if (stopped)
            break;
    }
    picturesBusy_ = false;
}
