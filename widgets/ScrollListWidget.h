#pragma once

#include <QtWidgets/QListWidget>

// Base of the lists whose rows are filled lazily. After a scroll, a resize or
// StartScrollStopTimer it waits 500 ms and reports the first and last rows on screen
// (sig_scrollStop; an invalid last row means up to the end), then, when the view rests at the
// bottom, sig_scrollEnd. A running wait is never restarted: while scrolling goes on the list
// reports every 500 ms. Owners call StartScrollStopTimer after (re)filling the list.
class ScrollListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ScrollListWidget(QWidget* parent = nullptr);

    void StartScrollStopTimer();

signals:
    void sig_scrollStop(QModelIndex first, QModelIndex last);
    void sig_scrollEnd();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QModelIndex LastVisibleIndex() const;

    int scrollStopTimerId_;
};
