#pragma once

// What the two source lists of the shared-files window share (chat rooms, feed groups): rows
// painted by a delegate, one scroll-stop report 500 ms after the first scroll or show of a burst
// with the first and last visible rows (the last row when the viewport reaches below it), the
// pictures of those rows fetched then, and Ctrl with a click that cannot deselect the current row.

#include <QtCore/QModelIndex>
#include <QtWidgets/QListWidget>

class StorageSourceListBase : public QListWidget
{
    Q_OBJECT

public:
    explicit StorageSourceListBase(QWidget* parent = nullptr);

    bool IsScrollTimerRunning() const { return scrollTimerId_ != 0; }
    // Deselects and selects again every row for which `matches` holds, so that the selection
    // signal fires even for a row already selected.
    template <class Match>
    void Reselect(Match matches)
    {
        for (int row = 0; row < count(); ++row) {
            QListWidgetItem* row_item = item(row);
            if (matches(row_item)) {
                row_item->setSelected(false);
                row_item->setSelected(true);
            }
        }
    }

signals:
    void sig_scrollStop(QModelIndex first, QModelIndex last);

public slots:
    // Fetches the missing pictures of the rows first .. last; nothing for an invalid index.
    virtual void UpdateThumbnail(QModelIndex firstIndex, QModelIndex lastIndex) = 0;

protected:
    void StartScrollTimer();
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool IsCtrlOnCurrent(QMouseEvent* event) const;

    int scrollTimerId_ = 0;
};
