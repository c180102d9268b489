/*
 * Member list that changes a row's check state only through its drawn check box, and filters rows
 * by text. A press on the box records the row. The matching release emits sig_CheckBoxClicked,
 * which the constructor connects to OnItemCheckBoxClicked, where setCheckState flips the item.
 * Rows come from MakeItem, filled from TeamPool and the user and edition settings. Picture
 * requests go through a queue of row ranges, so a request that arrives during another one is
 * handled by the loop already running.
 */
#include "feed/groupsettings/FGUserSearchRetList.h"

#include "api/UserRecords.h"
#include "app/CommonUtilStyle.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "feed/groupsettings/FGUserSearchRetListItem.h"
#include "feed/groupsettings/FGUserSearchRetListItemDelegate.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"

#include <QtGui/QMouseEvent>

namespace {

constexpr int kPictureSize = 80;

}  // namespace

FGUserSearchRetList::FGUserSearchRetList(QWidget* parent) : ScrollListWidget(parent)
{
    setItemDelegate(new FGUserSearchRetListItemDelegate(this));
    connect(this, &FGUserSearchRetList::sig_CheckBoxClicked, this, &FGUserSearchRetList::OnItemCheckBoxClicked);
    CommonUtil::SetScrollBarStyle(this);
}

FGUserSearchRetListItem* FGUserSearchRetList::ItemAt(int row) const
{
    return static_cast<FGUserSearchRetListItem*>(item(row));
}

// A linear scan from the top, so a later row of the same user is never returned.
FGUserSearchRetListItem* FGUserSearchRetList::FindItem(quint64 user) const
{
    for (int row = 0; row < count(); ++row) {
        if (ItemAt(row)->user_ == user)
            return ItemAt(row);
    }
    return nullptr;
}

FGUserSearchRetListItem* FGUserSearchRetList::MakeItem(quint64 team, quint64 user)
{
    const user_info* known = TeamPool::GetUser(team, user, 0);
    // When the unknown-user record is also null, the row keeps empty texts but still gets its ids
    // and an unchecked box.
    if (!known)
        known = TeamPool::GetUnknownUser();
    auto* item = new FGUserSearchRetListItem;
    item->team_ = team;
    item->user_ = user;
    if (known) {
        UserConfig* config = UserConfig::GetInstance();
        item->name_ = known->name;
        item->department_ = known->department.name;
        item->jobTitle_ = config && config->ShowDutyDepartmentTree() ? known->job_title : QString();
        item->position_ = config && config->ShowRankDepartmentTree() ? known->position : QString();
        // With the merge flag set, equal texts show once, as the job title; two empty texts also
        // count as equal.
        if (EditionConfig::GetInstance()->mergeEqualJobTitle_ && item->position_ == item->jobTitle_)
            item->position_.clear();
    }
    item->setCheckState(Qt::Unchecked);
    return item;
}

void FGUserSearchRetList::ApplySearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Only rows whose state changes are touched; the view lays out once afterwards.
    setUpdatesEnabled(false);
    for (int row = 0; row < count(); ++row) {
        // Example: "  kim " is trimmed to "kim" and hides every row whose four texts all lack it,
        // in any case.
        const bool hide = !ItemAt(row)->Matches(trimmed);
        if (isRowHidden(row) != hide)
            setRowHidden(row, hide);
    }
    setUpdatesEnabled(true);
}

void FGUserSearchRetList::RequestPictures(Holvikapi* api, const QModelIndex& first, const QModelIndex& last)
{
    pictureRanges_.enqueue({first.isValid() ? first.row() : -1, last.isValid() ? last.row() : count() - 1});
    // A call made while the loop below runs only queues its range, and the running loop picks it
    // up.
    if (requestingPictures_)
        return;
    requestingPictures_ = true;
    PixPool* pool = PixPool::GetInstance();
    while (!pictureRanges_.isEmpty()) {
        const QPair<int, int> range = pictureRanges_.dequeue();
        // A range with an invalid first index ends the pass; ranges still queued stay there and
        // are worked through by the next call.
        if (range.first < 0)
            break;
        // Rows past the current count are skipped, so a range reported before rows were removed
        // cannot read past the end; hidden rows ask for no picture.
        for (int row = range.first; row <= range.second && row < count(); ++row) {
            const FGUserSearchRetListItem* entry = ItemAt(row);
            if (!entry->isHidden())
                pool->RequestProfileThumb(api, entry->team_, entry->user_, kPictureSize, viewport());
        }
    }
    requestingPictures_ = false;
}

void FGUserSearchRetList::OnItemCheckBoxClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    QListWidgetItem* entry = item(index.row());
    // A partially checked row becomes checked. setCheckState makes the list emit itemChanged, and
    // the repaint shows the new box at once.
    entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    viewport()->repaint();
}

void FGUserSearchRetList::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && FGUserSearchRetListItemDelegate::CheckBoxRect(this, index).contains(event->pos())) {
        checkPressed_ = true;
        pressedRow_ = index.row();
    }
    ScrollListWidget::mousePressEvent(event);
}

void FGUserSearchRetList::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const bool onBox = index.isValid() && FGUserSearchRetListItemDelegate::CheckBoxRect(this, index).contains(event->pos());
    // True only when the release falls on the same row as the recorded press on a box.
    const bool pressed = checkPressed_ && pressedRow_ == index.row();
    // Every release ends the press: a press on one box and a release on another toggle nothing.
    checkPressed_ = false;
    pressedRow_ = -1;
    if (pressed && onBox)
        emit sig_CheckBoxClicked(index);
    if (!index.isValid())
        return;
    QStyleOption option;
    option.initFrom(this);
    option.rect = visualRect(index);
    QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // The style's indicator area is widened three pixels to the right. A release inside it stops
    // here and never reaches ScrollListWidget's handling.
    indicator.adjust(0, 0, 3, 0);
    if (!indicator.contains(event->pos()))
        ScrollListWidget::mouseReleaseEvent(event);
}

void FGUserSearchRetList::resizeEvent(QResizeEvent* event)
{
    ScrollListWidget::resizeEvent(event);
    // The relayout asks the delegate's sizeHint again, which takes the viewport width, so the rows
    // follow the new width.
    doItemsLayout();
}
