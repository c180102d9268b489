#pragma once

#include "widgets/ScrollListWidget.h"

class FeedGroupUserListItemDelegate;

// The member list of the feed-group member dialog. A click on a row's picture reports the row
// (sig_UserIconClicked); elsewhere in the row it reports nothing. The pointer is a hand over
// pictures.
class FeedGroupUserList : public ScrollListWidget
{
    Q_OBJECT

public:
    explicit FeedGroupUserList(QWidget* parent = nullptr);

    FeedGroupUserListItemDelegate* Delegate() const { return delegate_; }

signals:
    void sig_UserIconClicked(QModelIndex index);

public slots:
    void clear();
    void OnItemClicked(QListWidgetItem* item);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    FeedGroupUserListItemDelegate* delegate_;
};
