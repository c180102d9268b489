#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class QListWidget;

// Paints the member rows of FGUserSearchRetList: white (pale blue with focus), the check box,
// the circular picture (the default one until the page's request for it completes), the bold
// name, the grey department and "(job title/position)". Rows are 30 pixels high (scaled).
class FGUserSearchRetListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FGUserSearchRetListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The drawn check box of a row of `list`; (0, 0, -1, -1) for an invalid index.
    static QRect CheckBoxRect(const QListWidget* list, const QModelIndex& index);

private:
    QPixmap uncheckedPixmap_;
    QPixmap checkedPixmap_;
    QPixmap defaultProfilePixmap_;
};
