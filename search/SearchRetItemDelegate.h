#pragma once

// What the two hit-row delegates share: the keyword they highlight, the default profile picture and
// the team badge skin (loaded once, when the delegate is made), and the row size: the viewport's
// width by Scale(97) for every row. Each row's layout is made once per width and kept in its item
// (search_row_layout); painting reads only that layout and the picture pool's caches.

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class QListWidgetItem;
struct search_row_layout;

class SearchRetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SearchRetItemDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The selection, the picture, the row's own parts, the team badge and the line under it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    const QPixmap& ProfilePixmap() const { return profilePixmap_; }

    // The text to highlight in the hits' texts.
    QString keyword_;

protected:
    // The item's layout at that row size (null for an item of another list); the parts between the
    // picture and the badge, painted relative to the row's top-left corner.
    virtual const search_row_layout* LayoutAt(QListWidgetItem* item, const QWidget* list, const QSize& row) const = 0;
    virtual void PaintParts(QPainter* painter, const QWidget* list, QListWidgetItem* item,
                            const search_row_layout& layout) const = 0;

    // Post rows paint their white background; message rows leave the list's.
    bool whiteBackground_ = false;
    QPixmap profilePixmap_;
    QPixmap teamLabelPixmap_;
};
