#pragma once

#include <QtWidgets/QStyledItemDelegate>

// The entries of an alert drop-down's list ("On", "Off"): white, light blue when selected, the
// entry's text 6 pixels in. One per drop-down, owned by it.
class AlertComboItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AlertComboItemDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
