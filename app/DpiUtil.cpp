/*
 * Keeps one process-wide scale factor and applies it to numbers and to widget sizes, margins and
 * spacing. Initialize derives the factor from the primary screen's logical DPI, and ApplyTextScale
 * multiplies it by the user's text size. On a touch screen, scroll areas also get kinetic
 * scrolling. Initialize resets the factor, so a text scale applied before it is lost. The test
 * setters replace the DPI source, the touch flag and the factor.
 */
#include "app/DpiUtil.h"

#include "app/CommonUtilSystem.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLayout>
#include <QtWidgets/QScroller>
#include <QtWidgets/QWidget>

namespace {

constexpr int kWidgetSizeMax = 16777215;  // QWIDGETSIZE_MAX: no limit

float g_factor = 1.0f;
bool g_touchScreen = false;
std::function<qreal()> g_dpiSource;

// The feed-group ordering list takes the touch gesture instead of the mouse gesture.
bool IsFeedGroupOrderingList(const QWidget* widget)
{
    return widget->inherits("FeedGroupOrderingList");
}

}  // namespace

namespace DpiUtil {

void Initialize()
{
    qreal dpi = 0;
    if (g_dpiSource) {
        dpi = g_dpiSource();
    } else if (QGuiApplication::instance()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInchX();
    }
    if (dpi > 0)
        g_factor = float(dpi / 96.0);
    g_touchScreen = CommonUtil::HasTouchScreen();
}

void ApplyTextScale(int percent)
{
    // Multiplies the current factor, so calls compound: 125 on a factor of 1.5 gives 1.875.
    g_factor = float(percent) / 100.0f * g_factor;
}

float ScaleFactor()
{
    return g_factor;
}

int Scale(int value)
{
    if (g_factor == 1.0f)
        return value;
    // Truncates toward zero: Scale(25) at 1.5 is 37.
    return int(float(value) * g_factor);
}

void ScaleWidget(QWidget* widget)
{
    if (!widget)
        return;
    // Only a factor above 1 changes sizes, and each call scales the widget's current values again.
    if (g_factor > 1.0f) {
        const int maxWidth = Scale(widget->maximumWidth());
        // An unlimited maximum scales past the limit and is left alone, as is a minimum of 0.
        if (maxWidth < kWidgetSizeMax)
            widget->setMaximumWidth(maxWidth);
        const int maxHeight = Scale(widget->maximumHeight());
        if (maxHeight < kWidgetSizeMax)
            widget->setMaximumHeight(maxHeight);
        const int minWidth = Scale(widget->minimumWidth());
        if (minWidth > 0)
            widget->setMinimumWidth(minWidth);
        const int minHeight = Scale(widget->minimumHeight());
        if (minHeight > 0)
            widget->setMinimumHeight(minHeight);
        if (QLayout* layout = widget->layout()) {
            layout->setSpacing(Scale(layout->spacing()));
            const QMargins m = layout->contentsMargins();
            layout->setContentsMargins(Scale(m.left()), Scale(m.top()), Scale(m.right()),
                                       Scale(m.bottom()));
        }
    }
    if (g_touchScreen) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            QWidget* viewport = area->viewport();
            // The viewport scrolls by dragging with the left-mouse gesture; the feed-group
            // ordering list takes the touch gesture instead.
            QScroller::grabGesture(viewport, IsFeedGroupOrderingList(widget)
                                                 ? QScroller::TouchGesture
                                                 : QScroller::LeftMouseButtonGesture);
            QScroller* scroller = QScroller::scroller(viewport);
            QScrollerProperties properties = scroller->scrollerProperties();
            // No overshoot past either end, on either axis.
            const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
            properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, off);
            properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, off);
            scroller->setScrollerProperties(properties);
        }
    }
}

void ScaleWidgetTree(QWidget* widget)
{
    if (!widget)
        return;
    ScaleWidget(widget);
    // findChildren is recursive, so every descendant is scaled once, after the widget itself.
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (QWidget* child : children)
        ScaleWidget(child);
}

QRectF MapRect(QWidget* widget, const QRectF& rect)
{
    Q_UNUSED(widget);
    // The rectangle comes back unchanged, whatever the widget.
    return rect;
}

void SetLogicalDpiSourceForTest(std::function<qreal()> source)
{
    g_dpiSource = std::move(source);
}

void SetTouchScreenForTest(bool touch)
{
    g_touchScreen = touch;
}

void SetScaleFactorForTest(float factor)
{
    g_factor = factor;
}

}  // namespace DpiUtil
