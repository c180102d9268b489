/*
 * Shows one feed group's posts. The base page's paging is used with the group as the request
 * target, a header card's member, files, settings and favourite buttons are forwarded here from
 * the list, and the title bar is painted with the group name and a team badge. Each successful
 * first page fetches the group's record again, which refreshes the header, title, host alert and
 * new-post count; records for a group other than the current one are dropped. A 403 shows one
 * permission box, removes the group from the host, switches to the news feed and closes the page.
 * At most one settings window exists, opened from a fresh record and closed with the page.
 */
#include "feed/pages/GroupFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/FeedGroupRecords.h"
#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "app/AnalyticsEvents.h"
#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "feed/groupsettings/FGConfigDlg.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListView.h"
#include "feed/list/FeedStyle.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>

using namespace FeedStyle;

GroupFeedWidget::GroupFeedWidget(QWidget* parent, qulonglong feedGroup) : CustomFeedWidget(parent)
{
    titleWidget_->setMouseTracking(true);
    // The header is set before anything loads, so GetFeedGroup and FillTarget already see the
    // group.
    Model()->SetGroupHeader(HeaderFor(feedGroup));
    connect(feedList_, &FeedListView::sig_GroupMemberClicked, this, &GroupFeedWidget::OnMemberButtonClicked);
    connect(feedList_, &FeedListView::sig_GroupFilesClicked, this, &GroupFeedWidget::OnFilesButtonClicked);
    connect(feedList_, &FeedListView::sig_GroupConfigClicked, this, &GroupFeedWidget::OnConfigButtonClicked);
    connect(feedList_, &FeedListView::sig_GroupFavoriteClicked, this, &GroupFeedWidget::OnFavoriteButtonClicked);
    DpiUtil::ScaleWidgetTree(this);
}

// A bare header for a group not yet fetched: its number (also in the alert), zero users,
// membertype 1, invite 0. The name and the rest arrive with the record in SetFeedGroupInfo.
FeedGroupHeader GroupFeedWidget::HeaderFor(qulonglong feedGroup)
{
    FeedGroupHeader header;
    header.feedgroup = feedGroup;
    header.alert.feedgroup = feedGroup;
    header.usercount = 0;
    header.membertype = 1;
    header.invite = 0;
    return header;
}

qulonglong GroupFeedWidget::GetFeedGroup() const
{
    // Read from the model's header, so it follows SetFeedGroup and each applied record.
    return Model()->GroupHeader().feedgroup;
}

GroupFeedWidget::~GroupFeedWidget()
{
    // The settings window goes first: as a child it would go with the widget base, after this
    // page's members, and its destroyed signal would reach a page already half taken down.
    if (FGConfigDlg* dialog = configDlg_.data()) {
        // Disconnecting first keeps destroyed from reaching OnDestroyedConfigDlg while the dialog
        // is deleted here.
        disconnect(dialog, nullptr, this, nullptr);
        delete dialog;
    }
}

FGConfigDlg* GroupFeedWidget::ConfigDialog() const
{
    return configDlg_;
}

qulonglong GroupFeedWidget::GetTeam() const
{
    return Model()->GroupHeader().team;
}

void GroupFeedWidget::SetFeedGroup(qulonglong feedGroup)
{
    // Records still on their way for the old group now fail the number check in their answer
    // slots.
    Model()->SetGroupHeader(HeaderFor(feedGroup));
    // A record on its way is for the group shown before: its answer is dropped.
    SetBusy(kRecordBusy, false);
    titleWidget_->update();
}

// ---- Loading posts ----

void GroupFeedWidget::LoadCurrentFeeds()
{
    LoadFirstPage();
}

void GroupFeedWidget::LoadRecentFeeds()
{
    LoadNewerPage();
}

void GroupFeedWidget::LoadPastFeeds()
{
    LoadOlderPage();
}

bool GroupFeedWidget::Refresh()
{
    LoadCurrentFeeds();
    // Always true: a group page always has a target to ask for.
    return true;
}

void GroupFeedWidget::FillTarget(get_feeds_Arg& arg) const
{
    arg.group = GetFeedGroup();
}

void GroupFeedWidget::ListFeeds(const get_feeds_Ret& ret)
{
    // Every successful first page also refetches the group's record, so header and title follow
    // the service on each reload.
    if (ret.arg.direction == 0)
        LoadFeedGroupInfo();
    CustomFeedWidget::ListFeeds(ret);
}

void GroupFeedWidget::FeedsFailed(const get_feeds_Ret& ret)
{
    // Failures in any paging direction go here; only a 403 leads to anything.
    HandleRequestError(ret.http_result, ret.arg.group);
}

void GroupFeedWidget::InsertHeaderRow()
{
    Feed header;
    header.kind = 5;
    // Appends one row of kind 5, then lays the items out so the row is placed at once.
    Model()->AppendFeeds({header}, false);
    feedList_->doItemsLayout();
}

bool GroupFeedWidget::ShowEmptyFirstPage()
{
    ShowGuide();
    // True: the page keeps showing, with its guide card, instead of handing itself over.
    return true;
}

void GroupFeedWidget::ShowGuide()
{
    ShowGuideCard(1, GetTeam());
}

void GroupFeedWidget::RemoveFeed(const Feed* feed)
{
    // Null posts and posts of other groups are ignored; DropFeed restores header and guide when
    // the list empties.
    if (feed && feed->feedgroup == GetFeedGroup())
        DropFeed(feed->feed);
}

// ---- The group's record ----

bool GroupFeedWidget::LoadFeedGroupInfo()
{
    // Set before sending; cleared right away when nothing was sent, since no callback would clear
    // it.
    SetBusy(kRecordBusy, true);
    get_feedgroup_Arg arg;
    arg.feedgroup = GetFeedGroup();
    if (!ApiCallTo(Api(), &Holvikapi::get_feedgroup, arg, this, &GroupFeedWidget::OnFeedGroupInfo)) {
        SetBusy(kRecordBusy, false);
        return false;
    }
    return true;
}

void GroupFeedWidget::OnFeedGroupInfo(const get_feedgroup_Ret& ret)
{
    if (ret.arg.feedgroup != GetFeedGroup())
        return;  // the page shows another group by now
    // Busy is not cleared on the early return above; SetFeedGroup already cleared it when the
    // group changed.
    SetBusy(kRecordBusy, false);
    if (ret.http_result != 0) {
        HandleRequestError(ret.http_result, ret.arg.feedgroup);
        return;
    }
    ApplyRecord(ret);
    const QString cover =
        PixPool::GetThumbUrl(ret.group.thumbnail.host, ret.group.thumbnail.path, 0, kCoverThumbSize);
    // The cover thumbnail is requested only when the record has a URL and the pool does not hold
    // it yet.
    if (!cover.isEmpty() && !PixPool::HasThumb(cover))
        PixPool::GetInstance()->RequestThumbFile(Api(), cover, feedList_->viewport());
    emit sig_NotifyGroupRead(ret.arg.feedgroup);
}

// The record of an answer for the shown group: on the page and in the group list.
void GroupFeedWidget::ApplyRecord(const get_feedgroup_Ret& ret)
{
    SetFeedGroupInfo(ret.group);
    if (Host()) {
        Host()->UpdateFeedGroupAlert(ret.group);
        Host()->SetNewFeedCount(ret.arg.feedgroup, ret.group.newfeed);
    }
}

void GroupFeedWidget::SetFeedGroupInfo(const FeedGroupHeader& info)
{
    FeedListModel* model = Model();
    model->SetAtEnd(false);
    model->SetGroupHeader(info);
    // The name goes into the rows only when the model has a first post and more than one row, and
    // the record carries a non-empty name.
    if (model->FirstFeed() && model->rowCount() > 1 && !info.groupname.isEmpty())
        SetGroupName(info.feedgroup, info.groupname);
    titleWidget_->update();
    // Restarting the scroll timer has the list report its visible rows again, so their pictures
    // are fetched.
    RestartScrollTimer();
}

void GroupFeedWidget::HandleRequestError(int result, qulonglong feedGroup)
{
    // refused_ lets only the first 403 through; other codes are ignored.
    if (result != 403 || refused_)
        return;
    refused_ = true;
    // The box waits for the answer's callback to return; the page may be gone when it closes.
    QTimer::singleShot(0, this, [this, feedGroup] {
        const QPointer<GroupFeedWidget> self(this);
        MsgBox::Information(this, tr("Error"), tr("You do not have permission."), QMessageBox::Ok);
        // After the modal box, Host() is asked only when the page still exists; the group is
        // removed from the host before the news feed is shown.
        FeedHost* host = self ? Host() : nullptr;
        if (host) {
            host->RemoveFeedGroup(feedGroup);
            host->ShowNewsFeed();
        }
        if (self)
            close();
    });
}

// ---- The header card's buttons ----

void GroupFeedWidget::OnMemberButtonClicked()
{
    if (Host())
        Host()->ShowFeedGroupUsers(Model()->GroupHeader());
}

void GroupFeedWidget::OnFilesButtonClicked()
{
    if (!Host())
        return;
    const FeedGroupHeader& group = Model()->GroupHeader();
    Host()->ShowSharedFiles(group.team, group.feedgroup, 0, QString());
    Host()->SendAnalyticsEvent(AnalyticsEvents::kGroupfeed, AnalyticsEvents::kGroupfeedMenu,
                               AnalyticsEvents::kGroupfeedSharedFiles);
}

void GroupFeedWidget::OnConfigButtonClicked()
{
    // An open window is raised instead of making a second one; configAsked_ blocks further
    // requests while one is on its way, and stays false when nothing was sent, so a later click
    // retries.
    if (configDlg_) {
        configDlg_->raise();
        configDlg_->activateWindow();
        return;
    }
    if (configAsked_)
        return;
    get_feedgroup_Arg arg;
    arg.feedgroup = GetFeedGroup();
    configAsked_ = ApiCallTo(Api(), &Holvikapi::get_feedgroup, arg, this, &GroupFeedWidget::OnFeedGroupConfig);
}

void GroupFeedWidget::OnFeedGroupConfig(const get_feedgroup_Ret& ret)
{
    // Cleared before the checks, so even a dropped answer allows a new click.
    configAsked_ = false;
    if (ret.arg.feedgroup != GetFeedGroup())
        return;
    if (ret.http_result != 0) {
        HandleRequestError(ret.http_result, ret.arg.feedgroup);
        return;
    }
    ApplyRecord(ret);
    // A Window flag makes the parented dialog a top-level window; WA_DeleteOnClose deletes it on
    // close, and destroyed then clears the pointer. A changed group refetches the record.
    configDlg_ = new FGConfigDlg(Model()->GroupHeader(), this, Host());
    configDlg_->setWindowFlag(Qt::Window);
    configDlg_->setAttribute(Qt::WA_DeleteOnClose);
    connect(configDlg_, &QObject::destroyed, this, &GroupFeedWidget::OnDestroyedConfigDlg);
    connect(configDlg_, &FGConfigDlg::sig_GroupChanged, this, &GroupFeedWidget::LoadFeedGroupInfo);
    configDlg_->show();
}

void GroupFeedWidget::OnDestroyedConfigDlg(QObject*)
{
    // A new settings window is made only when none is open, so this is always the guarded one.
    configDlg_.clear();
}

void GroupFeedWidget::OnFavoriteButtonClicked()
{
    put_feedgroup_Arg arg;
    arg.feedgroup = GetFeedGroup();
    // Toggles the star: a header with star 0 sends 1, any other value sends 0.
    arg.star = Model()->GroupHeader().star ? 0 : 1;
    ApiCallTo(Api(), &Holvikapi::put_feedgroup, arg, this, &GroupFeedWidget::OnFavoriteChanged);
}

void GroupFeedWidget::OnFavoriteChanged(const put_feedgroup_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    // The record is refetched only for the group still shown. The host's starred list and its
    // group entry are updated either way, with star true only when 1 was sent.
    if (ret.arg.feedgroup == GetFeedGroup())
        LoadFeedGroupInfo();
    if (!Host())
        return;
    Host()->ReloadStarredFeedGroups();
    feedgroups_info entry;
    if (Host()->GetFeedGroupInfo(ret.arg.feedgroup, &entry)) {
        entry.star = ret.arg.star == 1;
        Host()->UpdateFeedGroupInfo(entry);
    }
}

// ---- Title bar and closing ----

void GroupFeedWidget::PaintTitleBar()
{
    QPainter painter(titleWidget_);
    const QRect bar = titleWidget_->rect();
    painter.fillRect(bar, TitleBackground());
    const FeedGroupHeader& group = Model()->GroupHeader();
    const team_info* team = TeamPool::GetTeam(group.team);
    // Until the team is in TeamPool, only the background is painted: no name, badge or bottom
    // line.
    if (!team)
        return;
    const QRect nameRect(QPoint(bar.left() + DpiUtil::Scale(kTitleTextLeft), bar.top()),
                         QPoint(bar.right() - DpiUtil::Scale(kTitleNameReserve),
                                bar.top() + DpiUtil::Scale(kTitleTextHeight) - 1));
    const QRect painted = CommonUtil::DrawText(&painter, nameRect, Qt::AlignLeft | Qt::AlignVCenter, group.groupname,
                                               kTitleTextPointSize, true, TitleTextColor(), true, true);
    // The team label starts kTeamLabelGap after the width actually painted for the name; the badge
    // pixmap is then stretched around the team text.
    const QRect teamRect(QPoint(nameRect.left() + (painted.right() - painted.left()) + kTeamLabelGap, bar.top()),
                         QPoint(bar.right() - kTeamLabelRightInset, bar.top() + DpiUtil::Scale(kTitleTextHeight) + 1));
    const QRect teamText = CommonUtil::DrawText(&painter, teamRect, Qt::AlignLeft | Qt::AlignVCenter, team->name,
                                                kTeamLabelPointSize, false, TeamLabelTextColor(), true, true);
    CommonUtil::DrawStretchedPixmap(&painter, CommonUtil::TextBadgeRect(teamText), teamLabelPixmap_, kTeamLabelEdge,
                                    kTeamLabelMiddle, kTeamLabelEdge);
    painter.setPen(TitleLineColor());
    painter.drawLine(bar.left(), bar.bottom(), bar.right(), bar.bottom());
}

void GroupFeedWidget::closeEvent(QCloseEvent* event)
{
    // The settings window closes with the page and, with WA_DeleteOnClose, deletes itself.
    if (configDlg_)
        configDlg_->close();
    CustomFeedWidget::closeEvent(event);
}
