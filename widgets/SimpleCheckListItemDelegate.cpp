/*
 * Lays out and paints the rows of a SimpleCheckListWidget, which also asks it through
 * CheckMarkRect where a click toggles a row. Row heights come from ShapeOf and the box inside each
 * row from Box. Paint and CheckMarkRect use the same box, so the drawn mark and the clickable area
 * match. Rows whose item is not a SimpleCheckListWidgetItem are skipped.
 */
#include "widgets/SimpleCheckListItemDelegate.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "widgets/KitStyle.h"
#include "widgets/SimpleCheckListWidget.h"
#include "widgets/SimpleCheckListWidgetItem.h"

#include <QtCore/QModelIndex>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

namespace {

// The height of a row and how far its box lies inside it above and below (not scaled).
struct RowShape
{
    int height;
    int top;
    int bottom;
};

// With a single row, row 0 is also the last; the first case wins, giving 55 with margins 10 and 5.
RowShape ShapeOf(int row, int count)
{
    if (row == 0)
        return {55, 10, 5};
    if (row == count - 1)
        return {50, 0, 10};
    return {45, 0, 5};
}

QRect Box(const QRect& rowRect, int row, int count)
{
    const RowShape shape = ShapeOf(row, count);
    // Example: a middle row spanning y 100 to 144 gets a box from 100 to 139, 10 pixels in from
    // each side, leaving 5 pixels before the next row.
    return rowRect.adjusted(10, shape.top, -10, -shape.bottom);
}

QFont ListFont(QObject* parent)
{
    auto* widget = qobject_cast<QWidget*>(parent);
    // A parent that is not a widget leaves the default font.
    return widget ? FontHelper(widget).SetPointSize(9, true).Font() : QFont();
}

const SimpleCheckListWidgetItem* RowItem(const SimpleCheckListWidget* list,
                                         const QModelIndex& index)
{
    if (!list || !index.isValid())
        return nullptr;
    return dynamic_cast<const SimpleCheckListWidgetItem*>(list->item(index.row()));
}

}  // namespace

SimpleCheckListItemDelegate::SimpleCheckListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , font_(ListFont(parent))
    , uncheckedPixmap_(KitStyle::LoadFrame(KitStyle::kCheckBox, 0))
    , checkedPixmap_(KitStyle::LoadFrame(KitStyle::kCheckBox, 1))
{
}

QRect SimpleCheckListItemDelegate::CheckMarkRect(const QModelIndex& index) const
{
    const auto* list = qobject_cast<const SimpleCheckListWidget*>(parent());
    const SimpleCheckListWidgetItem* item = RowItem(list, index);
    if (!item)
        return QRect();
    const QRect box = Box(list->visualItemRect(item), index.row(), list->count());
    QStyleOptionViewItem option = list->viewOptions();
    option.rect = box;
    option.index = index;
    // The style gives the indicator's size and vertical place within the box; only its left edge
    // is then set, 15 scaled pixels inside the box.
    QRect mark = list->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, list);
    mark.moveLeft(box.left() + DpiUtil::Scale(15));
    return mark;
}

QSize SimpleCheckListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const auto* list = qobject_cast<const SimpleCheckListWidget*>(option.widget);
    // (-1, -1) is returned when the row cannot be measured for such a list.
    if (!list || !index.isValid() || !option.rect.isValid())
        return QSize(-1, -1);
    // Rows span the viewport's full width.
    return QSize(list->viewport()->width(),
                 DpiUtil::Scale(ShapeOf(index.row(), list->count()).height));
}

void SimpleCheckListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const auto* list = qobject_cast<const SimpleCheckListWidget*>(option.widget);
    const SimpleCheckListWidgetItem* item = RowItem(list, index);
    if (!item || !option.rect.isValid())
        return;
    const QRect box = Box(option.rect, index.row(), list->count());
    // A hovered box gets the wash fill; otherwise a default-constructed QColor is passed.
    const bool hovered = option.state & QStyle::State_MouseOver;
    CommonUtil::DrawRoundedRect(painter, KitStyle::Grey200(), 1, 2, box,
                                hovered ? KitStyle::CheckHoverWash() : QColor());
    const QRect mark = CheckMarkRect(index);
    painter->drawPixmap(mark,
                        item->checkState() == Qt::Checked ? checkedPixmap_ : uncheckedPixmap_);
    QRect textRect = box;
    // The text starts 10 scaled pixels right of the mark and keeps the box's height for vertical
    // centring.
    textRect.setLeft(mark.right() + DpiUtil::Scale(10));
    CommonUtil::DrawTextWithFont(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, item->text_,
                                 font_, KitStyle::Black(), true);
}

bool SimpleCheckListItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                              const QStyleOptionViewItem& option,
                                              const QModelIndex& index)
{
    Q_UNUSED(event);
    Q_UNUSED(model);
    Q_UNUSED(option);
    Q_UNUSED(index);
    return false;
}
