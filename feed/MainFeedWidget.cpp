/*
 * Builds the feed tab as a vertical stack, the group search line over the news feed, and routes
 * the news feed's row-reload and post-deleted signals to the tab's handlers. Each feed and
 * feed-group event handler logs its own name with the post's or group's id. The owned host reaches
 * the news feed only as a raw pointer, so the destructor deletes the news feed before the host
 * member is released.
 */
#include "feed/MainFeedWidget.h"

#include "feed/FeedHost.h"
#include "feed/RecentFeedWidget.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
// Unscaled pixels, passed straight to setMinimumSize without DpiUtil::Scale.
constexpr int kNewsFeedMinimumWidth = 400;
}

MainFeedWidget::MainFeedWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainFeedWidget"));
    auto* layout = new QVBoxLayout(this);
    groupSearchEdit_ = new QLineEdit(this);
    groupSearchEdit_->setObjectName(QStringLiteral("groupSearchEdit_"));
    layout->addWidget(groupSearchEdit_);
    recentFeedWidget_ = new RecentFeedWidget(this);
    recentFeedWidget_->setObjectName(QStringLiteral("recentFeedWidget_"));
    recentFeedWidget_->setMinimumSize(kNewsFeedMinimumWidth, 0);
    layout->addWidget(recentFeedWidget_, 1);
    connect(recentFeedWidget_, &CustomFeedWidget::sig_ReloadFeedRow, this, &MainFeedWidget::ReloadFeedRow);
    // OnFeedDeleted is overloaded, so qOverload picks the reference form that fits the signal's
    // argument.
    connect(recentFeedWidget_, &CustomFeedWidget::sig_FeedDeleted, this,
            qOverload<const Feed&>(&MainFeedWidget::OnFeedDeleted));
}

// The explicit delete is needed because members such as host_ are destroyed before the QWidget
// base deletes its child widgets.
MainFeedWidget::~MainFeedWidget()
{
    // The pages go before the host they point at.
    delete recentFeedWidget_;
}

void MainFeedWidget::SetHost(std::unique_ptr<FeedHost> host)
{
    // The tab keeps ownership; the news feed gets a raw pointer that stays valid while host_ holds
    // this host.
    host_ = std::move(host);
    recentFeedWidget_->SetHost(host_.get());
}

void MainFeedWidget::ShowDetailSearch()
{
    recorder_.Record(QStringLiteral("ShowDetailSearch"));
}

void MainFeedWidget::CloseDetailSearch()
{
    recorder_.Record(QStringLiteral("CloseDetailSearch"));
}

void MainFeedWidget::FocusGroupSearch()
{
    recorder_.Record(QStringLiteral("FocusGroupSearch"));
    groupSearchEdit_->setFocus();
}

void MainFeedWidget::ClearGroupSearch()
{
    recorder_.Record(QStringLiteral("ClearGroupSearch"));
    groupSearchEdit_->clear();
}

void MainFeedWidget::closeEvent(QCloseEvent* event)
{
    // sig_close is emitted before the base handler runs; whether the event is accepted is left to
    // QWidget.
    emit sig_close();
    QWidget::closeEvent(event);
}

void MainFeedWidget::Record(const char* slot, quint64 id)
{
    // The slot name is read as Latin-1 and joined to the id with a colon.
    recorder_.Record(QStringLiteral("%1:%2").arg(QLatin1String(slot)).arg(id));
}

// Each handler reads e->feed with no null check, so callers must pass a live event.
void MainFeedWidget::OnEventNewFeed(const get_events_Ret::Event_Feed* e) { Record("OnEventNewFeed", e->feed); }
void MainFeedWidget::OnEventFeedAtTag(const get_events_Ret::Event_Feed* e) { Record("OnEventFeedAtTag", e->feed); }
void MainFeedWidget::OnEventDeleteFeed(const get_events_Ret::Event_Feed* e) { Record("OnEventDeleteFeed", e->feed); }
void MainFeedWidget::OnEventModifyFeed(const get_events_Ret::Event_Feed* e) { Record("OnEventModifyFeed", e->feed); }
void MainFeedWidget::OnEventNewReply(const get_events_Ret::Event_Feed* e) { Record("OnEventNewReply", e->feed); }
void MainFeedWidget::OnEventFeedReplyTag(const get_events_Ret::Event_Feed* e) { Record("OnEventFeedReplyTag", e->feed); }
void MainFeedWidget::OnEventDeleteReply(const get_events_Ret::Event_Feed* e) { Record("OnEventDeleteReply", e->feed); }
void MainFeedWidget::OnEventModifyReply(const get_events_Ret::Event_Feed* e) { Record("OnEventModifyReply", e->feed); }
void MainFeedWidget::OnEventWatchChange(const get_events_Ret::Event_Feed* e) { Record("OnEventWatchChange", e->feed); }
void MainFeedWidget::OnEventNewLike(const get_events_Ret::Event_Feed* e) { Record("OnEventNewLike", e->feed); }
void MainFeedWidget::OnEventCancelLike(const get_events_Ret::Event_Feed* e) { Record("OnEventCancelLike", e->feed); }
void MainFeedWidget::OnEventNewLikeReply(const get_events_Ret::Event_Feed* e) { Record("OnEventNewLikeReply", e->feed); }
void MainFeedWidget::OnEventCancelLikeReply(const get_events_Ret::Event_Feed* e)
{
    Record("OnEventCancelLikeReply", e->feed);
}
void MainFeedWidget::OnEventFeedGroupConfigChange(const get_events_Ret::Event_FeedGroup* e)
{
    // Group events log the feed-group id where feed events log the post id.
    Record("OnEventFeedGroupConfigChange", e->feedgroup);
}
void MainFeedWidget::OnEventFeedGroupNewFeed(const get_events_Ret::Event_FeedGroup* e)
{
    Record("OnEventFeedGroupNewFeed", e->feedgroup);
}

void MainFeedWidget::OnNotifyFeed(FeedNotifyInfo info)
{
    Record("OnNotifyFeed", info.feed);
}
