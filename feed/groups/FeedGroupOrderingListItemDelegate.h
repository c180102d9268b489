#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class QListWidget;

// Paints a row of the favourite ordering list: the group's round cover, its name, its team's
// label and the drag handle (normal, hovered, selected), the rows framed as a column of boxes.
class FeedGroupOrderingListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FeedGroupOrderingListItemDelegate(QListWidget* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect GetCoverRect(const QRect& row) const;

private:
    QListWidget* list_;
    QPixmap defaultCoverPixmap_;
    QPixmap teamLabelPixmap_;
    QPixmap dragPixmap_;
    QPixmap dragHoverPixmap_;
    QPixmap dragSelectedPixmap_;
};
