#pragma once

// Rows of a FeedImageList: as high as the picture plus 10 (scaled), the picture 10 px below the
// row's top, centred in the row less 10 px on each side, at its own size.

#include <QtWidgets/QStyledItemDelegate>

class FeedImageListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
