/*
 * Draws a radio button as a flat tab and measures its caption for the code that sizes it. The
 * constructor sets the widget font, but painting and CaptionWidth both use CaptionFont, so the
 * measured width matches the painted text.
 */
#include "feed/groupsettings/FGConfigTabButton.h"

#include "app/FontHelper.h"
#include "feed/groupsettings/FGConfigStyle.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

FGConfigTabButton::FGConfigTabButton(QWidget* parent) : QRadioButton(parent)
{
    setFont(FontHelper(this).SetPointSize(FGConfigStyle::kTabPointSize, true).SetBold(true).Font());
}

QFont FGConfigTabButton::CaptionFont() const
{
    // The button's own font, as the painter starts with it.
    return FontHelper(const_cast<FGConfigTabButton*>(this))
        .SetPointSize(FGConfigStyle::kTabCaptionPointSize, true)
        .SetBold(true)
        .Font();
}

int FGConfigTabButton::CaptionWidth() const
{
    return QFontMetrics(CaptionFont()).horizontalAdvance(text());
}

// The pointing-hand cursor is set on entry and reset to the arrow on leaving, so it shows only
// while the pointer is over the tab.
void FGConfigTabButton::enterEvent(QEvent* event)
{
    setCursor(Qt::PointingHandCursor);
    QRadioButton::enterEvent(event);
}

void FGConfigTabButton::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QRadioButton::leaveEvent(event);
}

// The whole rectangle counts as the hit area, not only the indicator and label.
bool FGConfigTabButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void FGConfigTabButton::paintEvent(QPaintEvent*)
{
    using namespace FGConfigStyle;
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, TabBackground());
    painter.setPen(QPen(TabLine(), 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.setFont(CaptionFont());
    painter.setPen(isChecked() ? TabChecked() : TabText());
    painter.drawText(area, Qt::AlignCenter, text());
    // The checked tab's kTabUnderline-wide line is drawn over the 1-pixel grey line on the same
    // bottom edge.
    if (isChecked()) {
        painter.setPen(QPen(QBrush(TabChecked()), kTabUnderline, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
    }
}
