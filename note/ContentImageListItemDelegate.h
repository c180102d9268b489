#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class ContentImageListItem;

// Paints a content image list's rows from their records and the pixmap pool's caches only.
class ContentImageListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ContentImageListItemDelegate(QObject* parent = nullptr);
    ~ContentImageListItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row behind `index` when `option` paints for a content image list; null otherwise.
    static ContentImageListItem* RowOf(const QStyleOptionViewItem& option, const QModelIndex& index);

private:
    QPixmap nonePixmap_;
};
