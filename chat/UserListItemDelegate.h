#pragma once

// Paints a colleague row of a UserListWidget: the round picture with presence, the name in bold
// with the status text beside it, the department below and, on the right half, the status message
// in a speech bubble. Texts are plain.

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class UserListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit UserListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The picture of a row: a Scale(40) square 10 pixels right of and 5 below its top-left corner.
    static QRect IconRect(const QRect& row);

private:
    QPixmap defaultPhoto_;
    QPixmap bubble_;
};
