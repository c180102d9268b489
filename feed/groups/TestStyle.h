#pragma once

#include <QtWidgets/QProxyStyle>

// The favourite ordering list's style: the drop marker is a 2-pixel brand-blue rectangle around
// the row a drop lands on, or a line of that pen between rows; everything else is the wrapped
// style's.
class TestStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit TestStyle(QStyle* style = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
