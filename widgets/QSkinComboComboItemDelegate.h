#pragma once

#include <QtWidgets/QStyledItemDelegate>

// The popup rows of QSkinComboBox: white, light blue when selected, the combo box's item text in
// black; every row as wide as the popup and 22 pixels high (scaled).
class QSkinComboComboItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The parent is the combo box whose rows are painted.
    explicit QSkinComboComboItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
