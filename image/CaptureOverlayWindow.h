#pragma once

#include <QtCore/QRect>
#include <QtWidgets/QWidget>

// The one top-level window every capture overlay (ScreenCaptureWidget) of the program shows in.
// A window as large as the desktop needs a backing store as large (66 MB at 7680 x 2160), and
// fresh memory of that size takes most of a second to map, in this process and in the X server
// alike. This window is made at the first capture and kept, hidden between captures, until the
// application goes: later captures paint into memory that is already mapped.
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
    // Called by an overlay before it paints: maps the pages of a new backing store at once, which
    // on slow-mapping machines takes a fraction of the time of mapping them one by one as the
    // first paint touches them.
    void MapBackingStore();

    // Shows only with an overlay in it: whoever shows the window again (the app lock's restore)
    // after its overlays went finds nothing to show.
    void setVisible(bool visible) override;

private:
    CaptureOverlayWindow();
    bool HasOverlayBesides(const QWidget* leaving) const;

    const void* mappedStore_ = nullptr;
};
