/*
 * Paints combo-box drop-down rows as flat fills with black text taken from the parent combo box.
 * It sizes every row to the list viewport's width and a scaled fixed height. Both methods cast the
 * parent to QComboBox. If that cast fails, or the index or style widget is missing, paint draws
 * nothing and sizeHint returns (-1, -1).
 */
#include "widgets/QSkinComboItemDelegate.h"

#include "app/DpiUtil.h"
#include "widgets/KitStyle.h"

#include <QtCore/QModelIndex>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyle>

QSkinComboItemDelegate::QSkinComboItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// Lets subclasses choose how far the text sits from the row's left edge. The right inset stays 6.
QSkinComboItemDelegate::QSkinComboItemDelegate(QObject* parent, int textLeftInset)
    : QStyledItemDelegate(parent)
    , textLeftInset_(textLeftInset)
{
}

void QSkinComboItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The parent object, not the option's widget, supplies the texts. That widget is the popup
    // view, not the combo box.
    const auto* combo = qobject_cast<const QComboBox*>(parent());
    if (!index.isValid() || !option.widget || !combo)
        return;
    const bool selected = option.state & QStyle::State_Selected;
    // The fill comes before save because fillRect leaves the painter's pen and brush as they were.
    painter->fillRect(option.rect, selected ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_BG);
    painter->save();
    painter->setPen(KitStyle::Black());
    // The combo box's own item text, whatever the model's display data says.
    painter->drawText(option.rect.adjusted(textLeftInset_, 0, -6, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, combo->itemText(index.row()));
    painter->restore();
}

QSize QSkinComboItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const auto* combo = qobject_cast<const QComboBox*>(parent());
    if (!index.isValid() || !option.widget || !combo || !combo->view())
        return QSize(-1, -1);
    // The width follows the viewport, so a row spans the visible list however short its text is.
    return QSize(combo->view()->viewport()->width(), DpiUtil::Scale(22));
}
