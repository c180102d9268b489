#pragma once

// The list of one tab of the notification panel (general or watch): rows painted by
// FeedInformListItemDelegate, an empty state, a context menu (mark unread in the watch list,
// delete the read notifications, delete all), a report of the rows on screen 500 ms after
// scrolling or resizing starts, a report of reaching the bottom, and a pointing hand over the
// clickable parts of a row. It knows nothing of the server: every action is a signal for the
// panel, which alone adds and removes rows.

#include <QtCore/QModelIndex>
#include <QtGui/QPixmap>
#include <QtWidgets/QListWidget>

class FeedInformListItem;
class FeedInformListItemDelegate;
class QAction;

class FeedInformList : public QListWidget
{
    Q_OBJECT

public:
    explicit FeedInformList(QWidget* parent = nullptr);
    ~FeedInformList() override;

    void SetWatchList(bool watch);
    bool IsWatchList() const { return watchList_; }
    // Paints the empty state instead of the rows while set.
    void SetEmpty(bool empty);
    bool IsEmpty() const { return empty_; }
    void StartVisibleRowTimer();
    // The first row with the notification id, from row 0; null when none.
    FeedInformListItem* FindItemByNoti(quint64 noti) const;
    // Takes the row out and deletes it; nothing for null or a row of another list.
    void RemoveItem(FeedInformListItem* item);
    FeedInformListItem* ItemAt(int row) const;
    FeedInformListItemDelegate* Delegate() const { return delegate_; }

    QAction* ChangeUnreadAction() const { return changeUnreadAction_; }
    QAction* DeleteReadAction() const { return deleteReadAction_; }
    QAction* DeleteAllAction() const { return deleteAllAction_; }

signals:
    void sig_ScrollVisibleUser(QModelIndex firstIndex, QModelIndex lastIndex);
    void sig_VerticalScrollEnd();
    void sig_MenuChangeUnread(FeedInformListItem* informItem);
    void sig_MenuDeleteRead();
    void sig_MenuDeleteAll();

public slots:
    void OnShowContextMenu(QPoint pos);
    void OnMenuChangeUnread();
    void OnMenuDeleteRead();
    void OnMenuDeleteAll();
    void OnLanguageChanged();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int visibleTimerId_ = 0;
    bool watchList_ = false;
    FeedInformListItemDelegate* delegate_ = nullptr;
    QAction* changeUnreadAction_ = nullptr;
    QAction* deleteReadAction_ = nullptr;
    QAction* deleteAllAction_ = nullptr;
    // The notification under the last context-menu request: the row may go while the menu runs.
    quint64 contextNoti_ = 0;
    QPixmap emptyAlarmPixmap_;
    QPixmap emptyWatchPixmap_;
    bool empty_ = false;
};
