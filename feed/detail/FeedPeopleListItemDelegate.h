#pragma once

// Paints a row of a people window: the circular picture, the name in bold, the department in grey
// and, when the row has one, the read time in the bottom-right corner. Other people's names are
// drawn as plain text.

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class QListWidget;

class FeedPeopleListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FeedPeopleListItemDelegate(QListWidget* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's picture and name areas in the list's viewport; null for an invalid index or row.
    QRect PictureRect(const QModelIndex& index) const;
    QRect NameRect(const QModelIndex& index) const;

private:
    QListWidget* list_;
    QPixmap defaultPicture_;
};
