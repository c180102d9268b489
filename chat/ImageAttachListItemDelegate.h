#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

// Paints the tiles of the attachment list: the picture (or the file-error picture of a deleted
// server file), the close button over its top-right corner, the file name and the size. Its
// parent is the list.
class ImageAttachListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ImageAttachListItemDelegate(QObject* parent = nullptr);
    ~ImageAttachListItemDelegate() override;

    // The close button of the entry in the view's coordinates; a null rectangle for an invalid
    // index or without a parent view.
    QRect GetCloseRect(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap errorPixmap_;
    QPixmap closePixmap_;
};
