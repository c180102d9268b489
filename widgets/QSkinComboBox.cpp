/*
 * Paints a combo box by hand. It draws a flat fill, in the selected-row colour while the box is
 * hovered and enabled, then an optional frame, the current text, and an arrow picture at the
 * right. The constructor installs a row delegate whose parent is this combo box, so the popup rows
 * draw this box's item texts. SetBorderHidden only stores a flag that the next paint reads.
 */
#include "widgets/QSkinComboBox.h"

#include "app/CommonUtilStyle.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinComboComboItemDelegate.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

QSkinComboBox::QSkinComboBox(QWidget* parent)
    : QComboBox(parent)
    , arrow_(QStringLiteral(":/Holvik/image/icon_dropbox.png"))
{
    setItemDelegate(new QSkinComboComboItemDelegate(this));
    CommonUtil::SetScrollBarStyle(this);
    // Hover changes repaint, so that the light-blue fill follows the mouse.
    setAttribute(Qt::WA_Hover);
}

void QSkinComboBox::SetBorderHidden(bool hidden)
{
    borderHidden_ = hidden;
}

void QSkinComboBox::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QRect r = rect();
    QStyleOption option;
    option.initFrom(this);
    const bool hovered = isEnabled() && (option.state & QStyle::State_MouseOver);
    painter.fillRect(r, hovered ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_BG);
    if (!borderHidden_) {
        painter.setPen(KitStyle::ComboFrame());
        // The corner is pulled in by one pixel so the outline stays within the widget. For a
        // 100x24 widget the rectangle runs from (0,0) to (98,22).
        painter.drawRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)));
    }
    painter.setPen(isEnabled() ? KitStyle::Black() : KitStyle::CoolGrey160());
    // The right inset of 20 keeps the text clear of the arrow.
    painter.drawText(r.adjusted(7, 5, -20, -5), Qt::AlignLeft | Qt::AlignVCenter, currentText());
    // The arrow's right edge sits 5 pixels in. With right 99 and a 9-pixel arrow, left = 99 - 5 -
    // 9 + 1 = 86, so the arrow covers 86..94.
    const int arrowLeft = r.right() - 5 - arrow_.width() + 1;
    // Centres the arrow vertically. With top 0, bottom 23 and a 5-pixel arrow: 23/2 - 4/2 = 11 - 2
    // = 9, so it covers 9..13.
    const int arrowTop = (r.top() + r.bottom()) / 2 - (arrow_.height() - 1) / 2;
    painter.drawPixmap(arrowLeft, arrowTop, arrow_);
}
