#pragma once

// The rows of one feed list, in display order: the posts of a page (news feed, a user's page, a
// feed group's page, a team's page) and the rows a page puts around them (a header card at the
// top, a guide card, the footer row at the bottom). See Feed for the row kinds. The model never
// sorts: pages keep the newest post first by inserting newer posts above and appending pages of
// older ones. Qt Core/Gui only: no widget.
//
// Each row keeps its body laid out in a QTextDocument (BuildDocument): "@{id,name}" reads as the
// name (bold blue for people listed in the post's tagusers, bold grey for others), "#{n}" as "#n"
// (bold blue), web addresses become links, emoji small pictures, and a body the service cut ends
// in "...". FeedListItemDelegate measures and paints from it; the view hit-tests it.
//
// Roles: the display role is the row's shown body text, kFeedRole a copy of the record, kKindRole
// the row kind, kFeedIdRole the post number. Whoever changes a row in place (GetRow) calls
// RowChanged, which drops the row's measured height and tells the views.
//
// GUI thread. `rowsMutex_` (recursive, one per model) is held by AppendFeeds and LastFeed for
// their whole run.

#include "api/FeedGroupRecords.h"
#include "feed/list/FeedRow.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QRecursiveMutex>

#include <memory>
#include <vector>

class QTextDocument;

// The data of a feed group's header card: the group record of a get_feedgroup answer.
using FeedGroupHeader = feedgroup_info;

class FeedListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int kFeedRole = Qt::UserRole + 1;
    static constexpr int kKindRole = Qt::UserRole + 2;
    static constexpr int kFeedIdRole = Qt::UserRole + 3;
    // Point size of a body before the user's text scale.
    static constexpr int kBodyPointSize = 10;
    static constexpr int kEmojiSize = 18;

    explicit FeedListModel(QObject* parent = nullptr);
    ~FeedListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Default rows (a kind-1 record with post number 0, no document); false out of range.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // One row at a position; invalid, and nothing changes, when the post number is listed already
    // (0 never counts as listed) or the position is out of range.
    QModelIndex InsertFeed(int row, const Feed& feed);
    // A page of rows at the end, duplicates not looked for. With footer: an existing footer row
    // goes first (also for an empty page) and a new one follows the page. The index of the first
    // appended row; invalid for an empty page.
    QModelIndex AppendFeeds(const QVector<Feed>& feeds, bool withFooter);
    void Clear();
    void RemoveRow(int row);
    // For the first row with the record's post number: the media flag from the record's files and
    // the body laid out again from the row's own text. The caller updated the row's record first.
    // False when no row holds the number.
    bool RefreshFeed(const Feed& feed);
    // After a row's record was changed in place: its measured height goes and views repaint it.
    void RowChanged(int row);
    void SetGroupHeader(const FeedGroupHeader& header);
    const FeedGroupHeader& GroupHeader() const { return groupHeader_; }

    // Null for an invalid index or a row outside the list.
    FeedRow* GetRow(const QModelIndex& index) const;
    FeedRow* RowAt(int row) const;
    QTextDocument* GetDocument(const QModelIndex& index) const;
    // Look-ups of number 0 find nothing (header, footer and guide rows carry 0).
    FeedRow* FindFeed(quint64 feed) const;
    QModelIndex IndexOfFeed(quint64 feed) const;
    QModelIndex IndexOfFeedGroup(quint64 feedGroup) const;
    QModelIndex IndexOfTeam(quint64 team) const;
    QModelIndex IndexOfFooter() const;
    // The first and last rows with a post number: the anchors for newer and older pages.
    FeedRow* FirstFeed() const;
    FeedRow* LastFeed() const;
    bool HasNoFeeds() const;
    // The first row is a user, group or team header card.
    bool HasHeaderCard() const;
    // 0 for an empty model.
    int FirstRowKind() const;

    // No older posts exist: set by the pages when a page of older posts came back empty.
    bool IsAtEnd() const { return lastPageLoaded_; }
    void SetAtEnd(bool atEnd);

    // Lays the row's body out into the document; false (document untouched) for a blank body.
    static bool BuildDocument(FeedRow* row, QTextDocument* document);

private:
    void FillRow(FeedRow* row, const Feed& feed);

    std::vector<std::unique_ptr<FeedRow>> rows_;
    FeedGroupHeader groupHeader_;
    bool lastPageLoaded_ = false;
    mutable QRecursiveMutex rowsMutex_;
};
