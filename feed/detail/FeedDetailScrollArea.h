#pragma once

// The vertical scroll area of the post detail page (and of the note viewer): arrows and page keys
// move 100 px, Home and End go to the ends; 500 ms after scrolling or resizing starts it reports
// the visible part of its content once, and it reports when its vertical bar comes or goes.

#include <QtCore/QRect>
#include <QtWidgets/QScrollArea>

class FeedDetailScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit FeedDetailScrollArea(QWidget* parent = nullptr);

    // Starts the visible-rectangle timer unless one is pending.
    void StartVisibleRectTimer();
    // A report of the visible part is due (its wait runs).
    bool IsVisibleRectPending() const { return timerId_ != 0; }

signals:
    void sig_ScrollVisibleRect(QRect viewRC);
    void sig_ScrollShowHide();

public slots:
    void OnPageUp();
    void OnPageDown();
    void OnHome();
    void OnEnd();

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void AddShortcut(const QKeySequence& key, void (FeedDetailScrollArea::*slot)());

    int timerId_ = 0;
    bool scrollBarVisible_ = false;
};
