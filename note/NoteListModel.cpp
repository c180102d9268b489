/*
 * Presents the rows of a NoteBoxStore as a flat table without copying them. Each store signal is
 * forwarded to the matching begin or end call of the model, so the store must send each "about to"
 * signal before changing its rows and the matching done signal after. The box type from the store
 * chooses what the roles return: 0 behaves as the Inbox, and 1 as the Sent box with statuses and
 * recipients.
 */
#include "note/NoteListModel.h"

#include "note/NoteBoxStore.h"

#include <QtCore/QCoreApplication>

NoteListModel::NoteListModel(NoteBoxStore* store, QObject* parent)
    : QAbstractTableModel(parent)
    , store_(store)
{
    connect(store, &NoteBoxStore::sig_aboutToInsert, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(store, &NoteBoxStore::sig_inserted, this, [this] { endInsertRows(); });
    connect(store, &NoteBoxStore::sig_aboutToRemove, this, [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(store, &NoteBoxStore::sig_removed, this, [this] { endRemoveRows(); });
    connect(store, &NoteBoxStore::sig_aboutToReset, this, [this] { beginResetModel(); });
    connect(store, &NoteBoxStore::sig_reset, this, [this] { endResetModel(); });
    connect(store, &NoteBoxStore::sig_rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
}

void NoteListModel::SetBoxType(int boxType)
{
    if (!store_)
        return;
    store_->SetBoxType(boxType);
    // The person column's header changes with the box type, so headers are refreshed for every
    // column.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

const NoteListItem* NoteListModel::ItemAt(int row) const
{
    // Null when there is no store or the row is out of range. `data` relies on this to skip its
    // store lookups.
    if (!store_ || row < 0 || row >= store_->Rows().size())
        return nullptr;
    return &store_->Rows().at(row);
}

int NoteListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no rows or columns.
    return parent.isValid() || !store_ ? 0 : store_->Rows().size();
}

int NoteListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant NoteListModel::data(const QModelIndex& index, int role) const
{
    const NoteListItem* item = index.isValid() ? ItemAt(index.row()) : nullptr;
    if (!item)
        return QVariant();
    const notes_info& note = item->info_;
    const int box = store_->BoxType();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case PersonColumn: return item->personText_;
        case TitleColumn: return note.title;
        case DateColumn: return item->dateText_;
        default: return QVariant();
        }
    case NoteRole: return note.note;
    case TeamRole: return note.team;
    case SenderRole: return note.user;
    case BoxTypeRole: return box;
    // Only an Inbox note with readtime 0 counts as unread.
    case UnreadRole: return box == 0 && note.readtime == 0;
    case PersonTextRole: return item->personText_;
    case ToolTipTextRole: return item->recipientsToolTip_;
    case TitleRole: return note.title;
    case DateTextRole: return item->dateText_;
    // Statuses exist only for the Sent box; the 0 returned elsewhere has no status text.
    case StatusRole: return box == 1 ? int(note.status) : 0;
    case FileCountRole: return int(note.filecount);
    case PhotoUserRole:
        if (box == 0)
            return note.user;
        // The photo belongs to the sender in the Inbox and to the single recipient in the Sent
        // box; otherwise it is 0.
        return box == 1 && note.to.size() == 1 ? note.to.first().user : quint64(0);
    // Matches the cases that give a photo user, except a single recipient whose id is 0.
    case ProfileClickableRole: return box == 0 || (box == 1 && note.to.size() == 1);
    case RecipientCountRole: return note.to.size();
    default: return QVariant();
    }
}

QVariant NoteListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // The person column's header depends on the box type. Without a store, it is treated as box 0.
    const int box = store_ ? store_->BoxType() : 0;
    switch (section) {
    case PersonColumn:
        return box == 1 ? QCoreApplication::translate("NoteListWidget", "Recipients")
                        : QCoreApplication::translate("NoteListWidget", "Sender");
    case TitleColumn: return QCoreApplication::translate("NoteListWidget", "Title");
    case DateColumn: return QCoreApplication::translate("NoteListWidget", "Date");
    default: return QString();
    }
}

QHash<int, QByteArray> NoteListModel::roleNames() const
{
    // Keeps the base role names and adds a name for each custom role, so it can be looked up by
    // name.
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert(NoteRole, "note");
    names.insert(TeamRole, "team");
    names.insert(SenderRole, "sender");
    names.insert(BoxTypeRole, "boxType");
    names.insert(UnreadRole, "unread");
    names.insert(PersonTextRole, "personText");
    names.insert(ToolTipTextRole, "toolTipText");
    names.insert(TitleRole, "title");
    names.insert(DateTextRole, "dateText");
    names.insert(StatusRole, "status");
    names.insert(FileCountRole, "fileCount");
    names.insert(PhotoUserRole, "photoUser");
    names.insert(ProfileClickableRole, "profileClickable");
    names.insert(RecipientCountRole, "recipientCount");
    return names;
}
