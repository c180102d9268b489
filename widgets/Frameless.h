#pragma once

#include "widgets/KitStyle.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPixmap>

class QEvent;
class QMouseEvent;
class QWidget;

// Turns a top-level widget into a frameless window that paints its own title bar and border,
// moves by its title bar and resizes by its edges. It watches the window's events before the
// window's own handlers run and never consumes them. While the cursor hovers a resize zone without
// a button held, and during a resize, the window grabs the mouse so that the zone keeps its
// cursor; it releases the mouse when the cursor leaves the zones.
class Frameless : public QObject
{
    Q_OBJECT

public:
    // Edges and corners that a drag can resize, as HitTest gives them.
    enum Edge {
        kNoEdge = 0,
        kLeft = 1,
        kRight = 2,
        kTop = 3,
        kBottom = 4,
        kTopLeft = 5,
        kBottomLeft = 6,
        kTopRight = 7,
        kBottomRight = 8
    };

    // The helper becomes the window's child; a null window is managed by nobody.
    explicit Frameless(QWidget* window);
    ~Frameless() override;

    // Widgets along the right end of the title bar, the last added rightmost; they are placed at
    // the window's next resize. Returns the button's index.
    int AddTitleButton(QWidget* button);
    void SetTitleHeight(int height);
    int TitleHeight() const { return titleHeight_; }
    int BorderWidth() const { return borderWidth_; }
    // The window's rectangle without the resize zones and the title bar.
    QRect ClientRect() const;
    QRect MapToGlobal(const QRect& rect) const;
    void SetTitleVisible(bool visible);
    void SetMovable(bool movable);
    void SetResizable(bool resizable);
    void SetTitlePixmaps(const QString& activePath, const QString& inactivePath);

    // The edge or corner under a point of the window (Edge).
    int HitTest(const QPoint& position) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void sig_Activated();
    void sig_Inactivated();

private:
    void OnPress(QMouseEvent* event);
    void OnMove(QMouseEvent* event);
    void OnRelease();
    void ResizeTo(const QPoint& global);
    void PaintFrame();
    void PlaceTitleButtons();
    void SetEdgeCursor(int edge);

    bool moving_ = false;
    QWidget* window_ = nullptr;
    QList<QWidget*> titleButtons_;
    QColor titleColor_ = KitStyle::White();
    QFont titleFont_;
    bool active_ = false;
    QPixmap activeTitlePixmap_;
    QPixmap inactiveTitlePixmap_;
    bool titleVisible_ = true;
    int titleHeight_ = 30;
    QRect titleRect_;
    QPoint dragOffset_;
    int borderWidth_ = 4;
    QRect pressGeometry_;
    bool resizing_ = false;
    int edge_ = kNoEdge;
    bool resizable_ = true;
    bool movable_ = true;
};
