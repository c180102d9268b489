#pragma once

// What the two storage file lists share (the shared-files list and the attached-files manager's
// list): a separate header above them whose sections the rows follow, a picture state painted
// instead of the rows, one scroll-stop report 500 ms after the first scroll or resize of a burst,
// a slower wheel, Return on one selected row, context menus over rows, and the layout figures
// the windows size their page requests and thumbnail ranges with.

#include <QtCore/QHash>
#include <QtCore/QModelIndex>
#include <QtCore/QPoint>
#include <QtGui/QPixmap>
#include <QtWidgets/QListView>

class StorageHeaderViewBase;

class StorageListViewBase : public QListView
{
    Q_OBJECT

public:
    explicit StorageListViewBase(QWidget* parent = nullptr);

    void StartScrollTimer();
    bool IsScrollTimerRunning() const { return scrollTimerId_ != 0; }
    // Items a row: 1 in list mode or without a grid; else what fits the viewport, at least 1.
    int ItemsPerRow() const;
    // Rows on screen: viewport height / grid height + 1 (1 without a grid).
    int VisibleRowCount() const;
    // The index at the probe point (grid width / 2, grid height / 3).
    QModelIndex ProbeIndex() const;

    StorageHeaderViewBase* HeaderBase() const { return headerBase_; }
    virtual QString CurrentKeyword() const = 0;

    // The picture centre-cropped to the size, made once per picture and size.
    QPixmap Cropped(const QPixmap& pixmap, const QSize& size) const;

    QPixmap AllViewPixmap() const { return allViewPixmap_; }
    QPixmap FileNonePixmap() const { return fileNonePixmap_; }
    QPixmap FileNoneSmallPixmap() const { return fileNoneSmallPixmap_; }
    QPixmap ImageNonePixmap() const { return imageNonePixmap_; }
    QPixmap ImageNoneSmallPixmap() const { return imageNoneSmallPixmap_; }

signals:
    void sig_scrollStop();
    void sig_scrollTop();
    void sig_scrollEnd();
    void sig_OnViewModeChanged();
    void sig_OnItemContextMenuEvent(QPoint globalPos);
    void sig_OnKeyPressEnter(QModelIndex index);

protected:
    void SetHeaderBase(StorageHeaderViewBase* header) { headerBase_ = header; }
    // Paints the picture (and text) of a state that shows no rows.
    void PaintPicture(const QPixmap& pixmap, int raise, const QString& text);
    // A notice alone, centred in the view.
    void PaintNotice(const QString& text);
    void InitView();

    void timerEvent(QTimerEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    bool shown_ = false;
    QPixmap loadingPixmap_;
    QPixmap emptyPixmap_;
    QPixmap allViewPixmap_;
    QPixmap imageNonePixmap_;
    QPixmap imageNoneSmallPixmap_;
    QPixmap fileNonePixmap_;
    QPixmap fileNoneSmallPixmap_;

private:
    int scrollTimerId_ = 0;
    StorageHeaderViewBase* headerBase_ = nullptr;
    mutable QHash<QString, QPixmap> cropped_;
};
