#pragma once

// One list of a people window. A click on a row's picture reports the row (sig_UserIconClicked);
// the rest of the row opens nothing. The pointer is a hand over pictures.

#include "widgets/ScrollListWidget.h"

class FeedPeopleListItemDelegate;

class FeedPeopleList : public ScrollListWidget
{
    Q_OBJECT

public:
    explicit FeedPeopleList(QWidget* parent = nullptr);

    FeedPeopleListItemDelegate* Delegate() const { return delegate_; }

signals:
    void sig_UserIconClicked(QModelIndex index);

public slots:
    void OnItemClicked(QListWidgetItem* item);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FeedPeopleListItemDelegate* delegate_;
};
