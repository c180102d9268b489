#pragma once

// Paints the rows of the post-tag picker: "#number", author, feed group and the beginning of the
// post on one elided line (line breaks as spaces). With no team chosen every row is the hint row.
// Other people's text is drawn as plain text.

#include <QtWidgets/QStyledItemDelegate>

class ShapTagListWidget;

class ShapTagListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ShapTagListItemDelegate(ShapTagListWidget* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static int GetListSize(int rows);

    // 0 team context (the note composer), 1 feed-group context (default).
    int mode_ = 1;

private:
    ShapTagListWidget* list_;
};
