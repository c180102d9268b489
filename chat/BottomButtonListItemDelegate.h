#pragma once

// Paints the rows of the bot answer panel as rounded white buttons, 20 pixels in from each side of
// the row, with the row's text centred (emoji as pictures, cut at the right when too wide). Rows
// are as wide as the list's viewport and 35 pixels high at scale 1. No hover, focus or selection.

#include <QtWidgets/QStyledItemDelegate>

class BottomButtonListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BottomButtonListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
