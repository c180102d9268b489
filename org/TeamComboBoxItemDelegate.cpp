/*
 * Paints and sizes the entries of an open TeamComboBox. It reads the showTeamName_ flag from its
 * parent box and leaves the text itself to TeamComboBox::PaintEntryText.
 */
#include "org/TeamComboBoxItemDelegate.h"

#include "api/FeedGroupRecords.h"
#include "app/DpiUtil.h"
#include "org/TeamComboBox.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>

namespace {

bool IsValid(const QModelIndex& index)
{
    return index.isValid() && index.model();
}

}  // namespace

TeamComboBoxItemDelegate::TeamComboBoxItemDelegate(TeamComboBox* parent)
    : QStyledItemDelegate(parent)
{
}

TeamComboBox* TeamComboBoxItemDelegate::Selector() const
{
    // Null when the parent is not a TeamComboBox; paint then draws nothing and sizeHint answers an
    // invalid size.
    return qobject_cast<TeamComboBox*>(parent());
}

void TeamComboBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    TeamComboBox* selector = Selector();
    if (!IsValid(index) || !option.widget || !selector)
        return;
    const QVariant data = index.data(Qt::UserRole);
    if (!data.isValid())
        return;
    // Selected entries get the selected-row colour. The same 7 and 10 pixel padding as the closed
    // box keeps list and box texts aligned.
    painter->fillRect(option.rect,
                      option.state & QStyle::State_Selected ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_BG);
    TeamComboBox::PaintEntryText(painter, option.rect.adjusted(7, 0, -10, 0), data.value<feedgroups_info>(),
                                 index.data(Qt::DisplayRole).toString(), selector->showTeamName_, true);
}

QSize TeamComboBoxItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TeamComboBox* selector = Selector();
    // Without the box's list view there is no width to match, so the invalid size (-1, -1) is
    // returned.
    if (!IsValid(index) || !option.widget || !selector || !selector->view())
        return QSize(-1, -1);
    return QSize(selector->view()->viewport()->width(), DpiUtil::Scale(25));
}
