#pragma once

#include <QtWidgets/QStyledItemDelegate>

// Flat rows for a combo box's drop-down list: white, light blue under selection, the combo box's
// item text in black, 3 pixels from the left. The parent must be the combo box whose list is
// painted; without it the delegate paints nothing and has no size.
class QSkinComboItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QSkinComboItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // As wide as the list's viewport, 22 pixels high (scaled).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    QSkinComboItemDelegate(QObject* parent, int textLeftInset);

private:
    int textLeftInset_ = 3;
};
