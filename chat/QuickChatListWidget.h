#pragma once

// The list of search hits under a search field: colleagues, departments and conversations, one
// 80-pixel row each (QuickChatListItem). Adds rows from ids, reports a click on the picture of a
// row that stands for one person (when profile clicks are on) and Return on one selected row.
// It is also the colleague page's hit list (ColleagueHitList): those rows carry the tree row
// they came from as their tag.

#include "org/ColleagueHitList.h"

#include <QtCore/QVariant>

class Holvikapi;
class QKeyEvent;
class QMouseEvent;
class QResizeEvent;
struct room_info;

class QuickChatListWidget : public ColleagueHitList
{
    Q_OBJECT

public:
    explicit QuickChatListWidget(QWidget* parent = nullptr);
    ~QuickChatListWidget() override;

    // Rows for what TeamPool holds; an unknown user or department adds nothing.
    void AddUserItem(quint64 team, quint64 user, quint64 organization, const QVariant& tag);
    void AddDepartmentItem(quint64 team, quint64 department, const QVariant& tag);
    void AddRoomItem(const room_info& room);
    void SetProfileClickEnabled(bool on) { profileClickEnabled_ = on; }
    // Asks for the thumbnails (size 80, through `api`) of the one-person rows from `first` to
    // `last` (invalid: to the end); the walk ends at the first row that is not one person. A range
    // reported during a walk is queued; a refill of the list empties the queue.
    void RequestVisiblePictures(const QModelIndex& first, const QModelIndex& last, Holvikapi* api);

    void AddDepartmentItem(quint64 team, quint64 department, const DepartmentItemInfo& hit) override;
    void AddUserItem(quint64 team, quint64 user, quint64 organization, const DepartmentItemInfo& hit) override;
    bool GetHit(QListWidgetItem* item, TreeItemState& hit) const override;
    void SetProfileClickMode(bool on) override { SetProfileClickEnabled(on); }

public slots:
    void OnItemClicked(QListWidgetItem* item);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Whether `pos` (viewport coordinates) lies on the picture of a one-person row.
    bool OnSinglePicture(QListWidgetItem* item, const QPoint& pos) const;

    bool profileClickEnabled_ = false;
    QList<QPair<int, int>> pictureRows_;  // row numbers; -1 last row: to the end
    bool picturesBusy_ = false;
};
