#pragma once

#include <QtCore/QRect>
#include <QtWidgets/QWidget>

// The one top-level window every capture overlay (ScreenCaptureWidget) of the program shows in,
// made at the first capture and kept, hidden between captures, until the application goes.
//
// On X11 the overlays draw straight into the window's pixels on the server (X11Desktop), a band
// at a time: the window has no backing store, which as large as the desktop (66 MB at
// 7680 x 2160) would be fresh memory to map at every first capture, most of a second on some
// machines. Elsewhere, or when the server refuses such drawing, Qt paints through a backing store
// that stays with the window, so that later captures paint into memory already mapped.
//
// Frameless, on top of everything and past the window manager. It shows while one of its
// overlays is shown and hides as soon as none is.
class CaptureOverlayWindow : public QWidget
{
    Q_OBJECT

public:
    static CaptureOverlayWindow* GetInstance();

    // Takes `overlay` in, as a child that covers the window, for a desktop of `size`.
    void Adopt(QWidget* overlay, const QSize& size);
    // Shows the window over `desktop` (logical coordinates), `overlay` on top.
    void ShowOverlay(QWidget* overlay, const QRect& desktop);
    // Hides the window when no overlay but `leaving` is shown in it.
    void OverlayHidden(QWidget* leaving);
    // True while overlays draw straight into the window's pixels (DrawBand) instead of painting.
    bool DrawsDirectly() const { return direct_; }
    // Draws `band` at `at` into `target` (the X window of an overlay or of this window, in its
    // coordinates); FinishDrawing after the last band of a paint waits until the server has drawn
    // them. A refusal turns the window over to Qt's painting for good and repaints it.
    void DrawBand(quintptr target, const QImage& band, const QPoint& at);
    void FinishDrawing(quintptr target);
    // Called by an overlay before it paints through Qt: maps the pages of a new backing store at
    // once, which on slow-mapping machines takes a fraction of the time of mapping them one by one
    // as the first paint touches them.
    void MapBackingStore();

    QPaintEngine* paintEngine() const override;

    // Shows only with an overlay in it: whoever shows the window again (the app lock's restore)
    // after its overlays went finds nothing to show.
    void setVisible(bool visible) override;

private:
    CaptureOverlayWindow();
    bool HasOverlayBesides(const QWidget* leaving) const;
    void StopDrawingDirectly();

    const void* mappedStore_ = nullptr;
    bool direct_ = false;
};
