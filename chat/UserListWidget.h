#pragma once

#include "widgets/ScrollListWidget.h"

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

// A list of colleagues (UserListWidgetItem rows, painted by UserListItemDelegate). A click on a
// row's picture is reported with sig_UserIconClicked; the cursor is a pointing hand over pictures.
class UserListWidget : public ScrollListWidget
{
    Q_OBJECT

public:
    explicit UserListWidget(QWidget* parent = nullptr);
    ~UserListWidget() override;

signals:
    void sig_UserIconClicked(QListWidgetItem* item);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnItemClicked(QListWidgetItem* item);

    QMetaObject::Connection clicked_;
};
