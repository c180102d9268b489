/*
 * Implements MsgListModel, where rows_ owns one heap record per row. Every change to the list goes
 * through insertRows and removeRows, so views get their begin and end notices. InsertMessage adds
 * an empty row, copies the record in with setData, then emits dataChanged itself. data answers the
 * custom roles from the record, the picture pool and the read counts, and builds the display text
 * with the static line helpers. TrimWindow chooses the message and pill rows to drop and hands
 * them to RemoveRowList.
 */
#include "rooms/MsgListModel.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/ResourceTextDocument.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"

#include <QtCore/QDateTime>
#include <QtGui/QPixmap>

namespace {

// The display name is looked up in the team pool by the record's team and user.
QString SenderName(const msg_info& msg)
{
    return TeamPool::GetUserName(msg.team, msg.user);
}

QString CreatedText(const msg_info& msg)
{
    // created holds seconds since the epoch.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(msg.created));
    return CommonUtil::FormatDashedDateTime(time.date(), time);
}

}  // namespace

MsgListModel::MsgListModel(QObject* parent) : QAbstractListModel(parent) {}

MsgListModel::~MsgListModel() = default;

int MsgListModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat list: a valid parent has no child rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

bool MsgListModel::IsRowIndex(const QModelIndex& index) const
{
    // Every accessor goes through this check, so an index from another model, another column or a
    // removed row yields nothing instead of reading past rows_.
    return index.isValid() && index.model() == this && index.column() == 0 && index.row() >= 0 &&
           index.row() < int(rows_.size());
}

QVariant MsgListModel::data(const QModelIndex& index, int role) const
{
    const msg_info* msg = GetMessage(index);
    if (!msg)
        return QVariant();
    switch (role) {
    // The display role falls through to the second switch, which picks the text by row kind.
    case Qt::DisplayRole: break;
    case kMessageRole: return QVariant::fromValue(*msg);
    // Rows of kind 0 or below get a name only when they carry a user.
    case kSenderNameRole: return msg->type > 0 || msg->user != 0 ? SenderName(*msg) : QString();
    case kTimeRole: return QDateTime::fromSecsSinceEpoch(qint64(msg->created));
    case kKindRole: return msg->type;
    case kThumbnailKeyRole:
        // Only file messages (kind 2) that carry a thumbnail path get a key.
        return msg->type == 2 && !msg->file.thumbnail.path.isEmpty()
                   ? PixPool::MakeThumbUrl(msg->file.thumbnail.host, msg->file.thumbnail.path, kThumbnailSize)
                   : QString();
    case kSenderPictureKeyRole: return PixPool::GetProfileThumbUrl(msg->team, msg->user, kProfileSize);
    case Qt::DecorationRole: {
        const QString key = PixPool::GetProfileThumbUrl(msg->team, msg->user, kProfileSize);
        // An empty key gives a null pixmap without asking the pool.
        return key.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(key, true);
    }
    case kReadCountRole: {
        uint count = 0;
        // Without a count, an empty QVariant lets the painter tell "no count" apart from a count
        // of 0.
        return readCounts_.FindCount(msg->msg, count) ? QVariant(count) : QVariant();
    }
    default: return QVariant();
    }
    switch (msg->type) {
    case 1: return TextMessageLine(*msg);
    case 2: return FileMessageLine(*msg);
    case 3: return InviteMessageText(*msg);
    case 4: return QuitMessageText(*msg);
    case 5: return DeletedMessageLine(*msg);
    case -1:
    case -2:
    // Divider, notice and pill rows show their content as is. The other made-up kinds have no
    // text.
    case -9: return msg->content;
    default: return QString();
    }
}

quint64 MsgListModel::FirstMessageId(bool withMemberEvents) const
{
    const msg_info* msg = FirstMessage(withMemberEvents);
    // Returns 0 when no row of the requested kinds exists.
    return msg && msg->type > 0 ? msg->msg : 0;
}

quint64 MsgListModel::LastMessageId(bool withMemberEvents) const
{
    const msg_info* msg = LastMessage(withMemberEvents);
    return msg && msg->type > 0 ? msg->msg : 0;
}

void MsgListModel::RowChanged(const QModelIndex& index)
{
    if (IsRowIndex(index))
        emit dataChanged(index, index);
}

void MsgListModel::SetReadCounts(const QVector<msg_count_info>& ranges)
{
    readCounts_.SetRanges(ranges);
}

bool MsgListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != kMessageRole || !IsRowIndex(index) || !value.canConvert<msg_info>())
        return false;
    *rows_[size_t(index.row())] = value.value<msg_info>();
    return true;
}

bool MsgListModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (count <= 0 || parent.isValid())
        return false;
    const int size = int(rows_.size());
    // For example, row -1 on a 5-row list becomes 5, which appends.
    if (row < 0 || row > size)
        row = size;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    std::vector<std::unique_ptr<msg_info>> added;
    added.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        added.push_back(std::make_unique<msg_info>());
    // All new records are built first, then inserted in one step, so the vector shifts its tail
    // only once.
    rows_.insert(rows_.begin() + row, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
    return true;
}

bool MsgListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    const int size = int(rows_.size());
    // Rejected calls return false without any begin or end notice to the views.
    if (parent.isValid() || size == 0 || row < 0 || row >= size || count == 0 || count < -1)
        return false;
    // For example, with 10 rows, row 7 and count 5, only rows 7 to 9 are removed.
    if (count == -1 || count > size - row)
        count = size - row;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}

QModelIndex MsgListModel::InsertMessage(int row, const msg_info& msg)
{
    const int size = int(rows_.size());
    // This uses the same clamping as insertRows, so index(at, 0) is the row that was just
    // inserted.
    const int at = row < 0 || row > size ? size : row;
    if (!insertRows(at, 1))
        return QModelIndex();
    const QModelIndex added = index(at, 0);
    setData(added, QVariant::fromValue(msg), kMessageRole);
    // An empty role list marks every role changed. It is needed because setData emits nothing.
    emit dataChanged(added, added, {});
    return added;
}

QModelIndex MsgListModel::AppendMessage(const msg_info& msg)
{
    return InsertMessage(-1, msg);
}

void MsgListModel::RemoveRow(int row)
{
    removeRows(row, 1);
}

void MsgListModel::Clear()
{
    // On an empty list, removeRows refuses and nothing is emitted.
    removeRows(0, rowCount());
}

const msg_info* MsgListModel::GetMessage(const QModelIndex& index) const
{
    return IsRowIndex(index) ? rows_[size_t(index.row())].get() : nullptr;
}

msg_info* MsgListModel::GetMessageAt(const QModelIndex& index)
{
    return IsRowIndex(index) ? rows_[size_t(index.row())].get() : nullptr;
}

const msg_info* MsgListModel::GetLastRecord() const
{
    // On an empty list, row -1 gives an invalid index and so a null pointer.
    return GetMessage(index(rowCount() - 1, 0));
}

const msg_info* MsgListModel::FindMessage(quint64 id) const
{
    return GetMessage(FindIndex(id));
}

msg_info* MsgListModel::FindMessage(quint64 id)
{
    return GetMessageAt(FindIndex(id));
}

QModelIndex MsgListModel::FindIndex(quint64 id) const
{
    // Local rows carry id 0, so 0 never matches.
    if (id == 0)
        return QModelIndex();
    // The scan runs from the top, so the first match is the upper row.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->msg == id)
            return index(int(i), 0);
    }
    return QModelIndex();
}

bool MsgListModel::IsMessageKind(int type, bool withMemberEvents)
{
    return type == 1 || type == 2 || type == 5 || (withMemberEvents && (type == 3 || type == 4));
}

const msg_info* MsgListModel::FirstMessage(bool withMemberEvents) const
{
    for (const auto& row : rows_) {
        if (IsMessageKind(row->type, withMemberEvents))
            return row.get();
    }
    return nullptr;
}

const msg_info* MsgListModel::LastMessage(bool withMemberEvents) const
{
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
        if (IsMessageKind((*it)->type, withMemberEvents))
            return it->get();
    }
    return nullptr;
}

void MsgListModel::SetMaxMessages(int count)
{
    // Zero or a negative count becomes 1.
    maxMessages_ = qMax(1, count);
}

int MsgListModel::MessageRowCount() const
{
    int count = 0;
    for (const auto& row : rows_) {
        // Only service kinds count toward the limit; rows the program makes never do.
        if (row->type >= 1 && row->type <= 5)
            ++count;
    }
    return count;
}

int MsgListModel::TrimWindow(bool keepTop)
{
    // For example, with 1005 message rows and a maximum of 1000, excess is 5.
    const int excess = MessageRowCount() - maxMessages_;
    if (excess <= 0)
        return 0;
    const int size = int(rows_.size());
    auto isMessage = [this](int row) { return rows_[size_t(row)]->type >= 1 && rows_[size_t(row)]->type <= 5; };
    auto isPill = [this](int row) { return rows_[size_t(row)]->type == -9; };

    // The messages that go: the first `excess` from the trimmed end. `kept` is the message next
    // to them that stays (the first kept one when trimming the top, the last when the bottom).
    QVector<bool> gone(size, false);
    int left = excess;
    int kept = -1;
    const int step = keepTop ? -1 : 1;
    // When trimming the bottom (keepTop), the walk goes upward from the last row; otherwise it
    // goes downward from row 0. At least one message always remains after the excess, so kept is
    // always found.
    for (int row = keepTop ? size - 1 : 0; row >= 0 && row < size; row += step) {
        if (!isMessage(row))
            continue;
        if (left == 0) {
            kept = row;
            break;
        }
        gone[row] = true;
        --left;
    }
    // A pill heads the rows down to the next pill; one whose rows all lie in the trimmed part and
    // held a message that goes, goes with it.
    int nextPill = size;
    bool dayLostMessage = false;
    // The walk goes bottom-up so that nextPill is the pill below this one (or size).
    // dayLostMessage records whether any row of that day is gone.
    for (int row = size - 1; row >= 0; --row) {
        if (gone[row])
            dayLostMessage = true;
        if (!isPill(row))
            continue;
        // When trimming the bottom, a day lies wholly in the trimmed part if its pill is below
        // kept. When trimming the top, the day must end before kept. For example, with pills at 0
        // and 4 and kept at 6, only the pill at 0 can go.
        const bool trimmedPart = keepTop ? row > kept : nextPill <= kept;
        if (trimmedPart && dayLostMessage)
            gone[row] = true;
        nextPill = row;
        dayLostMessage = false;
    }

    QVector<int> rows;
    int above = 0;
    for (int row = 0; row < size; ++row) {
        if (!gone[row])
            continue;
        rows.append(row);
        // Gone rows all lie above kept when trimming the top and all below it when trimming the
        // bottom. The result is therefore either the whole removed count or 0.
        if (row < kept)
            ++above;
    }
    RemoveRowList(rows);
    return above;
}

void MsgListModel::RemoveRowList(const QVector<int>& rows)
{
    // The list is walked from its end, grouping consecutive rows. For example, {2,3,4,8,9} becomes
    // removeRows(8, 2) then removeRows(2, 3). Removing lower rows first keeps the upper row
    // numbers valid.
    int end = rows.size() - 1;
    while (end >= 0) {
        int start = end;
        while (start > 0 && rows[start - 1] == rows[start] - 1)
            --start;
        removeRows(rows[start], end - start + 1);
        end = start - 1;
    }
}

QString MsgListModel::TextMessageLine(const msg_info& msg)
{
    ResourceTextDocument document;
    // The "..." is appended before tag parsing, so it becomes part of the document.
    document.setPlainText(msg.cut ? msg.content + QStringLiteral("...") : msg.content);
    QVector<TagRange> ranges;
    // Only the document's plain text after parsing is used; the returned ranges are not.
    CommonUtil::ParseTagsInDocument(&document, ranges);
    // The multi-argument arg substitutes in one pass, so a "%" inside a name or text is not
    // replaced again.
    return QStringLiteral("[%1] [%2] %3").arg(SenderName(msg), CreatedText(msg), document.toPlainText());
}

QString MsgListModel::FileMessageLine(const msg_info& msg)
{
    return QStringLiteral("[%1] [%2] %3 (%4) (%5)")
        .arg(SenderName(msg), CreatedText(msg), tr("File"), msg.file.name,
             CommonUtil::FormatFileSize(qint64(msg.file.size)));
}

QString MsgListModel::DeletedMessageLine(const msg_info& msg)
{
    return QStringLiteral("[%1] [%2] %3").arg(SenderName(msg), CreatedText(msg), DeletedMessageText());
}

QString MsgListModel::DeletedMessageText()
{
    return tr("This message has been deleted.");
}

QString MsgListModel::InviteMessageText(const msg_info& msg)
{
    const QString honorific = tr("sir");
    const QString inviter = SenderName(msg) + honorific;
    QString names;
    int named = 0;
    for (const quint64 user : msg.users) {
        // Users after kMaxInvitedNames are counted, not named.
        if (named == kMaxInvitedNames)
            break;
        names += TeamPool::GetUserName(msg.team, user);
        names += honorific;
        names += QStringLiteral(", ");
        ++named;
    }
    // This removes the trailing ", " after the last name.
    if (named > 0)
        names.chop(2);
    // For example, 503 invited users give 500 names and "3 others".
    if (msg.users.size() > named)
        return tr("%0 has invited %1 and %2 others.").arg(inviter, names, QString::number(msg.users.size() - named));
    return tr("%0 invite %1.").arg(inviter, names);
}

QString MsgListModel::QuitMessageText(const msg_info& msg)
{
    // The leaver's name gets the same honorific as the names in invitation lines.
    return tr("%0 quit.").arg(SenderName(msg) + tr("sir"));
}
