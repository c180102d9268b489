// The live feed and feed-group events: every open page and the detail view brought up to date,
// the group list's new-post counts and membership, and the feed popups with their sentences.
//
// The event thread waits while a slot runs and frees the record afterwards: nothing here keeps
// the pointer. The summary requests carry the ids and flags their answers need in their own copy.

#include "feed/tab/MainFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "base/Log.h"
#include "events/AlertStore.h"
#include "events/PushNotifier.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/list/FeedHost.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/PersonalFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/pages/TeamFeedWidget.h"
#include "org/TeamPool.h"

namespace {

using Type = get_events_Ret::EventType;

// A person's name; the placeholder's for somebody the organisation store does not know.
QString NameOf(quint64 team, quint64 user)
{
    // The store is asked for the team's user first; the name is empty only when neither that user
    // nor the placeholder record is found.
    if (const user_info* known = TeamPool::GetUser(team, user, 0))
        return known->name;
    const user_info* unknown = TeamPool::GetUnknownUser();
    return unknown ? unknown->name : QString();
}

// Empty for somebody the store does not know.
QString KnownNameOf(quint64 team, quint64 user)
{
    const user_info* known = TeamPool::GetUser(team, user, 0);
    // Callers use the empty result to pick a sentence without the comment author's name and to
    // leave that name out of the popup's names.
    return known ? known->name : QString();
}

QString FirstLine(const QString& text)
{
    // The text up to the first line break: "Hello\nworld" gives "Hello", a text without a break
    // comes back whole, and an empty text stays empty.
    return text.section(QLatin1Char('\n'), 0, 0);
}

// The rest of a reply's popup record: type, post, reply and watch flag from the request's copy,
// the rest from the summary.
FeedNotifyInfo ReplyNotice(const get_feed_reply_summary_Ret& ret, FeedNotifyInfo info)
{
    // The title and names set by the caller are kept, because only the other fields are
    // overwritten on this copy.
    info.kind = ret.arg.event_type;
    info.feed = ret.arg.feed;
    info.reply = ret.arg.reply;
    info.watch = ret.arg.watch;
    info.team = ret.team;
    info.feed_group = ret.feedgroup;
    info.sender = ret.user;
    info.content = FirstLine(ret.content);
    info.group_name = ret.groupname;
    return info;
}

bool AlertAllows(quint64 feedgroup, bool watch, bool FeedGroupAlert::*flag)
{
    // A group without an alert record gives no popup, even for a watched post; otherwise the
    // chosen flag (alertfeed or alertreply) or the watch flag allows it. For example, alertfeed
    // false and watch true gives true.
    const FeedGroupAlert* alert = AlertStore::GetInstance()->FindFeedGroupAlert(feedgroup);
    return alert && (alert->*flag || watch);
}

}  // namespace

bool MainFeedWidget::DetailShows(quint64 feed) const
{
    // The QPointer is null once the view is destroyed, so a closed view shows no post.
    return detailView_ && detailView_->GetFeed() == feed;
}

void MainFeedWidget::LoadNewerOnPages(const get_events_Ret::Event_Feed* e, bool shownTargetsOnly)
{
    // The news feed always fetches newer posts, whatever the mode.
    recentFeedWidget_->LoadRecentFeeds();
    if (groupPage_ && (!shownTargetsOnly || groupPage_->isVisible()) && groupPage_->GetFeedGroup() == e->feedgroup)
        groupPage_->LoadRecentFeeds();
    // The group page must show the event's group in both modes, but the personal and team pages
    // are matched and checked for visibility only when shownTargetsOnly is set; otherwise any open
    // one reloads.
    if (personalPage_ && (!shownTargetsOnly || (personalPage_->isVisible() && personalPage_->GetUser() == e->user)))
        personalPage_->LoadRecentFeeds();
    if (teamPage_ && (!shownTargetsOnly || (teamPage_->isVisible() && teamPage_->Team() == e->team)))
        teamPage_->LoadRecentFeeds();
}

// ---- Posts ----

void MainFeedWidget::OnEventNewFeed(const get_events_Ret::Event_Feed* e)
{
    // Each page only when it is shown and shows the post's group, author or team.
    LoadNewerOnPages(e, true);
    // Without a host, or for one's own post, the pages are refreshed but there is no count and no
    // popup.
    if (!host_ || e->user == host_->GetMyUserIndex())
        return;
    // Each new-post event adds one to the group's count.
    SetNewFeedCount(e->feedgroup, 1);
    // A pushed post gets its popup whatever the group's alert settings are.
    if (!e->push && !AlertAllows(e->feedgroup, e->watch, &FeedGroupAlert::alertfeed))
        return;
    RequestFeedSummary(e->feed, Type::et_feed_feed);
}

void MainFeedWidget::OnEventFeedAtTag(const get_events_Ret::Event_Feed* e)
{
    // A tag reloads every open page, and the summary is asked for with no host or author check.
    LoadNewerOnPages(e, false);
    RequestFeedSummary(e->feed, Type::et_feed_tagfeed);
}

void MainFeedWidget::OnEventDeleteFeed(const get_events_Ret::Event_Feed* e)
{
    // Zero ids and groups that are not in the group list are ignored.
    if (e->feedgroup == 0 || e->feed == 0 || !FindFeedGroup(e->feedgroup))
        return;
    // A post record carrying only the event's post, group and team ids is handed to each page.
    Feed feed;
    feed.feed = e->feed;
    feed.feedgroup = e->feedgroup;
    feed.team = e->team;
    if (groupPage_ && groupPage_->GetFeedGroup() == e->feedgroup)
        groupPage_->RemoveFeed(&feed);
    if (teamPage_ && teamPage_->Team() == e->team)
        teamPage_->RemoveFeed(&feed);
    // The personal page is given the post whichever user it shows.
    if (personalPage_)
        personalPage_->RemoveFeed(&feed);
    if (DetailShows(e->feed))
        CloseFeedDetail();
    recentFeedWidget_->RemoveFeed(&feed);
}

void MainFeedWidget::OnEventModifyFeed(const get_events_Ret::Event_Feed* e)
{
    // Only posts of listed groups are fetched again; a watch change reloads the post regardless.
    if (FindFeedGroup(e->feedgroup))
        ReloadFeedRow(e->feed, true);
}

void MainFeedWidget::OnEventWatchChange(const get_events_Ret::Event_Feed* e)
{
    ReloadFeedRow(e->feed, true);
}

// ---- Replies ----

void MainFeedWidget::OnEventNewReply(const get_events_Ret::Event_Feed* e)
{
    // When the detail view shows the post it gets the reply itself, and the lists are not told
    // here; otherwise the news feed and each open page are told that the post has a new reply.
    if (DetailShows(e->feed)) {
        detailView_->EventNewReply(e->reply);
    } else {
        recentFeedWidget_->EventNewReply(e->feed);
        for (CustomFeedWidget* page : {static_cast<CustomFeedWidget*>(groupPage_.data()),
                                       static_cast<CustomFeedWidget*>(teamPage_.data()),
                                       static_cast<CustomFeedWidget*>(personalPage_.data())}) {
            if (page)
                page->EventNewReply(e->feed);
        }
    }
    // A popup needs a host, another person's reply, inform equal to 1 and the group's reply alert
    // or the watch flag. There is no push override here.
    if (!host_ || e->user == host_->GetMyUserIndex() || e->inform != 1 ||
        !AlertAllows(e->feedgroup, e->watch, &FeedGroupAlert::alertreply))
        return;
    RequestReplySummary(e, Type::et_feed_reply);
}

void MainFeedWidget::OnEventFeedReplyTag(const get_events_Ret::Event_Feed* e)
{
    // An open detail view takes the reply; otherwise the post's reply count is fetched again for
    // the lists.
    if (DetailShows(e->feed))
        detailView_->EventNewReply(e->reply);
    else
        RequestReplyCount(e->feed);
    // A tag in a reply is always announced, with no alert or author check.
    RequestReplySummary(e, Type::et_feed_tagreply);
}

void MainFeedWidget::OnEventDeleteReply(const get_events_Ret::Event_Feed* e)
{
    if (DetailShows(e->feed))
        detailView_->EventDeleteReply(e->reply);
    else
        RequestReplyCount(e->feed);
}

void MainFeedWidget::OnEventModifyReply(const get_events_Ret::Event_Feed* e)
{
    // Only the detail view shows the edited reply's text; the lists are left as they are.
    if (DetailShows(e->feed))
        detailView_->OnEventAddReply(e->reply, false);
}

// ---- Likes ----

void MainFeedWidget::ApplyLike(const get_events_Ret::Event_Feed* e, bool liked)
{
    // The detail view first, then every page that lists the post.
    if (DetailShows(e->feed))
        liked ? detailView_->EventNewLike(e->user) : detailView_->EventCancelLike(e->user);
    // Each open page receives the like with the post id and decides for itself whether it lists
    // the post.
    for (CustomFeedWidget* page : OpenPages())
        liked ? page->EventNewLike(e->feed, e->user) : page->EventCancelLike(e->feed, e->user);
}

void MainFeedWidget::OnEventNewLike(const get_events_Ret::Event_Feed* e)
{
    ApplyLike(e, true);
}

void MainFeedWidget::OnEventCancelLike(const get_events_Ret::Event_Feed* e)
{
    ApplyLike(e, false);
}

// The pages show no reply likes.
void MainFeedWidget::OnEventNewLikeReply(const get_events_Ret::Event_Feed* e)
{
    if (DetailShows(e->feed))
        detailView_->EventNewLikeReply(e->reply, e->user);
}

void MainFeedWidget::OnEventCancelLikeReply(const get_events_Ret::Event_Feed* e)
{
    if (DetailShows(e->feed))
        detailView_->EventCancelLikeReply(e->reply, e->user);
}

// ---- Feed groups ----

void MainFeedWidget::OnEventFeedGroupConfigChange(const get_events_Ret::Event_FeedGroup* e)
{
    // Level 2 entry recording the team and group of every configuration event.
    WriteLog(2, "MainFeedWidget::OnEventFeedGroupConfigChange", "%ls",
             qUtf16Printable(QStringLiteral("[team:%1, feedgroup:%2]").arg(e->team).arg(e->feedgroup)));
    const quint64 feedgroup = e->feedgroup;
    switch (e->type) {
    case Type::et_feedgroup_config:
        // The group's record arrives later and updates the list through its answer.
        RequestFeedGroupInfo(feedgroup);
        break;
    case Type::et_feedgroup_join:
    case Type::et_feedgroup_autojoin: {
        // A group already listed needs no rebuild.
        if (!IsFeedGroupListed(feedgroup)) {
            // A burst of joins rebuilds the list once.
            if (groupListReloadTimer_ != 0)
                killTimer(groupListReloadTimer_);
            // Restarting the timer on each join delays the rebuild: joins at 0 ms and 1000 ms give
            // one rebuild at about 2500 ms, handled in timerEvent.
            groupListReloadTimer_ = startTimer(kGroupListReloadMs);
        }
        // Only team and feedgroup are set. With shownTargetsOnly false, LoadNewerOnPages reads
        // just feedgroup (for the group page), so every open page reloads.
        get_events_Ret::Event_Feed joined;
        joined.team = e->team;
        joined.feedgroup = feedgroup;
        LoadNewerOnPages(&joined, false);
        if (groupPage_ && groupPage_->GetFeedGroup() == feedgroup)
            groupPage_->LoadFeedGroupInfo();
        break;
    }
    case Type::et_feedgroup_detach:
        // The group leaves the list if it is there, and its posts leave every page even when it is
        // not listed.
        if (IsFeedGroupListed(feedgroup))
            RemoveFeedGroup(feedgroup);
        RemoveFeedGroupFeeds(feedgroup);
        if (groupPage_ && groupPage_->GetFeedGroup() == feedgroup) {
            CloseGroupPage();
            // The news feed is shown only while the list still reports a selected group.
            if (groupList_->HasSelectedGroup())
                ShowNewsFeed();
        }
        break;
    default:
        break;
    }
}

void MainFeedWidget::OnEventFeedGroupNewFeed(const get_events_Ret::Event_FeedGroup* e)
{
    // A null event is dropped before its fields are read for the log.
    if (!e)
        return;
    WriteLog(2, "MainFeedWidget::OnEventFeedGroupNewFeed", "%ls",
             qUtf16Printable(QStringLiteral("[feedgroup:%1, newfeed:%2]").arg(e->feedgroup).arg(e->newfeed)));
    // The count is the event's newfeed value, unlike the single post counted per new-post event.
    SetNewFeedCount(e->feedgroup, e->newfeed);
}

// ---- Popups ----

void MainFeedWidget::RequestFeedSummary(quint64 feed, int eventType)
{
    get_feed_summary_Arg arg;
    arg.feed = feed;
    arg.mode = false;
    // The answer reads the event type back from ret.arg to choose its sentence.
    arg.event_type = eventType;
    ApiCallTo(feedApi_.get(), &Holvikapi::get_feed_summary, arg, this, &MainFeedWidget::_get_feed_summary_finished_callback);
}

void MainFeedWidget::RequestReplySummary(const get_events_Ret::Event_Feed* e, int eventType)
{
    get_feed_reply_summary_Arg arg;
    arg.feed = e->feed;
    arg.reply = e->reply;
    arg.watch = e->watch;
    arg.event_type = eventType;
    // Tag replies get their own callback because their sentences differ; both use the same
    // request.
    if (eventType == Type::et_feed_tagreply)
        ApiCallTo(feedApi_.get(), &Holvikapi::get_feed_reply_summary, arg, this,
                  &MainFeedWidget::_get_feed_reply_tag_summary_finished_callback);
    else
        ApiCallTo(feedApi_.get(), &Holvikapi::get_feed_reply_summary, arg, this,
                  &MainFeedWidget::_get_feed_reply_summary_finished_callback);
}

void MainFeedWidget::_get_feed_summary_finished_callback(const get_feed_summary_Ret& ret)
{
    // A failed request shows no popup.
    if (ret.http_result != 0)
        return;
    const QString sender = NameOf(ret.team, ret.user);
    const QString group = ret.groupname;
    FeedNotifyInfo info;
    info.kind = ret.arg.event_type;
    info.team = ret.team;
    info.feed_group = ret.feedgroup;
    info.feed = ret.arg.feed;
    info.sender = ret.user;
    info.push = ret.push;
    info.watch = ret.watch;
    // A tag names only the sender; a new post names the sender and the group.
    info.title = ret.arg.event_type == Type::et_feed_tagfeed ? tr("%0 tagged you in post.").arg(sender)
                                                             : tr("%0 wrote a new post in %1.").arg(sender, group);
    info.names = QStringList{sender, group};
    info.content = FirstLine(ret.content);
    info.group_name = group;
    OnNotifyFeed(info);
}

void MainFeedWidget::_get_feed_reply_summary_finished_callback(const get_feed_reply_summary_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    // Without a host, me is 0, so the sentences about "your" posting and comments apply only when
    // the owner or comment author is 0.
    const quint64 me = host_ ? host_->GetMyUserIndex() : 0;
    const QString owner = NameOf(ret.team, ret.feeduser);
    const QString replier = NameOf(ret.team, ret.user);
    const QString commenter = KnownNameOf(ret.team, ret.replyuser);
    FeedNotifyInfo info;
    // When the summary's parent equals the reply, the sentence speaks of the post's owner;
    // otherwise it speaks of the comment's author: you, a known person, or nobody named.
    if (ret.parent == ret.arg.reply) {
        info.title = ret.feeduser == me ? tr("%0 was reply in your posting.").arg(replier)
                                        : tr("%0 was reply in %1's posting.").arg(replier, owner);
    } else if (ret.replyuser == me) {
        info.title = tr("%0 replied to your comment.").arg(replier);
    } else if (!commenter.isEmpty()) {
        info.title = tr("%0 replied to %1's comment.").arg(replier, commenter);
    } else {
        info.title = tr("%0 replied to comment.").arg(replier);
    }
    // The order is replier, owner, then the comment's author when known.
    info.names = QStringList{replier, owner};
    if (!commenter.isEmpty())
        info.names.append(commenter);
    OnNotifyFeed(ReplyNotice(ret, info));
}

void MainFeedWidget::_get_feed_reply_tag_summary_finished_callback(const get_feed_reply_summary_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    const QString tagger = NameOf(ret.team, ret.user);
    const QString commenter = KnownNameOf(ret.team, ret.replyuser);
    FeedNotifyInfo info;
    // The name of the comment's author is used only for an answer to a comment whose author the
    // store knows.
    info.title = ret.parent == ret.arg.reply || commenter.isEmpty()
                     ? tr("%0 was tagging you in a reply.").arg(tagger)
                     : tr("%0 was tagging you in a reply in %1's comment.").arg(tagger, commenter);
    info.names = QStringList{tagger, ret.groupname};
    if (!commenter.isEmpty())
        info.names.append(commenter);
    OnNotifyFeed(ReplyNotice(ret, info));
}

void MainFeedWidget::OnNotifyFeed(FeedNotifyInfo notifyInfo)
{
    // Without a host, or while signed out, the popup is dropped.
    if (host_ && host_->IsSignedIn())
        PushNotifier::GetInstance()->ShowFeedPopup(notifyInfo);
}
