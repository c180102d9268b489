#pragma once

// The list of the conversations window ("roomList_"): it makes its own model and row painter and
// adds to a list view the empty-list notice, the colleague picture of a one-to-one row as a
// profile button (a double click on it does not open the chat), a right-click signal, files
// dropped on a room, an End key that skips hidden left rooms, and a report of the first and last
// visible rows 500 ms after the list was scrolled or resized.
//
// A drop reaches sig_DropFile only when every URL is a local, existing regular file.

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtGui/QPixmap>
#include <QtWidgets/QListView>

class RoomListItemDelegate;
class RoomListModel;
struct room_info;
using RoomListEntry = room_info;

class RoomListView : public QListView
{
    Q_OBJECT

public:
    explicit RoomListView(QWidget* parent = nullptr);

    RoomListModel* GetModel() const { return model_; }
    RoomListItemDelegate* GetDelegate() const { return delegate_; }

    // Starts the 500 ms visible-rows timer unless it runs.
    void StartVisibleTimer();
    // Adds the colleague of every visible active one-to-one row with one member to its team's set.
    void CollectVisibleUsers(QMap<quint64, QSet<quint64>>& teamUsers);
    QModelIndexList GetSelectedIndexes() const { return selectedIndexes(); }

signals:
    void sig_RButtonClicked(QPoint globalPt, QModelIndex mIndex);
    void sig_ScrollVisibleUser(QModelIndex firstIndex, QModelIndex lastIndex);
    void sig_DropFile(qulonglong room, QList<QUrl>& urls);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

protected slots:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QVector<int>& roles = QVector<int>()) override;

private:
    const RoomListEntry* EntryAt(const QModelIndex& index) const;
    // The row is one-to-one with one member and the point lies on its picture.
    bool IsOnPicture(const QModelIndex& index, const QPoint& point) const;
    // The room under a drop that may take the drop's files: an active listed room.
    const RoomListEntry* DropTarget(const QPoint& point) const;

    RoomListModel* model_ = nullptr;
    RoomListItemDelegate* delegate_ = nullptr;
    int visibleTimerId_ = 0;
    QPixmap emptyPixmap_;
    QPoint pressPos_;
};
