#pragma once

#include "api/FeedGroupRecords.h"
#include "app/CallRecorder.h"
#include "events/FeedEventReceiver.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class QLineEdit;

// The feed tab. This recording placeholder takes the feed and feed-group events until the real
// feed pages replace it; closing it emits sig_close, which closes the windows tied to the tab. It
// holds the feed-group list that tests give it and the group search line; it never has a post open.
class MainFeedWidget : public QWidget, public FeedEventReceiver
{
    Q_OBJECT

public:
    explicit MainFeedWidget(QWidget* parent = nullptr);

    // The group list and the selected group (0: none), as the group page would load them.
    void SetFeedGroupList(const QVector<feedgroups_info>& groups, quint64 selected);
    void GetFeedGroupList(QVector<feedgroups_info>& groups, quint64& selected) const;
    bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info& info) const;

    // The search lines and the open post's back button.
    QLineEdit* GetGroupSearchEdit() const { return groupSearchEdit_; }
    // The open post's search line; null while no post is open.
    QLineEdit* GetDetailSearchEdit() const { return nullptr; }
    void ShowDetailSearch();
    void CloseDetailSearch();
    void FocusGroupSearch();
    void ClearGroupSearch();
    void DetailGoBack();
    // True when a mention or tag popup of the reply input was open (none in this placeholder).
    bool CloseTagPopup();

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

    QVector<feedgroups_info> groups_;
    quint64 selectedGroup_ = 0;
    QLineEdit* groupSearchEdit_ = nullptr;
    CallRecorder recorder_{"MainFeedWidget"};
};
