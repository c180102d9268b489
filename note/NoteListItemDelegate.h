#pragma once

// Paints the rows of the note list from the model's roles (NoteListModel) and owns a row's
// geometry: the photo, the name and the date rectangles that the list's mouse handling tests too.
// Unread Inbox rows stand out in grey and bold; Sent rows show the state of a reservation under
// the date. Painting reads only the picture pool's caches, never the network.

#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class NoteListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NoteListItemDelegate(QObject* parent = nullptr);
    ~NoteListItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Geometry of a cell of `widget` (the note list); the empty rectangle for another widget or
    // column, or a cell not on screen.
    QRect PhotoRect(const QObject* widget, const QModelIndex& index) const;
    QRect NameRect(const QObject* widget, const QModelIndex& index, bool& elided) const;
    QRect DateRect(const QObject* widget, const QModelIndex& index) const;
    bool IsProfileClickable(const QObject* widget, const QModelIndex& index) const;

    // The status text of a Sent row ("Reservation", ...); empty for other states.
    static QString StatusText(int status);

private:
    QRect CellRect(const QObject* widget, const QModelIndex& index, int column) const;
    void PaintPerson(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, bool unread) const;

    QPixmap defaultPhoto_;
    QPixmap teamLabel_;
    QPixmap fileIcon_;
    QPixmap groupPhoto_;
    QFont teamFont_;
};
