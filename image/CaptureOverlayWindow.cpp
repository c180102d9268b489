#include "image/CaptureOverlayWindow.h"

#include "platform/PagePrefault.h"
#include "platform/X11Desktop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QBackingStore>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

namespace {

QPointer<CaptureOverlayWindow> g_overlayWindow;

void DeleteOverlayWindow()
{
    delete g_overlayWindow.data();
}

}  // namespace

CaptureOverlayWindow* CaptureOverlayWindow::GetInstance()
{
    if (!g_overlayWindow) {
        g_overlayWindow = new CaptureOverlayWindow;
        // Post routines run before QApplication lets its widgets go.
        qAddPostRoutine(DeleteOverlayWindow);
    }
    return g_overlayWindow;
}

CaptureOverlayWindow::CaptureOverlayWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("CaptureOverlayWindow"));
    // The overlays cover it whole and paint every pixel; closing one never ends the program.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Decided before the window is made or anything is shown in it.
    direct_ = QGuiApplication::platformName() == QLatin1String("xcb") && X11Desktop::Available();
    setAttribute(Qt::WA_PaintOnScreen, direct_);
}

void CaptureOverlayWindow::Adopt(QWidget* overlay, const QSize& size)
{
    overlay->setParent(this);
    overlay->setAttribute(Qt::WA_QuitOnClose, false);
    overlay->setGeometry(QRect(QPoint(), size));
}

void CaptureOverlayWindow::ShowOverlay(QWidget* overlay, const QRect& desktop)
{
    // winId() makes the native window (without a backing store when drawn directly).
    if (direct_ && !X11Desktop::CanDraw(winId()))
        StopDrawingDirectly();
    // The same size as before keeps the backing store; another desktop size makes a new one.
    if (geometry() != desktop)
        setGeometry(desktop);
    overlay->setGeometry(QRect(QPoint(), desktop.size()));
    overlay->raise();
    show();
}

void CaptureOverlayWindow::OverlayHidden(QWidget* leaving)
{
    if (!HasOverlayBesides(leaving))
        hide();
}

void CaptureOverlayWindow::setVisible(bool visible)
{
    if (visible && !HasOverlayBesides(nullptr))
        return;
    QWidget::setVisible(visible);
}

void CaptureOverlayWindow::DrawBand(quintptr target, const QImage& band, const QPoint& at)
{
    if (direct_ && !X11Desktop::Draw(target, band, at))
        StopDrawingDirectly();
}

void CaptureOverlayWindow::FinishDrawing(quintptr target)
{
    if (direct_ && !X11Desktop::Sync(target))
        StopDrawingDirectly();
}

void CaptureOverlayWindow::StopDrawingDirectly()
{
    direct_ = false;
    setAttribute(Qt::WA_PaintOnScreen, false);
    // What did not reach the screen comes again through Qt's painting.
    for (QObject* child : children()) {
        if (auto* overlay = qobject_cast<QWidget*>(child))
            overlay->update();
    }
}

QPaintEngine* CaptureOverlayWindow::paintEngine() const
{
    // Painted on the screen by its overlays, never through an engine of its own.
    return nullptr;
}

void CaptureOverlayWindow::MapBackingStore()
{
    QBackingStore* store = backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto* image = static_cast<const QImage*>(device);
    if (image->constBits() == mappedStore_)
        return;
    mappedStore_ = image->constBits();
    PagePrefault::Map(image->constBits(), size_t(image->sizeInBytes()));
}

bool CaptureOverlayWindow::HasOverlayBesides(const QWidget* leaving) const
{
    for (QObject* child : children()) {
        auto* overlay = qobject_cast<QWidget*>(child);
        if (overlay && overlay != leaving && !overlay->isHidden())
            return true;
    }
    return false;
}
