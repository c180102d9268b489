#pragma once

#include <QtWidgets/QStyledItemDelegate>

// Paints a feed group of the storage feed-group list: its round cover (the default cover until
// the thumbnail is cached), its name and, for a favourite, the star.
class StorageFeedGroupListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
