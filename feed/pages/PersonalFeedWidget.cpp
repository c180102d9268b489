/*
 * Loads and shows one user's posts in one team. Refresh loads the first page at once for the
 * signed-in user's own page. For a colleague it first asks the service for their team record;
 * OnUserTeam stores that record in TeamPool and then loads the first page. SetTarget increments
 * generation_ and Refresh copies it into askedGeneration_, so a record that arrives after a later
 * SetTarget fails the match and is dropped. Paging is the base class's; this class supplies the
 * user id, the header row and the title.
 */
#include "feed/pages/PersonalFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "app/DpiUtil.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>

PersonalFeedWidget::PersonalFeedWidget(qulonglong team, qulonglong user, QWidget* parent) : CustomFeedWidget(parent)
{
    user_.team = team;
    user_.index = user;
    DpiUtil::ScaleWidgetTree(this);
}

bool PersonalFeedWidget::IsOwnPage() const
{
    // False without a host or for user 0, even when the host's own index is also 0.
    return Host() && user_.index != 0 && user_.index == Host()->GetMyUserIndex();
}

void PersonalFeedWidget::SetTarget(qulonglong team, qulonglong user)
{
    Model()->SetAtEnd(false);
    ScrollToTop();
    // The whole record is reset so no name or other field of the earlier user survives; only team
    // and index are set again.
    user_ = user_info();
    user_.team = team;
    user_.index = user;
    // Any record request still out for the earlier target now fails the generation check in
    // OnUserTeam.
    ++generation_;
    // The earlier target's answer will be dropped, so the busy state it set must be cleared here.
    SetBusy(kRecordBusy, false);
    titleWidget_->update();
}

bool PersonalFeedWidget::Refresh()
{
    if (IsOwnPage()) {
        LoadCurrentFeeds();
        titleWidget_->update();
        return true;
    }
    // Nothing of an earlier target may stay under this one's name.
    if (user_.index == 0 || !TeamPool::GetTeam(user_.team)) {
        Model()->Clear();
        feedList_->SetEmpty(false);
        return false;
    }
    // Busy until OnUserTeam or the failed call below clears it.
    SetBusy(kRecordBusy, true);
    Model()->Clear();
    get_user_team_Arg arg;
    arg.team = user_.team;
    arg.user = user_.index;
    arg.team_name = TeamPool::GetTeam(user_.team)->name;
    askedGeneration_ = generation_;
    // A call that cannot be placed clears the busy state and leaves the already cleared list
    // empty.
    if (!ApiCallTo(Api(), &Holvikapi::get_user_team, arg, this, &PersonalFeedWidget::OnUserTeam)) {
        SetBusy(kRecordBusy, false);
        return false;
    }
    return true;
}

void PersonalFeedWidget::OnUserTeam(const get_user_team_Ret& ret)
{
    if (askedGeneration_ != generation_ || ret.arg.user != user_.index || ret.arg.team != user_.team)
        return;  // asked for an earlier target
    SetBusy(kRecordBusy, false);
    // Any failed answer leaves the list empty; only 403 also shows a message.
    if (ret.http_result != 0) {
        if (ret.http_result == 403) {
            QTimer::singleShot(0, this, [this] {
                // The message box runs a modal loop during which the page may be deleted; close()
                // runs only if the guard still points at it.
                const QPointer<PersonalFeedWidget> self(this);
                MsgBox::Information(this, tr("Notice"), tr("You do not have permission."), QMessageBox::Ok);
                if (self)
                    close();
            });
        }
        return;
    }
    // An answer whose user index is 0 keeps the current record, but the first page still loads.
    if (ret.user.index != 0) {
        user_info user = ret.user;
        // Team id and name come from the request, so the stored record belongs to the team that
        // was asked for.
        user.team = ret.arg.team;
        user.team_name = ret.arg.team_name;
        TeamPool::InsertUser(user);
        user_ = user;
    }
    LoadCurrentFeeds();
    titleWidget_->update();
}

// ---- Loading posts ----

void PersonalFeedWidget::LoadCurrentFeeds()
{
    LoadFirstPage();
}

void PersonalFeedWidget::LoadRecentFeeds()
{
    LoadNewerPage();
}

void PersonalFeedWidget::LoadPastFeeds()
{
    LoadOlderPage();
}

void PersonalFeedWidget::FillTarget(get_feeds_Arg& arg) const
{
    arg.user = user_.index;
}

void PersonalFeedWidget::InsertHeaderRow()
{
    Feed header;
    // The header row is a bare Feed of kind 4 that carries only the user and team ids.
    header.kind = 4;
    header.user = user_.index;
    header.team = user_.team;
    Model()->AppendFeeds({header}, false);
}

void PersonalFeedWidget::RemoveFeed(const Feed* feed)
{
    // A null pointer is ignored; the post is not checked against this page's user or team.
    if (feed)
        DropFeed(feed->feed);
}

void PersonalFeedWidget::PaintTitleBar()
{
    // The own page is titled "MyPage"; any other page uses the name TeamPool holds for this team
    // and user.
    const QString text = IsOwnPage() ? tr("MyPage") : TeamPool::GetUserName(user_.team, user_.index);
    PaintTitle(text, false, true);
}
