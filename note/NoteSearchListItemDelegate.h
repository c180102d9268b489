#pragma once

// Paints a row of the note search hits as a card: the round photo of the other party (the
// sender in the Inbox, the single recipient in the Sent box, else the group picture), the names
// with the searched word picked out and, for one person, the department; the title with the word
// picked out; the date below it with the send state of the user's own notes; the team badge. A
// Sent note without recipients paints nothing. Reads only the picture pool's caches and the
// organisation in memory.

#include "api/NoteRecords.h"

#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class NoteSearchListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NoteSearchListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whom a row names: the sender in the Inbox (box 0), the recipients in order otherwise.
    static QVector<qint64> GetRowUsers(int box, const notes_info& note);
    // The names joined by ", ", cut with "..." after the room-name limit of names.
    static QString MakeNamesText(qint64 team, const QVector<qint64>& users);
    // The one person's cached picture (the default one while none is cached), or the group picture.
    QPixmap GetRowPhoto(qint64 team, const QVector<qint64>& users) const;

    QString keyword_;

private:
    QPixmap defaultPhoto_;
    QPixmap groupPhoto_;
    QPixmap teamLabel_;
};
