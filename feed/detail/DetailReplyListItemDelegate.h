#pragma once

// The reply list's rows are their widgets: this delegate paints nothing and sizes each row to the
// list's width and its widget's height (the base row height while the widget is still to be made).

#include <QtWidgets/QStyledItemDelegate>

class DetailReplyList;

class DetailReplyListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DetailReplyListItemDelegate(DetailReplyList* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DetailReplyList* list_;
};
