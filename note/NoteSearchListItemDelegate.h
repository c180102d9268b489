#pragma once

// Paints a row of the note search hits from the model's roles: the round photo (the sender's, or
// a single recipient's, else the group picture), the names, the date at the right and the title
// below with the searched word picked out. Reads only the picture pool's caches.

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class NoteSearchListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NoteSearchListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QString keyword_;

private:
    QPixmap defaultPhoto_;
    QPixmap groupPhoto_;
};
