#pragma once

// The program's window for looking at one picture at a time: a black canvas on which the picture
// is fitted to the window or shown at its own size, zoomed in steps, dragged when larger than the
// window, rotated by quarter turns and copied. A hover tool box at the bottom and two tall paging
// buttons carry the tools; a context menu and shortcuts carry the same commands. A file that is
// not a picture shows as a card (icon, name, owner, date, size) with an "Open" link, or as a
// notice (expired or deleted original, video).
//
// Abstract: subclasses supply the caption (UpdateView), opening the file and paging. Openers
// create it as a top-level window and learn of its end through QObject::destroyed.
//
// The shown picture is scaled once per widget size and kept, not scaled at every paint; a large
// one is scaled from the nearest of its reduced copies (PictureReductions) when it has them, by a
// worker, and only while it is in view whole: meanwhile, and when zoomed in past the view, the
// part repainted is interpolated straight from the nearest copy.

#include "api/FileRecords.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QVector>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtWidgets/QDialog>

class QAction;
class QMenu;
class QSkinButton;
class QSkinCheckButton;

class ImageViewer : public QDialog
{
    Q_OBJECT

public:
    explicit ImageViewer(QWidget* parent = nullptr);
    ~ImageViewer() override;

    // The picture is the raw picture, a placeholder, or null (nothing yet: the loading picture
    // and the progress show). `reductions`: the picture's halvings (PictureReductions::Make), used
    // only while the plain picture itself is shown (not a card, not after a rotation). `fitted`:
    // the picture already scaled to the size it is painted at (FittedCopy), if a worker made it.
    void ShowImage(const file_info& file, const QPixmap& picture, const QVector<QImage>& reductions = {},
                   const QImage& fitted = QImage());
    // The window's size while it fits pictures to itself; invalid at the pictures' own size.
    QSize FitWindow() const { return fitMode_ == 1 ? size() : QSize(); }
    // For a worker that prepares a large picture: the picture scaled smoothly to the size it is
    // painted at in a window of `window` (FitWindow()), from the nearest of its reductions; null
    // when it is painted at its own size or the window is invalid.
    static QImage FittedCopy(const QImage& picture, const QVector<QImage>& reductions, const QSize& window);
    const file_info& CurrentFile() const { return currentFile_; }
    // The owner's display name, shown on a file card.
    void SetOwnerName(const QString& name) { ownerName_ = name; }

    // The progress callback of a download, the viewer as context.
    static void OnDownloadProgress(void* context, QString path, qint64 received, qint64 total,
                                   bool& cancel);

    static QPixmap RenderFileCard(const QPixmap& icon, const file_info& file, const QString& ownerName,
                                  const QString& text);
    static QPixmap RenderNotice(const QPixmap& picture, const QString& text);

    // What tests read.
    const QPixmap& Image() const { return image_; }
    int FitMode() const { return fitMode_; }
    int Progress() const { return progress_; }
    double ZoomFactor() const { return zoomFactor_; }
    bool IsDraggable() const { return draggable_; }
    QRect OpenLinkRect() const { return openLinkRect_; }
    // What the shown picture was last scaled from: its own size, or that of a reduced copy.
    QSize ScaledFromSize() const { return scaledFrom_; }
    // The kept scaled copy of the shown picture; null while none fits.
    QSize ScaledCopySize() const { return scaled_.size(); }
    // A worker is making a scaled copy (which is kept once it ends, if the size still fits).
    bool IsScaling() const { return scaling_; }
    // The text of the card or notice shown; empty for a plain picture.
    QString CardText() const { return cardText_; }
    QWidget* ImageWidget() const { return imageWidget_; }
    QMenu* ContextMenu() const { return menu_; }
    bool ToolsVisible() const;

public slots:
    void OnButtonCheckShowAlways();
    void OnButtonViewOriginal();
    void OnButtonViewFit();
    void OnImageZoomIn();
    void OnImageZoomOut();
    void OnImageRotate();
    void OnImageCopy();

protected:
    // The id the service gives a file whose stored copy has expired.
    static constexpr char kExpiredId[] = "AA";

    virtual void InitMenu();
    virtual void UpdateView() = 0;
    virtual void OpenFile() = 0;
    virtual void GoNext() = 0;
    virtual void GoPrevious() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

    // "View image ( <middle> ) [ Fit Screen ] - <name>"; unchanged title for an empty name.
    void SetCaption(const QString& middle);
    // True for a picture whose owner is known: the picture tools apply.
    bool IsLivePicture() const;
    void SetPictureToolsEnabled(bool enabled);
    void SetProgress(int percent) { progress_ = percent; }
    void StoreGeometry();

    QSkinButton* prevButton_ = nullptr;
    QSkinButton* nextButton_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QWidget* showCheckWidget_ = nullptr;
    QSkinCheckButton* showCheckBox_ = nullptr;
    QSkinButton* originalButton_ = nullptr;
    QSkinButton* fitButton_ = nullptr;
    QSkinButton* zoomoutButton_ = nullptr;
    QSkinButton* zoominButton_ = nullptr;
    QSkinButton* rotationButton_ = nullptr;
    QSkinButton* downButton_ = nullptr;
    QSkinButton* cloudButton_ = nullptr;
    QSkinButton* fileViewButton_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* zoomInAction_ = nullptr;
    QAction* zoomInKeyAction_ = nullptr;
    QAction* zoomOutAction_ = nullptr;
    QAction* zoomOutKeyAction_ = nullptr;
    QAction* rotateAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* originalAction_ = nullptr;
    QAction* fitAction_ = nullptr;

private:
    void BuildForm();
    void BuildActions();
    void RestoreLayout();
    void SetToolsVisible(bool visible);
    bool IsOverTools(const QPoint& point) const;
    QRect ViewArea() const;
    void CentreImageWidget();
    // Shifts the widget, in each direction where it is larger than the area, so that it covers it.
    QRect CoverArea(QRect geometry) const;
    void LayoutFit();
    void LayoutOriginal();
    void PlaceForMode();
    bool CanZoomOut() const;
    // The painted width over the picture's own, for the widget's present size.
    void RefreshZoomFactor();
    void PaintImageWidget();
    // Has a worker scale `from` to `target` smoothly for the picture of cache key `key`.
    void ScaleLater(const QPixmap& from, const QSize& target, qint64 key);
    void PaintToolBox(QWidget* widget);
    bool HasOpenLink() const;
    void HandleImageMouse(QEvent* event);

    file_info currentFile_;
    QString ownerName_;
    QString cardText_;
    QPixmap image_;
    QPixmap scaled_;  // image_ (or the loading picture) scaled to the image widget's size
    qint64 scaledKey_ = 0;
    bool scaling_ = false;  // a worker is scaling a large picture
    QSize scaledFrom_;
    QVector<QPixmap> reduced_;  // halvings of image_, while reducedKey_ is image_'s key
    qint64 reducedKey_ = 0;
    int fitMode_ = 1;
    bool firstShow_ = true;
    double zoomFactor_ = 1.0;
    int progress_ = 0;
    bool draggable_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
    QPixmap loadingPixmap_;
    QPixmap itemBackground_;
    QWidget* imageWidget_ = nullptr;
    QRect openLinkRect_;
    QPoint pressPoint_;
    QTransform rotation_;
};
