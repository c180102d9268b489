#include "chat/QuickChatListWidget.h"

#include "api/UserRecords.h"
#include "app/DpiUtil.h"
#include "chat/QuickChatListItem.h"
#include "org/DepartmentItemInfo.h"
#include "org/TeamPool.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

QuickChatListWidget::QuickChatListWidget(QWidget* parent)
    : ColleagueHitList(parent)
{
    setMouseTracking(true);
    setDragEnabled(false);
    setDropIndicatorShown(false);
}

void QuickChatListWidget::AddRow(int kind, quint64 team, quint64 index, const QString& text,
                                 const DepartmentItemInfo& hit)
{
    TreeItemState state;
    state.kind = hit.kind;
    state.teamId = hit.teamId;
    state.id = hit.id;
    state.organizationId = hit.organizationId;
    auto* row = new QuickChatListItem(kind, team, index, state);
    row->setText(text);
    row->setSizeHint(QSize(0, DpiUtil::Scale(80)));
    addItem(row);
}

void QuickChatListWidget::AddDepartmentItem(quint64 team, quint64 department, const DepartmentItemInfo& hit)
{
    if (const department_info* found = TeamPool::GetDepartment(team, department))
        AddRow(2, team, department, found->name, hit);
}

void QuickChatListWidget::AddUserItem(quint64 team, quint64 user, quint64 organization, const DepartmentItemInfo& hit)
{
    if (const user_info* found = TeamPool::GetUser(team, user, organization))
        AddRow(1, team, user, found->name, hit);
}

bool QuickChatListWidget::GetHit(QListWidgetItem* item, TreeItemState& hit) const
{
    const auto* row = dynamic_cast<QuickChatListItem*>(item);
    if (!row || row->hit_.kind == 0)
        return false;
    hit = row->hit_;
    return true;
}

void QuickChatListWidget::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedItems().size() == 1)
        emit sig_ReturnPressed(selectedItems().first());
    ColleagueHitList::keyPressEvent(event);
}

void QuickChatListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    ColleagueHitList::mouseReleaseEvent(event);
    auto* row = dynamic_cast<QuickChatListItem*>(itemAt(event->pos()));
    if (!profileClickMode_ || !row || !row->IsSingleUser())
        return;
    const QRect rect = visualItemRect(row);
    if (QRect(rect.topLeft(), QSize(rect.height(), rect.height())).contains(event->pos()))
        emit sig_ProfileClicked(row->team_, row->user_, row->hit_.organizationId);
}
