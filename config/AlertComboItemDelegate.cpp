/*
 * Paints the entries of an alert drop-down's popup and sizes them to the popup's width; it reads
 * the texts from the QComboBox that is its parent rather than from the index's data.
 */
#include "config/AlertComboItemDelegate.h"

#include "app/DpiUtil.h"
#include "config/ConfigStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>

AlertComboItemDelegate::AlertComboItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void AlertComboItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // When the parent is not a QComboBox nothing is painted and sizeHint returns (-1, -1).
    const auto* combo = qobject_cast<const QComboBox*>(parent());
    if (!index.isValid() || !option.widget || !combo)
        return;
    painter->fillRect(option.rect, (option.state & QStyle::State_Selected) ? ConfigStyle::ComboHoverColor()
                                                                            : ConfigStyle::PageColor());
    painter->setPen(ConfigStyle::ComboTextColor());
    // The text is the combo's item text for the row, inset 6 pixels on each side.
    painter->drawText(option.rect.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      combo->itemText(index.row()));
}

QSize AlertComboItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* combo = qobject_cast<const QComboBox*>(parent());
    if (!index.isValid() || !option.widget || !combo || !combo->view())
        return QSize(-1, -1);
    // Entries are as wide as the popup view's viewport and Scale(30) high.
    return QSize(combo->view()->viewport()->width(), DpiUtil::Scale(30));
}
