#pragma once

#include "app/CallRecorder.h"
#include "events/FeedEventReceiver.h"

#include <QtWidgets/QWidget>

// The feed tab. This recording placeholder takes the feed and feed-group events until the real
// feed pages replace it; closing it emits sig_close, which closes the windows tied to the tab.
class MainFeedWidget : public QWidget, public FeedEventReceiver
{
    Q_OBJECT

public:
    explicit MainFeedWidget(QWidget* parent = nullptr);

    // E.g. "OnEventNewFeed:70" (the feed, or the feed group of a group event).
    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_close();

public slots:
    void OnEventNewFeed(const get_events_Ret::Event_Feed* e) override;
    void OnEventFeedAtTag(const get_events_Ret::Event_Feed* e) override;
    void OnEventDeleteFeed(const get_events_Ret::Event_Feed* e) override;
    void OnEventModifyFeed(const get_events_Ret::Event_Feed* e) override;
    void OnEventNewReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventFeedReplyTag(const get_events_Ret::Event_Feed* e) override;
    void OnEventDeleteReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventModifyReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventWatchChange(const get_events_Ret::Event_Feed* e) override;
    void OnEventNewLike(const get_events_Ret::Event_Feed* e) override;
    void OnEventCancelLike(const get_events_Ret::Event_Feed* e) override;
    void OnEventNewLikeReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventCancelLikeReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventFeedGroupConfigChange(const get_events_Ret::Event_FeedGroup* e) override;
    void OnEventFeedGroupNewFeed(const get_events_Ret::Event_FeedGroup* e) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Record(const char* slot, quint64 id);

    CallRecorder recorder_{"MainFeedWidget"};
};
