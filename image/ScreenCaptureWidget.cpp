#include "image/ScreenCaptureWidget.h"

#include "image/CaptureOverlayWindow.h"
#include "image/ImageStyle.h"
#include "platform/ScreenGrabber.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <cmath>

ScreenCaptureWidget::ScreenCaptureWidget()
{
    setObjectName(QStringLiteral("ScreenCaptureWidget"));
    const screen_grab grab = ScreenGrabber::GetInstance()->GrabDesktop();
    if (grab.picture.isNull() || grab.geometry.isEmpty())
        return;
    picture_ = grab.picture;
    desktop_ = grab.geometry;
    setAttribute(Qt::WA_OpaquePaintEvent);
    CaptureOverlayWindow::GetInstance()->Adopt(this, desktop_.size());
    setCursor(Qt::CrossCursor);
}

ScreenCaptureWidget::~ScreenCaptureWidget()
{
    unsetCursor();
    if (keyboardGrabber() == this)
        releaseKeyboard();
    // Deleted while shown (its opener went): the window goes out of sight with it.
    if (auto* window = qobject_cast<CaptureOverlayWindow*>(parentWidget()))
        window->OverlayHidden(this);
}

void ScreenCaptureWidget::setVisible(bool visible)
{
    if (visible && picture_.isNull()) {
        if (!failureShown_) {
            failureShown_ = true;
            QTimer::singleShot(0, this, &QWidget::close);
            QTimer::singleShot(0, qApp, [] {
                MsgBox::Information(nullptr, ScreenCaptureWidget::tr("Screen Capture"),
                                    ScreenCaptureWidget::tr("The screen cannot be captured on this desktop."));
            });
        }
        return;
    }
    QWidget::setVisible(visible);
    auto* window = qobject_cast<CaptureOverlayWindow*>(parentWidget());
    if (!window)
        return;
    if (visible)
        window->ShowOverlay(this, desktop_);
    else
        window->OverlayHidden(this);
}

void ScreenCaptureWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Past the window manager no focus comes by itself; other platforms have no grab to take.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        grabKeyboard();
}

void ScreenCaptureWidget::hideEvent(QHideEvent* event)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        releaseKeyboard();
    QWidget::hideEvent(event);
}

bool ScreenCaptureWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressed_ = true;
            startPoint_ = mouse->pos();
        }
        break;
    }
    case QEvent::MouseMove:
        if (pressed_) {
            endPoint_ = static_cast<QMouseEvent*>(event)->pos();
            const QRect before = selecting_ ? selection_ : QRect();
            selecting_ = true;
            // From the press point to the last move point, as drawn, whichever way the drag went.
            selection_ = QRect(QPoint(qMin(startPoint_.x(), endPoint_.x()), qMin(startPoint_.y(), endPoint_.y())),
                               QSize(qAbs(endPoint_.x() - startPoint_.x()), qAbs(endPoint_.y() - startPoint_.y())));
            repaint(before.united(selection_).adjusted(-1, -1, 1, 1));
        }
        break;
    case QEvent::MouseButtonRelease:
        if (pressed_) {
            Finish();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        break;
    case QEvent::Paint:
        Paint(static_cast<QPaintEvent*>(event)->rect());
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

void ScreenCaptureWidget::Finish()
{
    unsetCursor();
    pressed_ = false;
    dimmed_ = false;
    selecting_ = false;
    hide();
    const QRect part = PictureRect(selection_).intersected(picture_.rect());
    // QPixmap::copy of an empty rectangle would copy the whole picture.
    const QPixmap captured = part.isEmpty() ? QPixmap() : picture_.copy(part);
    emit sig_CaptureImage(captured);
    close();
}

QRect ScreenCaptureWidget::PictureRect(const QRect& selection) const
{
    if (selection.isEmpty() || width() <= 0)
        return QRect();
    const double ratio = double(picture_.width()) / width();
    if (qFuzzyCompare(ratio, 1.0))
        return selection;
    const int left = int(std::floor(selection.left() * ratio));
    const int top = int(std::floor(selection.top() * ratio));
    return QRect(left, top, int(std::lround(selection.width() * ratio)), int(std::lround(selection.height() * ratio)));
}

void ScreenCaptureWidget::Paint(const QRect& area)
{
    if (picture_.isNull())
        return;
    auto* window = qobject_cast<CaptureOverlayWindow*>(parentWidget());
    // On the screen (not into a picture of the widget, QWidget::grab and render): band by band.
    if (window && window->DrawsDirectly() && !redirected(nullptr)) {
        DrawOnScreen(window, area);
        return;
    }
    if (window)
        window->MapBackingStore();
    // Only the exposed area: a drag repaints around the outline, not the whole desktop.
    QPainter painter(this);
    PaintArea(painter, area);
}

void ScreenCaptureWidget::DrawOnScreen(CaptureOverlayWindow* window, const QRect& area)
{
    // Bands of about 256 KiB, made in one small picture used again and again.
    const QRect visible = area.intersected(rect());
    if (visible.isEmpty())
        return;
    const int rows = qBound(1, 256 * 1024 / (visible.width() * 4), visible.height());
    if (band_.width() != visible.width() || band_.height() != rows)
        band_ = QImage(visible.width(), rows, QImage::Format_RGB32);
    // The pixels belong to the nearest widget with a window of its own on the server.
    QWidget* native = internalWinId() ? this : nativeParentWidget();
    if (!native)
        return;
    const QPoint offset = native == this ? QPoint() : mapTo(native, QPoint());
    const quintptr target = native->internalWinId();
    for (int top = visible.top(); top <= visible.bottom(); top += rows) {
        const QRect part(visible.left(), top, visible.width(), qMin(rows, visible.bottom() + 1 - top));
        QImage last;
        QImage* band = &band_;
        if (part.height() != band_.height()) {
            last = QImage(part.size(), QImage::Format_RGB32);
            band = &last;
        }
        {
            QPainter painter(band);
            painter.translate(-part.topLeft());
            PaintArea(painter, part);
        }
        window->DrawBand(target, *band, part.topLeft() + offset);
        if (!window->DrawsDirectly())
            return;
    }
    window->FinishDrawing(target);
}

void ScreenCaptureWidget::PaintArea(QPainter& painter, const QRect& area)
{
    const double ratio = double(picture_.width()) / qMax(1, width());
    const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
    painter.drawPixmap(QRectF(area), picture_, source);
    if (dimmed_)
        painter.fillRect(area, PaintStyle::CaptureVeil());
    if (selecting_) {
        painter.save();
        painter.setPen(QPen(QBrush(PaintStyle::CaptureFrame()), 1, Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selection_);
        painter.restore();
    }
}

QPaintEngine* ScreenCaptureWidget::paintEngine() const
{
    // Painted on the screen band by band when its window draws directly; never through an
    // engine of its own.
    return nullptr;
}
