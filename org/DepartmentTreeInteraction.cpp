// How DepartmentTree reacts to the user: check boxes (mode 1), keys, the right button, tool tips,
// and drag and drop onto the favourites section and of files onto a colleague.

#include "org/DepartmentTree.h"

#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "base/Log.h"
#include "app/WaitCursor.h"
#include "org/DepartmentTreeItemDelegate.h"
#include "org/DepartmentTreeRows.h"
#include "org/LocalFiles.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <algorithm>

using namespace DepartmentTreeRows;

namespace {

// Delays in milliseconds for the tool-tip timer, the hover-expand timer and the auto-scroll
// interval; they are plain globals, so the test hook below changes them for every tree at once.
int g_toolTipMs = 500;
int g_hoverExpandMs = 1000;
int g_autoScrollMs = 100;

// Files dragged from outside are copied; any other action on a drag with URLs is not ours.
bool IsForeignAction(const QDropEvent* event)
{
    // A drag carrying URLs counts as foreign unless its action is a copy; the three drop handlers
    // return early on it without accepting, so nothing is dropped.
    return event->mimeData()->hasUrls() && event->dropAction() != Qt::CopyAction;
}

}  // namespace

// The new values take effect the next time each timer is started, since every start call reads the
// global at that moment.
void DepartmentTree::SetInteractionIntervalsForTest(int toolTipMs, int hoverExpandMs, int autoScrollMs)
{
    g_toolTipMs = toolTipMs;
    g_hoverExpandMs = hoverExpandMs;
    g_autoScrollMs = autoScrollMs;
}

// Tool-tip and hover-expand timers fire once per start, while the auto-scroll timer repeats until
// OnAutoScrollTimer stops it; without these connections the handlers below would start timers that
// do nothing.
void DepartmentTree::SetUpInteractionTimers()
{
    toolTipTimer_->setSingleShot(true);
    hoverExpandTimer_->setSingleShot(true);
    connect(toolTipTimer_, &QTimer::timeout, this, &DepartmentTree::OnToolTipTimer);
    connect(hoverExpandTimer_, &QTimer::timeout, this, &DepartmentTree::OnHoverExpandTimer);
    connect(autoScrollTimer_, &QTimer::timeout, this, &DepartmentTree::OnAutoScrollTimer);
}

void DepartmentTree::EnableDragDrop()
{
    // Both directions are switched on here; which drops are allowed is decided by the handlers
    // below, and startDrag forces every outgoing drag to a copy.
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

// ---- check boxes ----

void DepartmentTree::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // A build sets the first states itself (and carries the pre-checked users up once at its end).
    if (mode_ != 1 || !item || waitCursor_->IsStarted())
        return;
    // Propagation runs before the signal, so listeners already see the children and parents
    // updated.
    PropagateCheckState(item, 0);
    const Qt::CheckState state = item->checkState(0);
    if (state == Qt::Checked)
        emit sig_ItemChecked(item, column);
    else if (state == Qt::Unchecked)
        emit sig_ItemUnchecked(item, column);
}

void DepartmentTree::PropagateCheckState(QTreeWidgetItem* item, int column)
{
    // Only column 0 holds the check box; -1 updates the parents alone, skipping both the creation
    // of child rows and the push downward.
    if (column != 0 && column != -1)
        return;
    // Child rows are made first so the state set below reaches them too.
    if (column == 0)
        MakeChildRows(item);
    const Qt::CheckState state = item->checkState(0);
    if (item->childCount() > 0) {
        // A partial state is only derived from children, so it is neither pushed down nor carried
        // up from here.
        if (state == Qt::PartiallyChecked)
            return;
        if (column == 0) {
            // Each change runs OnItemChanged for the child, which carries it further down. The
            // children leave their parents alone meanwhile: the pass below from this row sets
            // them once, instead of once per child.
            {
                // The outer value is saved and restored because each child's setCheckState
                // re-enters through OnItemChanged and sets this field to itself for its own
                // children.
                QTreeWidgetItem* outer = settingChildrenOf_;
                settingChildrenOf_ = item;
                for (int i = 0; i < item->childCount(); ++i)
                    item->child(i)->setCheckState(0, state);
                settingChildrenOf_ = outer;
            }
        }
    }
    // While its parent is setting all children, a child skips the upward pass; the parent's own
    // pass covers them once.
    if (item->parent() && item->parent() == settingChildrenOf_)
        return;
    // Walks from this row to the root; each parent takes the row's state when every sibling
    // agrees, else PartiallyChecked. Example: two Checked children and one just turned Unchecked
    // make the parent PartiallyChecked, and that partial state is then compared one level higher.
    for (QTreeWidgetItem* row = item; QTreeWidgetItem* parent = row->parent(); row = parent) {
        const Qt::CheckState rowState = row->checkState(0);
        bool same = true;
        for (int i = 0; i < parent->childCount() && same; ++i)
            same = parent->child(i) == row || parent->child(i)->checkState(0) == rowState;
        parent->setCheckState(0, same ? rowState : Qt::PartiallyChecked);
    }
}

// ---- keys and mouse ----

void DepartmentTree::keyPressEvent(QKeyEvent* event)
{
    // Asterisk is ignored without calling the base view, so its expand-all on that key never runs
    // here.
    if (event->key() == Qt::Key_Asterisk) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        // Enter raises the signal only for a single selected row of kind 3; in every case it still
        // reaches the base view afterwards.
        if (selected.size() == 1 && KindOf(selected.first()) == 3)
            emit sig_KeyEnter();
    } else if (event->matches(QKeySequence::Copy)) {
        // Copy puts the selected names on the clipboard joined by commas, e.g. rows Ann and Bo
        // give "Ann,Bo"; an empty result leaves the clipboard unchanged, and the event is accepted
        // either way so the base view never sees it.
        QStringList names;
        const QList<QTreeWidgetItem*> selected = selectedItems();
        for (QTreeWidgetItem* item : selected)
            names.append(Row(item)->info_.name);
        const QString text = names.join(QLatin1Char(','));
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void DepartmentTree::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidget::mouseMoveEvent(event);
    // Every move restarts the single-shot timer, so a tip appears only once the pointer has rested
    // for g_toolTipMs.
    toolTipTimer_->start(g_toolTipMs);
}

void DepartmentTree::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    QTreeWidgetItem* item = itemAt(event->pos());
    // A release over empty space neither stops the tool-tip timer nor takes focus.
    if (!item)
        return;
    toolTipTimer_->stop();
    if (event->button() == Qt::RightButton)
        emit sig_RButtonClicked(event->globalPos(), item);
    setFocus(Qt::OtherFocusReason);
}

// ---- tool tips ----

QString DepartmentTree::MakeUserToolTip(const user_info& user, const QString& memo)
{
    QStringList lines;
    // Edition type 3 gets a compact layout of name with title, email and phones; every other type
    // gets labelled lines, leaving out empty values.
    const int type = EditionConfig::GetInstance()->editionType_;
    if (type == 3) {
        lines.append(QStringLiteral("%1(%2)").arg(user.name, user.GetJobTitleAndPosition()));
        if (!user.email.isEmpty())
            lines.append(user.email);
        // Both phones are joined with a slash, e.g. "123/456"; with only one present, that one
        // appears alone.
        if (!user.phone.isEmpty() && !user.mobile.isEmpty())
            lines.append(QStringLiteral("%1/%2").arg(user.phone, user.mobile));
        else if (!user.phone.isEmpty() || !user.mobile.isEmpty())
            lines.append(user.phone.isEmpty() ? user.mobile : user.phone);
        return lines.join(QLatin1Char('\n'));
    }
    lines.append(user.name);
    auto add = [&lines](const QString& label, const QString& value) {
        if (!value.isEmpty())
            lines.append(QStringLiteral("%1: %2").arg(label, value));
    };
    add(tr("Memo"), memo);
    add(tr("JobTitle"), user.job_title);
    // Type 4 only changes the label; the value is the position in every case.
    add(type == 4 ? tr("Appointment") : tr("Position"), user.position);
    if (!user.phone.isEmpty())
        lines.append(tr("DirectPhone: %0").arg(user.phone));
    if (!user.mobile.isEmpty())
        lines.append(tr("CellPhone: %0").arg(user.mobile));
    if (!user.email.isEmpty())
        lines.append(tr("Email: %0").arg(user.email));
    return lines.join(QLatin1Char('\n'));
}

void DepartmentTree::OnToolTipTimer()
{
    toolTipTimer_->stop();
    // No tips appear during a drag started from this tree.
    if (dragging_)
        return;
    // The cursor is read now rather than taken from an event, since it may have moved before the
    // timer fired; a hidden tree or a pointer outside the viewport hides any tip.
    const QPoint position = viewport()->mapFromGlobal(QCursor::pos());
    QTreeWidgetItem* item = isVisible() && viewport()->rect().contains(position) ? itemAt(position) : nullptr;
    if (!item) {
        QToolTip::hideText();
        return;
    }
    const DepartmentItemInfo& info = Row(item)->info_;
    QString text;
    if (info.kind == 3) {
        const user_info* user = TeamPool::GetUser(info.teamId, info.id, info.organizationId);
        // Without a user record the current tip is left as it is.
        if (!user)
            return;
        // The memo appears only for rows in favourites.
        text = MakeUserToolTip(*user, info.favorite ? info.memo : QString());
    } else {
        text = info.name;
        if (!info.favorite) {
            QVector<quint64> users;
            // The count is added only outside favourites and only when CollectUserIds finds
            // someone, e.g. three users under Sales give "Sales (3 people)".
            CollectUserIds(item, users);
            if (!users.isEmpty())
                text += tr(" (%0 people)").arg(users.size());
        }
        // Kind 2 rows also show their path, joined with " > ".
        if (info.kind == 2)
            text += QLatin1Char('\n') + MakeItemPath(item, QStringLiteral(" > "), true, false);
    }
    // Names, memos and department names are other people's text: never markup.
    CommonUtil::ShowToolTip(QCursor::pos(), text);
}

// ---- dragging out ----

void DepartmentTree::GetDraggedUsers(QVector<quint64>& users) const
{
    // During a drag the rows captured when it began are used, since the selection can change
    // meanwhile; otherwise the current selection.
    const QList<QTreeWidgetItem*> rows = dragging_ ? draggedItems_ : selectedItems();
    for (QTreeWidgetItem* row : rows) {
        const DepartmentItemInfo& info = Row(row)->info_;
        if (info.kind == 3) {
            // Rows listed directly are added once each; group rows hand the same vector to
            // CollectUserIds.
            if (!users.contains(info.id))
                users.append(info.id);
        } else if (info.kind == 1 || info.kind == 2) {
            CollectUserIds(row, users);
        }
    }
}

bool DepartmentTree::GetDraggedTeam(quint64& team) const
{
    const QList<QTreeWidgetItem*> rows = dragging_ ? draggedItems_ : selectedItems();
    if (rows.isEmpty())
        return false;
    // Only the first row's team is reported, whatever the other rows hold.
    team = Row(rows.first())->info_.teamId;
    return true;
}

bool DepartmentTree::BeginDrag()
{
    // While favourites are loading, no drag starts at all.
    if (favoritesState_ == kFavoritesLoading) {
        WriteLog(2, "DepartmentTree::startDrag", "action skip!! favorites status is loading");
        return false;
    }
    // From none this is refused (and logged); the drag to a chat window still goes on.
    SetFavoritesState(kFavoritesEditing, QStringLiteral("DepartmentTree::startDrag"));
    dragging_ = true;
    draggedItems_ = selectedItems();
    // Whether the drag comes from favourites is judged by the first dragged row only.
    dragFromFavorites_ = !draggedItems_.isEmpty() && IsFavorite(draggedItems_.first());
    QList<QTreeWidgetItem*> groups;
    // A kind 1 or 2 row counts as a group only when none of its ancestors is dragged too, so a
    // department and its sub-department count once.
    for (QTreeWidgetItem* row : qAsConst(draggedItems_)) {
        const int kind = KindOf(row);
        bool below = false;
        for (QTreeWidgetItem* current = row->parent(); current && !below; current = current->parent())
            below = draggedItems_.contains(current);
        if ((kind == 1 || kind == 2) && !below)
            groups.append(row);
    }
    dragHasGroups_ = !groups.isEmpty();
    dragHasUsers_ = false;
    // A kind 3 row counts only when it lies under no counted group; with both flags
    // GetDropPosition decides which positions are valid.
    for (QTreeWidgetItem* row : qAsConst(draggedItems_)) {
        if (KindOf(row) != 3)
            continue;
        bool below = false;
        for (QTreeWidgetItem* group : qAsConst(groups))
            below = below || IsAncestorOrSelf(group, row);
        dragHasUsers_ = dragHasUsers_ || !below;
    }
    return true;
}

void DepartmentTree::EndDrag()
{
    // Every drag field is reset, so later drags from outside are handled as foreign to this tree.
    dragging_ = false;
    dragFromFavorites_ = false;
    dragHasUsers_ = false;
    dragHasGroups_ = false;
    draggedItems_.clear();
    hoverExpandTimer_->stop();
    hoverItem_ = nullptr;
    // The editing state is ended only if BeginDrag actually reached it.
    if (favoritesState_ == kFavoritesEditing)
        emit sig_FavoritesEditEnded(false);
    // A rebuild parked during the drag runs now.
    pendingRebuildTimer_->start();
}

void DepartmentTree::startDrag(Qt::DropActions)
{
    if (!BeginDrag())
        return;
    // The drag runs its own event loop, during which this tree may be destroyed. Rows leave only
    // by copy: after a move accepted elsewhere (a chat window) the view would delete them, and its
    // own moves are the favourites operations.
    QPointer<DepartmentTree> self(this);
    // This call blocks in the drag's own event loop until the drop or cancel.
    QTreeWidget::startDrag(Qt::CopyAction);
    // If the tree was destroyed meanwhile, cleanup is skipped because its members are gone.
    if (self)
        EndDrag();
}

// ---- dropping in ----

void DepartmentTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (IsForeignAction(event))
        return;
    // Own drags are accepted, and drags with URLs only when the edition's dragAndDrop_ flag is
    // set; anything else stays unaccepted, so no move or drop events follow.
    if (!dragging_ && !(event->mimeData()->hasUrls() && EditionConfig::GetInstance()->dragAndDrop_))
        return;
    event->setDropAction(event->proposedAction());
    event->accept();
}

bool DepartmentTree::AllowsDrop(QDragMoveEvent* event, QTreeWidgetItem* target)
{
    if (dragging_) {
        // Own drags may land only on favourites rows, and only while favourites are in a state
        // other than none.
        if (favoritesState_ == kFavoritesNone || !IsFavorite(target))
            return false;
        if (dragFromFavorites_) {
            // A favourites row may not be dropped onto itself or its own descendant.
            for (QTreeWidgetItem* row : draggedItems_) {
                if (IsFavorite(row) && IsAncestorOrSelf(row, target))
                    return false;
            }
        }
        // Zero from GetDropPosition means no valid position at that point of the row.
        return GetDropPosition(this, dragHasUsers_, dragHasGroups_, target, event->pos()) != 0;
    }
    const DepartmentItemInfo& info = Row(target)->info_;
    // Files may go to kind 3 rows other than the current user, or to kind 2 rows.
    if (info.kind == 3)
        return info.id != OrgSession::GetInstance()->GetMyUserIndex();
    return info.kind == 2;
}

void DepartmentTree::dragMoveEvent(QDragMoveEvent* event)
{
    if (IsForeignAction(event))
        return;
    QTreeWidgetItem* target = itemAt(event->pos());
    if (!target)
        return;
    // Auto-scroll starts once and keeps ticking until OnAutoScrollTimer finds no neighbour row at
    // an edge.
    if (!autoScrollTimer_->isActive() && hasAutoScroll())
        autoScrollTimer_->start(g_autoScrollMs);
    // The hover-expand timer restarts only when the pointer reaches a different row, so resting on
    // one row expands it.
    if (target != hoverItem_) {
        hoverItem_ = target;
        hoverExpandTimer_->start(g_hoverExpandMs);
    }
    const bool allowed = AllowsDrop(event, target);
    if (dragging_)
        viewport()->update();
    if (!allowed) {
        // A refused spot is still accepted with IgnoreAction, so move events keep coming while
        // this position rejects the drop.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        return;
    }
    event->acceptProposedAction();
    // For files, the row under the pointer becomes current.
    if (!dragging_ && event->mimeData()->hasUrls())
        setCurrentItem(target);
}

void DepartmentTree::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* target = itemAt(event->pos());
    if (IsForeignAction(event) || !target)
        return;
    if (dragging_) {
        // Expanded rows are recorded first because AddToFavorites changes the rows, and they are
        // re-expanded after.
        SaveExpandedItems();
        if (UserFavoritesOn() && favoritesState_ != kFavoritesNone && !draggedItems_.isEmpty()) {
            const QList<QTreeWidgetItem*> rows = draggedItems_;
            AddToFavorites(rows, target, dragFromFavorites_, event->pos());
            emit sig_FavoritesEditEnded(false);
            ReExpandSavedItems();
        }
        // Not accepted: the view must not move rows of its own.
        return;
    }
    const DepartmentItemInfo& info = Row(target)->info_;
    // Files are delivered only to kind 3 rows other than the current user, although AllowsDrop
    // also admits kind 2 rows.
    if (info.kind != 3 || info.id == OrgSession::GetInstance()->GetMyUserIndex())
        return;
    if (event->mimeData()->hasUrls()) {
        // Only URLs that LocalFiles reports as existing files are kept, sorted; the drop is
        // accepted even when none remain.
        QList<QUrl> urls = LocalFiles::ExistingFiles(event->mimeData()->urls());
        std::sort(urls.begin(), urls.end());
        if (!urls.isEmpty())
            emit sig_DropFile(urls);
    }
    event->acceptProposedAction();
}

void DepartmentTree::OnHoverExpandTimer()
{
    const QPoint position = viewport()->mapFromGlobal(QCursor::pos());
    // The row expands only if the pointer is still over it when the timer fires.
    if (hoverItem_ && itemAt(position) == hoverItem_)
        hoverItem_->setExpanded(true);
    hoverItem_ = nullptr;
}

void DepartmentTree::OnAutoScrollTimer()
{
    // Each tick scrolls one row toward the edge touched by a neighbour of the row under the
    // pointer; the row below is checked first.
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(QCursor::pos()));
    QTreeWidgetItem* below = item ? itemBelow(item) : nullptr;
    QTreeWidgetItem* above = item ? itemAbove(item) : nullptr;
    if (below && visualItemRect(below).bottom() + 1 >= height()) {
        scrollToItem(below);
        return;
    }
    if (above && visualItemRect(above).top() <= y()) {
        scrollToItem(above);
        return;
    }
    // Scrolling stops once neither neighbour touches an edge or the pointer is off the rows.
    autoScrollTimer_->stop();
}

void DepartmentTree::SaveExpandedItems()
{
    expandedItems_.clear();
    // The iterator visits every row, including those inside collapsed parents.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->isExpanded())
            expandedItems_.append(*it);
    }
}

void DepartmentTree::ReExpandSavedItems()
{
    // The saved pointers are used as they stand, so they must still be rows of this tree when this
    // runs; the list is emptied afterwards.
    for (QTreeWidgetItem* item : qAsConst(expandedItems_))
        item->setExpanded(true);
    expandedItems_.clear();
}
