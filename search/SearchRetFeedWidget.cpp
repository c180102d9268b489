/*
 * Runs the post search of the unified window's post page and shows the chosen post. A typed text
 * becomes either a word search, sent a page at a time with the last hit's feed as the next base,
 * or a lookup of one post by number. Every request is preceded by MarkSent, and every answer first
 * checks DropAnswer and returns if told to. Answers are appended to the list. ShowDetail replaces
 * any earlier FeedDetailView in the detail area, and detailView_ is reset by CloseDetail or by the
 * view's own destruction.
 */
#include "search/SearchRetFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "app/AnalyticsEvents.h"
#include "app/TextPatterns.h"
#include "feed/detail/FeedDetailView.h"
#include "org/TeamComboBox.h"
#include "org/TeamPool.h"
#include "search/SearchHost.h"
#include "search/SearchPanePaint.h"
#include "search/SearchRetFeedList.h"
#include "search/SearchRetFeedListItem.h"
#include "search/SearchStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QRegExp>
#include <QtWidgets/QVBoxLayout>

using namespace SearchStyle;

SearchRetFeedWidget::SearchRetFeedWidget(QWidget* parent)
    : SearchRetFeedWidget(new SearchRetFeedList, parent)
{
}

// The delegating constructor makes the list first, so the same list object goes to the base pane
// and into retList_.
SearchRetFeedWidget::SearchRetFeedWidget(SearchRetFeedList* list, QWidget* parent)
    : SearchRetPane(list, "SearchRetFeedWidget", "feedGroupInfoWidget_", "detailViewWidget_", SearchThumbRequests::HitsOf(list), parent)
    , retList_(list)
{
    // The closed box shows an entry's name alone.
    form_.teamCombo_->showTeamName_ = false;
}

SearchRetFeedWidget::~SearchRetFeedWidget()
{
    // The view goes with the pane's children, after this part of the pane.
    if (detailView_)
        disconnect(detailView_, nullptr, this, nullptr);
}

FeedDetailView* SearchRetFeedWidget::GetDetailView() const
{
    return detailView_;
}

bool SearchRetFeedWidget::HasDetail() const
{
    // True while a detail view exists; the pointer is reset when the view is closed or destroyed.
    return detailView_;
}

QString SearchRetFeedWidget::DetailText() const
{
    // In the no-results state the area shows the last text ShowNoResults stored; otherwise it
    // shows a prompt.
    return IsNoResults() ? noResultsText_ : tr("Search the word.");
}

qint64 SearchRetFeedWidget::FeedNumberOf(const QString& text)
{
    // Worked cases: "#123" gives 123; "#" gives -1 because an empty string does not parse;
    // "#99999999999" gives -1 because it overflows int; any text without a leading "#" gives -1.
    if (!text.startsWith(QLatin1Char('#')))
        return -1;
    const QString rest = text.mid(1);
    if (rest.contains(QRegExp(REGEXP_NOT_DIGIT)))
        return -1;
    bool ok = false;
    const int number = rest.toInt(&ok, 10);
    return ok ? qint64(number) : -1;
}

// ---- searching

bool SearchRetFeedWidget::StartSearch(const QString& text)
{
    const feedgroups_info entry = CurrentEntry();
    const qint64 number = FeedNumberOf(text);
    // A negative number means a word search. The first page is sent with base 0, and the list is
    // cleared only after the request has gone out.
    if (number < 0) {
        if (!SendPage(text, 0))
            return false;
        SetNoResults(false);
        OnClear();
        return true;
    }
    get_feed_summary_Arg arg;
    arg.feed = quint64(number);
    arg.mode = false;
    MarkSent();
    if (number == 0) {
        // No post has number 0: answered here, as the service would.
        get_feed_summary_Ret ret;
        ret.http_result = 404;
        ret.arg = arg;
        ret.team = entry.team;
        OnSummaryResult(ret);
        // The no-results text is shown, but false is returned and the list is left to ClearLater.
        return false;
    }
    // If the call could not be made, the old hits stay and false goes back to the caller.
    if (!ApiCallTo(&api_, &Holvikapi::get_feed_summary, arg, this, &SearchRetFeedWidget::OnSummaryResult))
        return false;
    SetNoResults(false);
    OnClear();
    return true;
}

bool SearchRetFeedWidget::SendPage(const QString& word, quint64 base)
{
    const feedgroups_info entry = CurrentEntry();
    get_feed_search_Arg arg;
    arg.team = entry.team;
    // A page shorter than kPageSize tells OnSearchResult that every hit has been loaded.
    arg.limit = kPageSize;
    arg.base = base;
    arg.query = word;
    arg.group = entry.feedgroup;
    MarkSent();
    return ApiCallTo(&api_, &Holvikapi::get_feed_search, arg, this, &SearchRetFeedWidget::OnSearchResult);
}

void SearchRetFeedWidget::RequestNextPage()
{
    // Each further page starts from the last hit's feed with the keyword of the latest answer. An
    // empty list sends nothing, because HitAt(-1) is null.
    if (const SearchRetFeedListItem* last = retList_->HitAt(retList_->count() - 1))
        SendPage(retList_->keyword_, last->feed);
}

void SearchRetFeedWidget::ShowNoResults(const QString& text)
{
    noResultsText_ = text;
    ClearLater();
}

void SearchRetFeedWidget::OnSearchResult(const get_feed_search_Ret& ret)
{
    if (DropAnswer())
        return;
    if (ret.http_result != 0) {
        ShowErrorLater();
        return;
    }
    retList_->SetKeyword(ret.arg.query);
    // Cleared on every page and set again below when the page came back short.
    retList_->allLoaded_ = false;
    // An empty page after earlier pages is not a no-results case and only marks the list fully
    // loaded; the message appears only when the first answer is empty and the list is empty too.
    if (ret.feeds.isEmpty() && retList_->count() == 0) {
        ShowNoResults(tr("No results were found."));
        return;
    }
    AddResults(ret.feeds);
    // Only the first page selects row 0, so later pages keep the current selection.
    if (ret.arg.base == 0 && retList_->count() > 0) {
        retList_->setCurrentRow(0);
        retList_->StartScrollStopTimer();
    }
    // For example, 20 hits asked for and 7 returned marks the list as fully loaded.
    if (ret.feeds.size() < ret.arg.limit)
        retList_->allLoaded_ = true;
    if (!ret.feeds.isEmpty()) {
        if (SearchHost* host = SearchHost::Get())
            host->SendAnalyticsEvent(AnalyticsEvents::kSearch, AnalyticsEvents::kSearchAction,
                                     AnalyticsEvents::kSearchGroupfeedPc);
    }
    form_.detailArea_->update();
}

void SearchRetFeedWidget::OnSummaryResult(const get_feed_summary_Ret& ret)
{
    if (DropAnswer())
        return;
    if (ret.http_result == 403) {
        ShowNoResults(tr("This feed isn't from group feeds you joined."));
        return;
    }
    if (ret.http_result == 404) {
        ShowNoResults(tr("This feed doesn't exist."));
        return;
    }
    if (ret.http_result != 0) {
        ShowErrorLater();
        return;
    }
    if (ret.content.isEmpty()) {
        ShowNoResults(tr("No results were found."));
        return;
    }
    // The keyword becomes "#" followed by the number, for example "#123", and the detail view uses
    // it as its highlight text.
    retList_->SetKeyword(QStringLiteral("#%1").arg(ret.arg.feed));
    // A lookup gives a single hit, so paging ends at once.
    retList_->allLoaded_ = true;
    feed_search_info hit;
    hit.feedgroup = ret.feedgroup;
    hit.groupname = ret.groupname;
    hit.feed = ret.arg.feed;
    hit.user = ret.user;
    hit.len = ret.len;
    hit.content = ret.content;
    hit.created = ret.created;
    hit.cut = ret.cut;
    // The post's own team, from the summary.
    hit.team = ret.team != 0 ? ret.team : CurrentEntry().team;
    AddResults({hit});
    retList_->setCurrentRow(0);
    retList_->StartScrollStopTimer();
    form_.detailArea_->update();
}

void SearchRetFeedWidget::AddResults(const QVector<feed_search_info>& hits)
{
    // Hits are appended at the end in the order the service gave them.
    for (const feed_search_info& hit : hits)
        retList_->insertItem(retList_->count(), new SearchRetFeedListItem(hit));
}

// ---- the selected hit

void SearchRetFeedWidget::ShowDetail(QListWidgetItem* item)
{
    const auto* hit = dynamic_cast<const SearchRetFeedListItem*>(item);
    if (!hit)
        return;
    // A hit with feed 0 hides the header and closes any open view, leaving the detail area to
    // paint its text.
    if (hit->feed == 0) {
        form_.header_->hide();
        form_.header_->update();
        CloseDetail();
        return;
    }
    // The previous view is closed before the new one is made, so the area holds at most one view.
    CloseDetail();
    SearchHost* host = SearchHost::Get();
    detailView_ = new FeedDetailView(hit->feed, form_.detailArea_);
    if (host && host->GetFeedHost())
        detailView_->SetHost(host->GetFeedHost());
    // With WA_DeleteOnClose, the close in CloseDetail deletes the view, and its destroyed signal
    // then finds detailView_ already reset.
    detailView_->setAttribute(Qt::WA_DeleteOnClose);
    detailView_->SetViewMode(1);
    detailView_->SetHighlightText(retList_->keyword_);
    connect(detailView_, &QObject::destroyed, this, &SearchRetFeedWidget::OnDestroyedFeedDetailView);
    // The host is looked up when the notice fires, so a host removed in the meantime receives
    // nothing.
    connect(detailView_, &FeedDetailView::sig_NotifyFeedRead, this, [](qulonglong feed) {
        if (SearchHost* searchHost = SearchHost::Get())
            searchHost->NotifyFeedRead(feed);
    });
    connect(detailView_, &FeedDetailView::sig_loadComplete, this, &SearchRetFeedWidget::OnFeedDetailViewComplete);
    detailView_->resize(form_.detailArea_->size());
    detailView_->show();
    form_.detailLayout_->addWidget(detailView_);
    form_.header_->show();
}

void SearchRetFeedWidget::CloseDetail()
{
    if (!detailView_)
        return;
    // detailView_ is cleared before the close, so neither HasDetail nor the destroyed handler sees
    // the view that is being taken down.
    FeedDetailView* view = detailView_;
    detailView_ = nullptr;
    form_.detailLayout_->removeWidget(view);
    view->close();
}

void SearchRetFeedWidget::OnDestroyedFeedDetailView(QObject* obj)
{
    // The destruction of a view that has already been replaced is ignored.
    if (obj == detailView_)
        detailView_ = nullptr;
}

void SearchRetFeedWidget::OnFeedDetailViewComplete()
{
    form_.header_->update();
}

void SearchRetFeedWidget::OpenHitElsewhere(QListWidgetItem* item)
{
    const auto* hit = dynamic_cast<const SearchRetFeedListItem*>(item);
    SearchHost* host = SearchHost::Get();
    if (!hit || !host)
        return;
    // The post is shown in the feed tab first, and only then does the search window close.
    host->ShowFeedDetail(hit->feed, 0, 0);
    host->CloseSearchWidget();
}

void SearchRetFeedWidget::PaintHeader()
{
    // Reads the team and the feed group from the view, so this needs detailView_ to be set; team 0
    // leaves the badge out.
    const quint64 team = detailView_->GetTeam();
    SearchPanePaint::PaintHeader(form_.header_, form_.linkButton_->width(), detailView_->GetShownFeed().groupname,
                                 team != 0 ? TeamPool::GetTeamName(team) : QString(), boldFont_, smallFont_);
}
