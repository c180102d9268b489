/*
 * Each row of a QListWidget is painted as a white rounded rectangle with a border, inset from both
 * sides of the row, with the item's text cut to fit and centred in it, emoji drawn as pictures.
 * sizeHint makes every row as wide as the list's viewport and a fixed, scaled height. RowList lets
 * paint skip rows that have no list item.
 */
#include "chat/BottomButtonListItemDelegate.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

namespace {

// Free space beside the button, and around its text (not scaled).
const int kSideMargin = 20;
// Space between the button's edge and its text on each side, so the text area is 20 pixels
// narrower and 10 lower than the button.
const int kTextMarginX = 10;
const int kTextMarginY = 5;
const int kEmojiSize = 12;
// Height at scale 1; sizeHint scales it.
const int kRowHeight = 35;

// The list whose row the index names; null when there is none to paint.
const QListWidget* RowList(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // paint needs the list's font and the item's text, so any other widget or model gives nothing
    // to paint.
    if (!option.widget || !index.isValid() || !index.model())
        return nullptr;
    const auto* list = qobject_cast<const QListWidget*>(option.widget);
    // An index past the list's last row has no item and is refused too.
    return list && list->item(index.row()) ? list : nullptr;
}

}  // namespace

BottomButtonListItemDelegate::BottomButtonListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void BottomButtonListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QListWidget* list = RowList(option, index);
    if (!list)
        return;
    // A row 400 wide at x 0 gives a button from x 20 to 379, 360 wide.
    const QRect button = option.rect.adjusted(kSideMargin, 0, -kSideMargin, 0);
    painter->save();
    painter->fillRect(button, Qt::transparent);
    // High-quality antialiasing is part of Antialiasing in this Qt.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(KitStyle::ButtonBorder());
    painter->setBrush(KitStyle::White());
    // Corner radius of 3 pixels, not scaled.
    painter->drawRoundedRect(button, 3, 3, Qt::AbsoluteSize);
    painter->restore();

    // For a 360 by 35 button the text area is 340 by 25, and the text is cut to fit 330 pixels.
    QRect textRect = button.adjusted(kTextMarginX, kTextMarginY, -kTextMarginX, -kTextMarginY);
    const QFont font = list->font();
    const QString text = CommonUtil::ElideTextWithFont(font, list->item(index.row())->text(), Qt::ElideRight,
                                                       textRect.width() - 10);
    QSize size;
    // The measured size replaces the text area's size so that it can be centred on the button's
    // middle; for a button from x 20 to 379 the centre is at x 199.
    CommonUtil::EmojiTextSize(font, text, kEmojiSize, kEmojiSize, size);
    textRect.setSize(size);
    textRect.moveCenter(QPoint((button.left() + button.right()) / 2, (button.top() + button.bottom()) / 2));
    CommonUtil::DrawEmojiText(painter, textRect, font, KitStyle::Black(), text, kEmojiSize, kEmojiSize, size, true);
}

QSize BottomButtonListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Without a list, or for an invalid index, the size is invalid and the view falls back on its
    // own sizing.
    const auto* list = qobject_cast<const QListWidget*>(option.widget);
    if (!index.isValid() || !list || !list->viewport())
        return QSize(-1, -1);
    return QSize(list->viewport()->width(), DpiUtil::Scale(kRowHeight));
}
