#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

// Cuts a rectangle out of everything on the screens. On creation it takes a picture of the whole
// virtual desktop and shows it frozen and dimmed over the desktop, in the program's one capture
// window (CaptureOverlayWindow: frameless, on top, past the window manager, kept between captures
// so that its desktop-sized backing store is made once), and holds the keyboard (so that Esc
// reaches it). The
// user drags with the left button; at the release the window hides, emits the part of the picture
// last outlined (press point to last move point, in device pixels) and closes. A press and release
// without a move emits a null picture; Esc closes without a signal.
//
// Where the desktop cannot be grabbed the overlay never shows: no signal, one message box, and
// the window closes, so the opener's button opens a fresh one next time.
//
// Openers set Qt::WA_DeleteOnClose, connect sig_CaptureImage and destroyed, then show() and
// activateWindow(); while one is open, asking again only shows and activates it. The overlay
// itself is made and deleted for each capture like any window; only its window stays.
class CaptureOverlayWindow;
class QPainter;

class ScreenCaptureWidget : public QWidget
{
    Q_OBJECT

public:
    ScreenCaptureWidget();
    ~ScreenCaptureWidget() override;

    bool Grabbed() const { return !picture_.isNull(); }
    QRect Selection() const { return selection_; }

    void setVisible(bool visible) override;
    QPaintEngine* paintEngine() const override;

signals:
    void sig_CaptureImage(QPixmap captureImage);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Paint(const QRect& area);
    void DrawOnScreen(CaptureOverlayWindow* window, const QRect& area);
    void PaintArea(QPainter& painter, const QRect& area);
    void Finish();
    // The selection in the picture's device pixels.
    QRect PictureRect(const QRect& selection) const;

    QPixmap picture_;
    // The band drawn on the screen at a time, kept for the next one.
    QImage band_;
    QRect desktop_;
    bool pressed_ = false;
    bool dimmed_ = true;
    bool selecting_ = false;
    bool failureShown_ = false;
    QPoint startPoint_;
    QPoint endPoint_;
    QRect selection_;
};
