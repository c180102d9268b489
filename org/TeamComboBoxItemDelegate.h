#pragma once

#include <QtWidgets/QStyledItemDelegate>

class TeamComboBox;

// Paints the entries of an open TeamComboBox, each as high as Scale(25) and as wide as the list.
// Its parent is the selector.
class TeamComboBoxItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TeamComboBoxItemDelegate(TeamComboBox* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TeamComboBox* Selector() const;
};
