#pragma once

// The notification panel: two lists (general and watched posts) loaded page by page from the
// server and kept current from the server events, rows marked read, unread or deleted, clicks that
// open the post, feed group or profile a row points to, and the three unread counts behind the
// top bar's badges (read after each sig_updateNews). One per signed-in session, without parent;
// a close request only hides it until ForceClose. All its calls go through its own library object.
//
// At most one page request per list and direction is in flight. An update asked for meanwhile by
// the events of a later poll runs once after the answer; rows already listed are never listed
// twice.

#include "api/EventRecords.h"
#include "events/NotifyEventReceiver.h"

#include <QtCore/QList>
#include <QtCore/QModelIndex>
#include <QtWidgets/QWidget>

#include <memory>

class FeedInformList;
class FeedInformListItem;
class Holvikapi;
class QListWidgetItem;
class QPushButton;
struct delete_inform_feeds_Ret;
struct get_inform_feeds_Ret;
struct get_news_Ret;
struct put_inform_feed_reset_Ret;

class NotifyWidget : public QWidget, public NotifyEventReceiver
{
    Q_OBJECT

public:
    explicit NotifyWidget(QWidget* parent = nullptr);
    ~NotifyWidget() override;

    // Both lists from their first page (or marked, while hidden), then the note count.
    void Refresh();
    // Lets the window close (and so be deleted) and closes it.
    void ForceClose();
    // get_news: 16 the note count, 12 the two notification counts.
    void RequestNews();
    void RequestInformNews();
    // 1 the watch tab, anything else the general tab.
    void ChangeView(int view);
    // List 0 is the general list, 1 the watch list.
    void UpdateCurrent(int list);
    void UpdateRecent(int list);
    void UpdatePast(int list);
    // Runs the update the list still owes; false (asking the counts when told) while unavailable.
    bool UpdateNoti(int list, bool askCounts);
    // A deletion made on the server.
    void DeleteNoti(quint64 noti, bool watch, int read);

    int FeedNewsCount() const { return feedNewsCount_; }
    int WatchNewsCount() const { return watchNewsCount_; }
    int NoteNewsCount() const { return noteNewsCount_; }
    // The same counts under the names the main window reads them by.
    int GetInformFeedCount() const { return feedNewsCount_; }
    int GetInformWatchCount() const { return watchNewsCount_; }
    int GetNoteCount() const { return noteNewsCount_; }
    // Test seam: the counts a get_news answer would bring; emits sig_updateNews.
    void SetCountsForTest(int informwatch, int informfeed, int note);

    FeedInformList* GetList(int list) const;
    QPushButton* GetTabButton(int list) const;
    // 0 nothing owed, 1 reload from the first page, 2 fetch newer rows.
    int ListState(int list) const { return list == 1 ? watchListState_ : feedListState_; }

signals:
    void sig_updateNews();

public slots:
    void OnEventNotify(const get_events_Ret::Event* e) override;
    void OnRepaintViewPort();
    void OnFeedRead(qulonglong feedIndex);
    void OnGroupRead(qulonglong feedGroupIndex);
    void OnFeedRefreshAll();
    void OnFeedWatchStateChange(qulonglong feedIndex);
    void OnLanguageChanged();
    void OnInformListItemClicked(QListWidgetItem* item);
    void OnInformListMenuChangeUnread(FeedInformListItem* informItem);
    void OnInformListMenuDeleteRead();
    void OnInformListMenuDeleteAll();
    void OnInformListScrollVisibleUser(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnInformListScrollEnd();
    void OnTabButtonWatch();
    void OnTabButtonFeed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One page request per list and direction: whether it is in flight, the poll batch during
    // which it went out, and whether a later batch asked for the update again meanwhile.
    struct Flight
    {
        bool busy = false;
        quint64 batch = 0;
        bool owed = false;
    };

    void SetupForm();
    void ConnectList(FeedInformList* list);
    bool IsAvailable(int list) const;
    // The visible list (the general list first); null when neither is.
    FeedInformList* VisibleList() const;
    int ListOf(const FeedInformList* list) const;
    void FetchPage(int list, int direction, quint64 base);
    void RequestCounts(int mask);
    void DeleteRow(FeedInformList* list, FeedInformListItem* item);
    void ConfirmDelete(int read);
    void InsertRows(FeedInformList* list, const get_inform_feeds_Ret& ret);
    void PaintTabButton(QPushButton* button);
    void ProcessVisibleRows();
    void OpenRow(FeedInformList* list, FeedInformListItem* item);

    void _get_inform_feeds_finished_callback(const get_inform_feeds_Ret& ret);
    void _delete_inform_feeds_finished_callback(const delete_inform_feeds_Ret& ret);
    void _put_inform_feed_reset_finished_callback(const put_inform_feed_reset_Ret& ret);
    void _get_news_finished_callback(const get_news_Ret& ret);

    std::unique_ptr<Holvikapi> api_;
    QPushButton* tabButtonFeed_ = nullptr;
    QPushButton* tabButtonWatch_ = nullptr;
    FeedInformList* feedInformList_ = nullptr;
    FeedInformList* watchInformList_ = nullptr;
    int watchNewsCount_ = 0;
    int feedNewsCount_ = 0;
    int noteNewsCount_ = 0;
    bool watchNeverShown_ = true;
    bool feedNeverShown_ = true;
    int watchListState_ = 1;
    int feedListState_ = 1;
    bool firstShow_ = true;
    bool confirmOpen_ = false;
    bool closeAllowed_ = false;
    Flight flights_[2][3];
    // An event of the poll batch is being handled (see FetchPage).
    bool inEvent_ = false;
    // Rows whose pictures are wanted: the list and the first and last row (-1 up to the end).
    struct VisibleRows
    {
        int list = 0;
        int first = -1;
        int last = -1;
    };
    QList<VisibleRows> visibleQueue_;
    bool clickBusy_ = false;
    bool scrollEndBusy_ = false;
    bool visibleBusy_ = false;
};
