/*
 * Paints a tab button and then, when the count is positive, a count badge over it. The badge sits
 * at the base button's frame target, moved by the offset and by a shift that depends on the digit
 * count. The setters do not repaint, so a new count or offset shows at the next paint.
 */
#include "widgets/TabCountButton.h"

#include "app/CommonUtilPaint.h"

#include <QtGui/QPainter>

TabCountButton::TabCountButton(QWidget* parent)
    : QSkinTabButton(parent)
{
}

void TabCountButton::SetCount(int count)
{
    count_ = count;
}

void TabCountButton::SetCountOffset(const QPoint& offset)
{
    countOffset_ = offset;
}

void TabCountButton::paintEvent(QPaintEvent* event)
{
    QSkinTabButton::paintEvent(event);
    if (count_ <= 0)
        return;
    const QRect target = FrameTarget();
    // Wider numbers start further left so that the badge stays on the picture's corner.
    const int shift = count_ < 10 ? 12 : (count_ < 100 ? 9 : 3);
    const QPoint position(target.left() + countOffset_.x() + shift, target.top() + countOffset_.y());
    QPainter painter(this);
    CommonUtil::DrawCountBadge(&painter, 7, position, count_, 9);
}
