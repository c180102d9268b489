#pragma once

// The list of the cloud file chooser: the files and folders of one folder in the server's order,
// in three columns (name, date, size). It shows its rows (state 0), a loading picture (1) or the
// empty-folder picture with a notice (2), keeps an id map so that overlapping pages add nothing
// twice, reports 500 ms after the first scroll or resize of a burst which rows are visible and
// whether its bottom is reached, and turns Backspace, Return and Enter into the chooser's commands.

#include "api/FileRecords.h"

#include <QtCore/QMap>
#include <QtCore/QModelIndex>
#include <QtGui/QPixmap>
#include <QtWidgets/QTreeWidget>

class MyCloudTreeWidgetItem;

class MyCloudTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit MyCloudTreeWidget(QWidget* parent = nullptr);

    void AddFile(const file_info& file);
    void Clear();
    // True for an empty id, or an id already listed.
    bool Contains(const file_info& file) const;
    void StartScrollTimer();
    bool IsScrollTimerRunning() const { return scrollTimerId_ != 0; }
    file_info FileOf(const QTreeWidgetItem* item) const;

    // 0 rows, 1 loading picture, 2 empty folder; the chooser sets it.
    int state_ = 1;

signals:
    void sig_scrollStop(QModelIndex first, QModelIndex last);
    void sig_scrollEnd();
    void sig_backSpaceKey();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    int scrollTimerId_ = 0;
    QPixmap loadingPixmap_;
    QPixmap emptyPixmap_;
    QMap<QString, MyCloudTreeWidgetItem*> items_;
};
