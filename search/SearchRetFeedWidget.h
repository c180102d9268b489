#pragma once

// The post page of the unified search window: a filter of teams and feed groups and the post hits
// on the left, the selected post read-only in a FeedDetailView (view mode 1, the word picked out)
// under a header with its feed group, its team and "Goto Feed" on the right. Words are searched
// with get_feed_search, 20 hits a page; "#" and a number that fits 32 bits looks one post up
// with get_feed_summary ("#0" answers "This feed doesn't exist." without a request). A usage
// event goes out for every page with hits. GUI thread only.

#include "search/SearchRetPane.h"

#include <QtCore/QPointer>

class FeedDetailView;
class SearchRetFeedList;
struct feed_search_info;
struct get_feed_search_Ret;
struct get_feed_summary_Ret;

class SearchRetFeedWidget : public SearchRetPane
{
    Q_OBJECT

public:
    explicit SearchRetFeedWidget(QWidget* parent = nullptr);
    ~SearchRetFeedWidget() override;

    SearchRetFeedList* GetList() const { return retList_; }
    FeedDetailView* GetDetailView() const;
    QString DetailText() const override;
    // The number a text looks up ("#" and digits that fit 32 bits); -1 for a word.
    static qint64 FeedNumberOf(const QString& text);

public slots:
    void OnDestroyedFeedDetailView(QObject* obj);
    void OnFeedDetailViewComplete();

protected:
    bool StartSearch(const QString& text) override;
    void RequestNextPage() override;
    void ShowDetail(QListWidgetItem* item) override;
    void CloseDetail() override;
    bool HasDetail() const override;
    void OpenHitElsewhere(QListWidgetItem* item) override;
    void PaintHeader() override;
    QString LinkText() const override { return tr("Goto Feed"); }
    bool OffersEntry(const feedgroups_info&) const override { return true; }

private:
    SearchRetFeedWidget(SearchRetFeedList* list, QWidget* parent);
    bool SendPage(const QString& word, quint64 base);
    void OnSearchResult(const get_feed_search_Ret& ret);
    void OnSummaryResult(const get_feed_summary_Ret& ret);
    void AddResults(const QVector<feed_search_info>& hits);
    void ShowNoResults(const QString& text);

    SearchRetFeedList* retList_;
    FeedDetailView* detailView_ = nullptr;
    QString noResultsText_;
};
