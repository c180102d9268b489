/*
 * Keeps the rows of one feed list as owned FeedRow objects in display order and serves them to Qt
 * views through the standard list-model calls and extra roles. Each row carries a copy of its Feed
 * record plus a QTextDocument built from its body by BuildDocument, which FillRow, RefreshFeed and
 * the footer path in AppendFeeds create or rebuild. Changes go through
 * beginInsertRows/endInsertRows, beginRemoveRows/endRemoveRows or reset, so views stay in step.
 * Look-ups scan linearly and return the first match. Post, group and team number 0 is never
 * matched. AppendFeeds and LastFeed lock the recursive rowsMutex_ while the other members do not.
 */
#include "feed/list/FeedListModel.h"

#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilMarkup.h"
#include "app/FontHelper.h"

#include <QtCore/QMutexLocker>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

FeedListModel::FeedListModel(QObject* parent) : QAbstractListModel(parent) {}

FeedListModel::~FeedListModel() = default;

int FeedListModel::rowCount(const QModelIndex& parent) const
{
    // A list model has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant FeedListModel::data(const QModelIndex& index, int role) const
{
    const FeedRow* row = GetRow(index);
    if (!row)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // Without a document (rows from insertRows) the display text is empty, not an error.
        return row->document ? row->document->toPlainText() : QString();
    case kFeedRole:
        // Slices the row down to its Feed base and copies that record into the variant.
        return QVariant::fromValue(static_cast<const Feed&>(*row));
    case kKindRole:
        return row->kind;
    case kFeedIdRole:
        return row->feed;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> FeedListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(kFeedRole, "feedRecord");
    names.insert(kKindRole, "kind");
    names.insert(kFeedIdRole, "feed");
    return names;
}

bool FeedListModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to rowCount() is accepted and appends. For example, with 5 rows insertRows(5, 2)
    // adds rows 5 and 6, while insertRows(6, 1) returns false.
    if (parent.isValid() || count < 1 || row < 0 || row > rowCount())
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    std::vector<std::unique_ptr<FeedRow>> added;
    added.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        added.push_back(std::make_unique<FeedRow>());
    // The new rows are built first and then moved in with one insert, so the vector grows once per
    // call.
    rows_.insert(rows_.begin() + row, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
    return true;
}

bool FeedListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The whole span must exist. With 5 rows, removeRows(3, 2) removes rows 3 and 4, while
    // removeRows(4, 2) returns false and leaves the list unchanged.
    if (parent.isValid() || count < 1 || row < 0 || row + count > rowCount())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}

void FeedListModel::FillRow(FeedRow* row, const Feed& feed)
{
    // Overwrites the whole record part of the row, leaving the layout fields to the steps below.
    static_cast<Feed&>(*row) = feed;
    // The row's previous document is deleted here before its replacement is made, so refilling a
    // row does not keep the old layout.
    delete row->document;
    row->document = new QTextDocument;
    // Undo history is not kept for these display-only documents.
    row->document->setUndoRedoEnabled(false);
    // tagRanges is filled by BuildDocument, so stale ranges must go first or a blank body would
    // keep the old ones.
    row->tagRanges.clear();
    BuildDocument(row, row->document);
    row->hasMedia = FeedRow::HasMediaFiles(feed.files);
    // The height measured for the old content no longer fits, so it is dropped.
    row->ForgetHeight();
}

QModelIndex FeedListModel::InsertFeed(int row, const Feed& feed)
{
    // A post already listed gives an invalid index and inserts nothing. Rows with number 0 skip
    // this check, so several of them may coexist.
    if (feed.feed != 0 && FindFeed(feed.feed))
        return QModelIndex();
    if (row < 0 || row > rowCount())
        return QModelIndex();
    auto added = std::make_unique<FeedRow>();
    // The row is filled before beginInsertRows so views only ever see it complete.
    FillRow(added.get(), feed);
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, std::move(added));
    endInsertRows();
    return index(row, 0);
}

QModelIndex FeedListModel::AppendFeeds(const QVector<Feed>& feeds, bool withFooter)
{
    if (withFooter) {
        const QModelIndex footer = IndexOfFooter();
        // The old footer goes even when the page turns out empty, and this happens before the lock
        // is taken.
        if (footer.isValid())
            RemoveRow(footer.row());
    }
    QMutexLocker lock(&rowsMutex_);
    if (feeds.isEmpty())
        return QModelIndex();
    const int first = rowCount();
    // The rows are filled before the views hear of them, so that they measure filled rows.
    std::vector<std::unique_ptr<FeedRow>> added;
    // One extra slot is reserved for a possible footer row.
    added.reserve(size_t(feeds.size() + 1));
    for (const Feed& feed : feeds) {
        added.push_back(std::make_unique<FeedRow>());
        FillRow(added.back().get(), feed);
    }
    if (withFooter) {
        added.push_back(std::make_unique<FeedRow>());
        // Kind 2 marks the footer, which IndexOfFooter looks for. It gets an empty document but no
        // record.
        added.back()->kind = 2;
        added.back()->document = new QTextDocument;
    }
    beginInsertRows(QModelIndex(), first, first + int(added.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
    // Points at the first appended row, or at the footer when only a footer was added. With 10
    // rows and a page of 3, the result is row 10.
    return index(first, 0);
}

void FeedListModel::Clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void FeedListModel::RemoveRow(int row)
{
    removeRows(row, 1);
}

bool FeedListModel::RefreshFeed(const Feed& feed)
{
    const QModelIndex at = IndexOfFeed(feed.feed);
    FeedRow* row = GetRow(at);
    if (!row)
        return false;
    // Only the media flag and the document are refreshed from the given record. The body text
    // comes from the row's own content.
    row->hasMedia = FeedRow::HasMediaFiles(feed.files);
    if (!row->document)
        row->document = new QTextDocument;
    // The existing document is cleared and reused instead of being replaced, so a pointer taken
    // earlier through GetDocument stays valid.
    row->document->clear();
    row->tagRanges.clear();
    BuildDocument(row, row->document);
    RowChanged(at.row());
    return true;
}

void FeedListModel::RowChanged(int row)
{
    FeedRow* changed = RowAt(row);
    if (!changed)
        return;
    changed->ForgetHeight();
    const QModelIndex at = index(row, 0);
    emit dataChanged(at, at);
}

void FeedListModel::SetGroupHeader(const FeedGroupHeader& header)
{
    groupHeader_ = header;
}

FeedRow* FeedListModel::GetRow(const QModelIndex& index) const
{
    // An index from another model, or from a column other than 0, yields null rather than a row of
    // this model.
    if (!index.isValid() || index.model() != this || index.column() != 0)
        return nullptr;
    return RowAt(index.row());
}

FeedRow* FeedListModel::RowAt(int row) const
{
    return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)].get() : nullptr;
}

QTextDocument* FeedListModel::GetDocument(const QModelIndex& index) const
{
    const FeedRow* row = GetRow(index);
    return row ? row->document : nullptr;
}

FeedRow* FeedListModel::FindFeed(quint64 feed) const
{
    return GetRow(IndexOfFeed(feed));
}

QModelIndex FeedListModel::IndexOfFeed(quint64 feed) const
{
    if (feed == 0)
        return QModelIndex();
    // Scans in display order and returns the first row with this number.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->feed == feed)
            return index(int(i), 0);
    }
    return QModelIndex();
}

QModelIndex FeedListModel::IndexOfFeedGroup(quint64 feedGroup) const
{
    if (feedGroup == 0)
        return QModelIndex();
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->feedgroup == feedGroup)
            return index(int(i), 0);
    }
    return QModelIndex();
}

QModelIndex FeedListModel::IndexOfTeam(quint64 team) const
{
    if (team == 0)
        return QModelIndex();
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->team == team)
            return index(int(i), 0);
    }
    return QModelIndex();
}

QModelIndex FeedListModel::IndexOfFooter() const
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Finds the first kind-2 row. AppendFeeds removes the old footer before adding a new one,
        // so at most one is expected at a time.
        if (rows_[i]->kind == 2)
            return index(int(i), 0);
    }
    return QModelIndex();
}

FeedRow* FeedListModel::FirstFeed() const
{
    for (const auto& row : rows_) {
        if (row->feed != 0)
            return row.get();
    }
    return nullptr;
}

FeedRow* FeedListModel::LastFeed() const
{
    // Unlike FirstFeed, this scan holds rowsMutex_, which AppendFeeds also holds while it inserts.
    QMutexLocker lock(&rowsMutex_);
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
        if ((*it)->feed != 0)
            return it->get();
    }
    return nullptr;
}

bool FeedListModel::HasNoFeeds() const
{
    return FirstFeed() == nullptr;
}

bool FeedListModel::HasHeaderCard() const
{
    const int kind = FirstRowKind();
    // Kinds 4, 5 and 6 are the header cards that can only stand in the first row.
    return kind == 4 || kind == 5 || kind == 6;
}

int FeedListModel::FirstRowKind() const
{
    return rows_.empty() ? 0 : rows_.front()->kind;
}

void FeedListModel::SetAtEnd(bool atEnd)
{
    // A repeated value does nothing, so the last row is not repainted needlessly.
    if (lastPageLoaded_ == atEnd)
        return;
    lastPageLoaded_ = atEnd;
    // The last row's bottom margin and the footer's picture follow the flag.
    if (!rows_.empty())
        RowChanged(rowCount() - 1);
}

bool FeedListModel::BuildDocument(FeedRow* row, QTextDocument* document)
{
    // A body of only whitespace leaves the document as it was, including its default font and
    // margin.
    if (!row || !document || row->content.trimmed().isEmpty())
        return false;
    document->setDocumentMargin(0);
    QFont font = document->defaultFont();
    font.setPointSize(FontHelper::ScaledSize(kBodyPointSize, true));
    document->setDefaultFont(font);
    // Plain text is set first. The emoji pictures, markup and links are then applied to that text
    // in place.
    document->setPlainText(row->content);
    CommonUtil::ReplaceEmojiWithImages(document, kEmojiSize, kEmojiSize);
    // Fills row->tagRanges with document positions, which the loop below and FeedListView::TagAt
    // both rely on.
    CommonUtil::ParseMarkupInDocument(document, row->taguser_ids, row->tagRanges);
    CommonUtil::LinkifyUrls(document);
    for (const TagRange& range : row->tagRanges) {
        QTextCursor cursor(document);
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        // Character formats are merged, so link or emoji formats already present stay. Only ranges
        // of kind 2 get false as the flag.
        cursor.mergeCharFormat(CommonUtil::MentionCharFormat(range.kind != 2));
    }
    if (row->cut) {
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        // An empty char format stops the trailing "..." from taking the format of a link or
        // mention that ends the body.
        cursor.insertText(QStringLiteral("..."), QTextCharFormat());
    }
    return true;
}
