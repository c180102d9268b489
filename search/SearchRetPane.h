#pragma once

// What the two panes of the unified search window share: the form (SearchPaneForm), the pane's own
// request object for pages and another for profile pictures, the team filter, the refusal of one
// character, the one-page-at-a-time rule with a search typed meanwhile run once that page has
// ended (its answer dropped), the 500 ms selection delay, boxes shown after the library's
// callback has returned, and the painting of the strips, the link button and the empty detail
// area. The panes say what a search sends and what a selected hit shows.

#include "api/FeedGroupRecords.h"
#include "api/Holvikapi.h"
#include "search/SearchPaneForm.h"
#include "search/SearchThumbRequests.h"

#include <QtCore/QModelIndex>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

class QListWidgetItem;
class QTimer;
class SearchRetList;

class SearchRetPane : public QWidget
{
    Q_OBJECT

public:
    ~SearchRetPane() override;

    // Empty: clears the pane; one character: refused with a box; else the first page, when a team
    // is chosen (a page on its way first ends).
    void Search(const QString& text);

    const search_pane_form& GetForm() const { return form_; }
    bool IsNoResults() const { return noResults_; }
    bool IsRequestPending() const { return api_.GetRequestCount() > 0; }
    // The detail area's text while it shows no hit and nothing is pending.
    virtual QString DetailText() const = 0;
    // A request of the pane is on its way: the empty detail area shows the loading image.
    virtual bool IsLoading() const { return IsRequestPending(); }

public slots:
    void OnCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnListScrollEnd();
    void OnTeamComboChanged(int index);
    void OnLinkButtonClicked();
    void OnClear();

protected:
    // hitOfRow: the team and author of a row, for its picture.
    SearchRetPane(SearchRetList* list, const char* paneName, const char* headerName, const char* areaName,
                  SearchThumbRequests::HitOfRow hitOfRow, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The current filter entry; a default one without.
    feedgroups_info CurrentEntry() const;
    QString GetSearchText() const;
    // A new generation: answers of earlier ones are dropped.
    void BeginSearch() { ++generation_; }
    void MarkSent() { sentGeneration_ = generation_; }
    // In a result callback: true when the answer is to be dropped (a newer search, or one typed
    // while it was on its way, which now runs).
    bool DropAnswer();
    void ShowErrorLater();
    void SetNoResults(bool noResults) { noResults_ = noResults; }
    // 100 ms from now: "No results" shows in a cleared pane.
    void ClearLater();

    // The first page of a word; false when nothing was sent.
    virtual bool StartSearch(const QString& text) = 0;
    virtual void RequestNextPage() = 0;
    virtual void ShowDetail(QListWidgetItem* item) = 0;
    virtual void CloseDetail() = 0;
    virtual bool HasDetail() const = 0;
    virtual void OpenHitElsewhere(QListWidgetItem* item) = 0;
    virtual void PaintHeader() = 0;
    virtual QString LinkText() const = 0;
    // Which entries the filter offers.
    virtual bool OffersEntry(const feedgroups_info& entry) const = 0;

public:
    void SetTeamFilter(const QVector<feedgroups_info>& groups, quint64 team);
    // Tests: the delay of "No results" (ClearLater); 0 or less: the normal 100 ms. The timer is
    // the pane's child "noResultsTimer".
    static void SetNoResultsDelayForTest(int ms);

protected:
    SearchRetList* list_;
    search_pane_form form_;
    Holvikapi api_;
    SearchThumbRequests thumbs_;
    QFont boldFont_;
    QFont smallFont_;

private:
    bool firstShow_ = true;
    bool noResults_ = false;
    int timerId_ = 0;
    QTimer* clearTimer_;
    quint64 clearGeneration_ = 0;
    quint64 generation_ = 0;
    quint64 sentGeneration_ = 0;
    bool hasQueued_ = false;
    QString queuedText_;
};
