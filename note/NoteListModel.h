#pragma once

// The rows of the note list over a NoteBoxStore: one row per listed note, newest first, in four
// columns (person, title, attachments, date). It follows the store's signals (inserted, removed,
// changed, reset) and answers roles; the delegate paints from them alone. Read-only.
// GUI thread only.

#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>

#include "note/NoteBoxStore.h"

class NoteListItem;

class NoteListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { PersonColumn = 0, TitleColumn, FilesColumn, DateColumn, ColumnCount };
    enum Role
    {
        NoteRole = Qt::UserRole + 1,  // quint64 note
        TeamRole,                     // quint64 team
        SenderRole,                   // quint64 user who sent it
        BoxTypeRole,                  // int 0 Inbox, 1 Sent
        UnreadRole,                   // bool: an Inbox row not read yet
        PersonTextRole,               // QString: the sender's name, or the recipients' names
        ToolTipTextRole,              // QString: the recipients ten a line (Sent)
        TitleRole,                    // QString
        DateTextRole,                 // QString
        StatusRole,                   // int: 1 Reservation, 2 Complete, 3 Cancel, 4 Failure (Sent only, else 0)
        FileCountRole,                // int
        PhotoUserRole,                // quint64: whose picture the row shows; 0 for the group picture or none
        ProfileClickableRole,         // bool: the picture and the name open a profile
        RecipientCountRole,           // int
    };

    explicit NoteListModel(NoteBoxStore* store, QObject* parent = nullptr);

    NoteBoxStore* GetStore() const { return store_; }
    // The store's box type; the header labels follow ("Sender" or "Recipients").
    void SetBoxType(int boxType);
    const NoteListItem* ItemAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole: the column's text (none for the attachment column); the roles above for
    // any column.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QPointer<NoteBoxStore> store_;
};
