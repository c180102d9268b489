#pragma once

#include "app/CallRecorder.h"
#include "feed/Feed.h"

#include <QtWidgets/QWidget>

class QLineEdit;

// The detail view of one post. This recording placeholder keeps what the feed tab gives it (the
// post, the reply to show, the scroll-to-replies flag) and what a test says it shows (the post's
// feed group and team); it loads nothing. Whether the user may leave it is what a test scripted
// (true by default).
class FeedDetailView : public QWidget
{
    Q_OBJECT

public:
    explicit FeedDetailView(quint64 feed, QWidget* parent = nullptr);

    quint64 GetFeed() const { return feed_; }
    void SetFeed(quint64 feed) { feed_ = feed; }
    quint64 GetFeedGroup() const { return feedGroup_; }
    quint64 GetTeam() const { return team_; }
    // What a loaded post would tell the view.
    void SetShownPost(quint64 feedGroup, quint64 team);
    quint64 GetReplyToShow() const { return reply_; }
    void SetReplyToShow(quint64 reply) { reply_ = reply; }
    bool GetScrollBottom() const { return scrollBottom_; }
    void SetScrollBottom(bool scrollBottom) { scrollBottom_ = scrollBottom; }

    // E.g. "ReloadFeed:8,1".
    void ReloadFeed(bool clear);
    bool ConfirmLeave();
    void SetLeaveAnswer(bool leave) { leaveAnswer_ = leave; }
    QLineEdit* GetSearchEdit() const { return searchEdit_; }
    void ShowSearch();
    void CloseSearch();
    bool CloseTagPopup();
    void SetGroupName(const QString& name);
    // Live events of the shown post, e.g. "OnEventAddReply:5,0", "EventNewLike:7".
    void OnEventAddReply(quint64 reply, bool scroll);
    void EventDeleteReply(quint64 reply);
    void EventNewLike(quint64 user);
    void EventCancelLike(quint64 user);
    void EventNewLikeReply(quint64 reply, quint64 user);
    void EventCancelLikeReply(quint64 reply, quint64 user);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_FeedDeleted(Feed feed);
    void sig_FeedDataChanged(Feed feed, bool updateDoc);
    void sig_NotifyFeedRead(qulonglong feed);
    void sig_FeedWatchStateChange(qulonglong feed);

public slots:
    void OnPrevButtonClicked();
    // E.g. "OnScrollToWidget:buttonsBase_" (a reply input asks to be scrolled into view).
    void OnScrollToWidget(QWidget* widget);

private:
    quint64 feed_ = 0;
    quint64 feedGroup_ = 0;
    quint64 team_ = 0;
    quint64 reply_ = 0;
    bool scrollBottom_ = false;
    bool leaveAnswer_ = true;
    QLineEdit* searchEdit_ = nullptr;
    CallRecorder recorder_{"FeedDetailView"};
};
