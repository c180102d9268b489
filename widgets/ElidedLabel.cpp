/*
 * Paints the label's text elided at the left to the contents width. It keeps a tool tip holding
 * the whole text only while part of that text is hidden, and refreshes it on resize, font change
 * or a new text.
 */
#include "widgets/ElidedLabel.h"

#include "app/CommonUtilWindow.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideLeft, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A width of 0 lets layouts shrink the label to nothing.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    // setText brings no resize or font change, so a new text is noticed here, on the next paint.
    if (lastText_ != text())
        UpdateToolTip();
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    UpdateToolTip();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateToolTip();
}

void ElidedLabel::UpdateToolTip()
{
    lastText_ = text();
    // The whole text, as plain text like the label's own.
    CommonUtil::SetPlainToolTip(this, ShownText() == lastText_ ? QString() : lastText_);
}
