// Page switching in the feed tab: the show operations with their repeat guards, the page kind
// with the page buttons, the list selection and the analytics screens, and the detail view with
// its history.

#include "feed/tab/MainFeedWidget.h"

#include "app/AnalyticsEvents.h"
#include "app/TrackedWindow.h"
#include "app/UserConfig.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/list/FeedHost.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/PersonalFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/pages/TeamFeedWidget.h"
#include "widgets/QSkinButton.h"

#include <QtWidgets/QPushButton>

// Per-operation rate limit: a show of the same kind within kRepeatGuardMs of the last accepted one
// is refused, and refusals do not move the stamp, so an accepted show at time t blocks that kind
// until t + kRepeatGuardMs; a negative stamp means never shown.
bool MainFeedWidget::PassRepeatGuard(GuardedShow show)
{
    const qint64 now = NowMs();
    if (lastShowMs_[show] >= 0 && now - lastShowMs_[show] < kRepeatGuardMs)
        return false;
    lastShowMs_[show] = now;
    return true;
}

QVector<CustomFeedWidget*> MainFeedWidget::OpenPages() const
{
    // The news feed page is always first; the others are listed only while their guarded pointers
    // are set.
    QVector<CustomFeedWidget*> pages{recentFeedWidget_};
    if (groupPage_)
        pages.append(groupPage_);
    if (personalPage_)
        pages.append(personalPage_);
    if (teamPage_)
        pages.append(teamPage_);
    return pages;
}

void MainFeedWidget::ConnectPage(CustomFeedWidget* page)
{
    page->SetHost(host_.get());
    // With WA_DeleteOnClose, close() deletes the page, and its destroyed signal clears the
    // matching pointer in the OnDestroyed slots.
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setMinimumSize(recentFeedWidget_->minimumSize());
    connect(page, &CustomFeedWidget::sig_ReloadFeedRow, this, &MainFeedWidget::ReloadFeedRow);
    connect(page, &CustomFeedWidget::sig_FeedDeleted, this, qOverload<Feed>(&MainFeedWidget::OnFeedDeleted));
}

void MainFeedWidget::LayPage(QWidget* page)
{
    // Pages are children of the news feed widget and are laid over it at its size; the write
    // button is raised last so it stays above the page.
    page->resize(recentFeedWidget_->size());
    page->move(0, 0);
    page->show();
    page->raise();
    if (auto* feedPage = qobject_cast<CustomFeedWidget*>(page))
        feedPage->ApplyScrollBarStyle();
    writeButton_->raise();
}

void MainFeedWidget::ClosePage(QWidget* page)
{
    if (!page)
        return;
    // Hidden before close; with WA_DeleteOnClose, close() deletes the page.
    page->hide();
    page->close();
}

// ---- Page kinds ----

void MainFeedWidget::SetCurrentPage(int kind, quint64 team, quint64 feedgroup)
{
    // The kinds are compared by range, which relies on kNewsFeedPage through kDetailPage coming
    // before kBackFromDetail. The detail page does not overwrite the saved button and selection,
    // so going back from it restores the page beneath.
    curPageKind_ = kind;
    if (kind >= kNewsFeedPage && kind <= kDetailPage) {
        // Only the news feed and own page have buttons; any other kind clears the current button.
        curPageButton_ = kind == kNewsFeedPage ? newsFeedButton_ : kind == kOwnPage ? myPageButton_ : nullptr;
        groupList_->SetSelection(team, feedgroup);
        if (kind != kDetailPage) {
            savedPageButton_ = curPageButton_;
            savedTeam_ = team;
            savedFeedGroup_ = feedgroup;
        }
    } else if (kind == kBackFromDetail) {
        curPageButton_ = savedPageButton_;
        groupList_->SetSelection(savedTeam_, savedFeedGroup_);
    }
    if (kind >= kNewsFeedPage && kind <= kBackFromDetail)
        listPageEntered_ = kind <= kUserPage;

    // screen stays empty for kUserPage and kBackFromDetail, so no analytics screen is sent for
    // them; custom carries a team only for the group page.
    QString screen;
    QVariantMap custom;
    switch (kind) {
    case kNewsFeedPage:
        recentFeedWidget_->FocusList();
        screen = QStringLiteral("Groupfeed_New");
        break;
    case kOwnPage:
    case kUserPage:
        if (personalPage_)
            personalPage_->FocusList();
        if (kind == kOwnPage)
            screen = QStringLiteral("Groupfeed_Myposts");
        break;
    case kGroupPage:
        if (groupPage_)
            groupPage_->FocusList();
        screen = QStringLiteral("Groupfeed_Groupfeed");
        custom.insert(AnalyticsEvents::kCustomTeam, QVariant(team));
        break;
    case kTeamPage:
        if (teamPage_)
            teamPage_->FocusList();
        screen = QStringLiteral("Groupfeed_Team");
        break;
    case kDetailPage:
        if (detailView_)
            detailView_->setFocus(Qt::OtherFocusReason);
        screen = QStringLiteral("Detailview");
        break;
    case kBackFromDetail:
        if (groupPage_ && groupPage_->isVisible())
            groupPage_->FocusList();
        else if (teamPage_ && teamPage_->isVisible())
            teamPage_->FocusList();
        else if (personalPage_ && personalPage_->isVisible())
            personalPage_->FocusList();
        else
            recentFeedWidget_->FocusList();
        break;
    default:
        break;
    }
    if (!screen.isEmpty() && host_)
        host_->SendAnalyticsScreen(screen, custom);

    // Repaints show the new current button and selection.
    newsFeedButton_->update();
    myPageButton_->update();
    groupList_->viewport()->update();
    RestartScrollTimers();
}

// ---- The show operations ----

void MainFeedWidget::ShowNewsFeed()
{
    // The guard stamp is taken even when the detail view then refuses to close, and in that case
    // nothing else changes.
    if (!PassRepeatGuard(kGuardNewsFeed) || !ConfirmCloseFeedDetail())
        return;
    // The guarded pointers may be null, and are cast to QWidget to share one initializer list.
    for (QWidget* page : {static_cast<QWidget*>(groupPage_.data()), static_cast<QWidget*>(teamPage_.data()),
                          static_cast<QWidget*>(personalPage_.data())}) {
        if (page)
            page->hide();
    }
    recentFeedWidget_->LoadRecentFeeds();
    recentFeedWidget_->show();
    recentFeedWidget_->raise();
    writeButton_->raise();
    SetCurrentPage(kNewsFeedPage, 0, 0);
    if (host_)
        host_->ShowMainWindow();
    // With this option set, a second load follows the recent load.
    if (UserConfig::GetInstance()->HideNoNotiGroupsOnNewsFeed())
        recentFeedWidget_->LoadCurrentFeeds();
}

void MainFeedWidget::ShowGroupFeed(quint64 team, quint64 feedgroup)
{
    if (!PassRepeatGuard(kGuardGroup) || feedgroup == 0)
        return;
    // A busy group page refuses a new target.
    if ((groupPage_ && groupPage_->IsBusy()) || !ConfirmCloseFeedDetail())
        return;
    if (teamPage_)
        teamPage_->hide();
    if (personalPage_)
        personalPage_->hide();
    // There are three cases: create the page; reload recent feeds when it already shows this group
    // and listPageEntered_ is false; otherwise retarget it and load current feeds.
    if (!groupPage_) {
        groupPage_ = new GroupFeedWidget(recentFeedWidget_, feedgroup);
        groupPage_->setObjectName(QStringLiteral("groupPage_"));
        ConnectPage(groupPage_);
        connect(groupPage_, &QObject::destroyed, this, &MainFeedWidget::OnDestroyedGroupFeedPage);
        connect(groupPage_, &GroupFeedWidget::sig_NotifyGroupRead, this, [this](qulonglong group) {
            if (host_)
                host_->OnGroupRead(group);
        });
    } else if (groupPage_->GetFeedGroup() == feedgroup && !listPageEntered_) {
        groupPage_->LoadRecentFeeds();
    } else {
        groupPage_->SetFeedGroup(feedgroup);
        groupPage_->LoadCurrentFeeds();
    }
    LayPage(groupPage_);
    SetCurrentPage(kGroupPage, team, feedgroup);
    if (host_)
        host_->ShowMainWindow();
}

void MainFeedWidget::ShowTeamFeed(quint64 team)
{
    if (!PassRepeatGuard(kGuardTeam) || team == 0)
        return;
    if ((teamPage_ && teamPage_->IsBusy()) || !ConfirmCloseFeedDetail())
        return;
    if (groupPage_)
        groupPage_->hide();
    if (personalPage_)
        personalPage_->hide();
    if (!teamPage_) {
        // When the page already shows this team, its recent feeds are reloaded; otherwise it is
        // retargeted and refreshed.
        teamPage_ = new TeamFeedWidget(recentFeedWidget_, team);
        teamPage_->setObjectName(QStringLiteral("teamPage_"));
        ConnectPage(teamPage_);
        connect(teamPage_, &QObject::destroyed, this, &MainFeedWidget::OnDestroyedTeamFeedPage);
    } else if (teamPage_->Team() == team) {
        teamPage_->LoadRecentFeeds();
    } else {
        teamPage_->SetTeam(team);
        teamPage_->Refresh();
    }
    LayPage(teamPage_);
    SetCurrentPage(kTeamPage, team, 0);
    if (host_)
        host_->ShowMainWindow();
}

void MainFeedWidget::ShowPersonalFeed(quint64 team, quint64 user)
{
    // For the personal page the busy check comes before the detail view is asked to close.
    if (!PassRepeatGuard(kGuardPersonal) || (personalPage_ && personalPage_->IsBusy()))
        return;
    if (!ConfirmCloseFeedDetail())
        return;
    if (groupPage_)
        groupPage_->hide();
    if (teamPage_)
        teamPage_->hide();
    if (!personalPage_) {
        personalPage_ = new PersonalFeedWidget(team, user, recentFeedWidget_);
        personalPage_->setObjectName(QStringLiteral("personalPage_"));
        ConnectPage(personalPage_);
        connect(personalPage_, &QObject::destroyed, this, &MainFeedWidget::OnDestroyedPersonalFeedPage);
    } else if (personalPage_->GetUser() == user) {
        personalPage_->LoadRecentFeeds();
    } else {
        personalPage_->SetTarget(team, user);
        personalPage_->Refresh();
    }
    // A page whose target cannot be loaded closes itself when it is first shown here.
    LayPage(personalPage_);
    // User 0 never counts as the own page.
    const bool own = host_ && user != 0 && user == host_->GetMyUserIndex();
    SetCurrentPage(own ? kOwnPage : kUserPage, 0, 0);
    if (host_)
        host_->ShowMainWindow();
}

// ---- The detail view ----

bool MainFeedWidget::ConfirmCloseFeedDetail()
{
    if (!detailView_)
        return true;
    // The guarded copy lets the check after ConfirmLeave tell whether detailView_ still names the
    // same view before closing it.
    const QPointer<FeedDetailView> view = detailView_;
    if (!view->ConfirmLeave())
        return false;
    if (view == detailView_)
        CloseFeedDetail();
    return true;
}

void MainFeedWidget::CloseFeedDetail()
{
    if (FeedDetailView* view = ReleaseTrackedWindow(detailView_, this)) {
        view->hide();
        view->close();
    }
    // Closing the view also drops its back history.
    detailHistory_.clear();
}

void MainFeedWidget::CloseGroupPage()
{
    ClosePage(ReleaseTrackedWindow(groupPage_, this));
}

void MainFeedWidget::ShowFeedDetail(quint64 feed, quint64 reply, bool scrollBottom)
{
    if (feed == 0)
        return;
    // isNew is taken before ConfirmLeave; only a different feed is added to the history at the
    // end.
    const bool isNew = !detailView_ || detailView_->GetFeed() != feed;
    if (detailView_) {
        // If this widget is destroyed during ConfirmLeave, it returns without touching its
        // members.
        const QPointer<MainFeedWidget> self(this);
        const bool leave = detailView_->ConfirmLeave();
        if (!self || !leave)
            return;
    }
    // A hidden or minimized top-level window is brought back before the view shows.
    QWidget* top = window();
    if (top->isHidden()) {
        top->show();
        top->activateWindow();
    } else if (top->isMinimized()) {
        top->showNormal();
        top->activateWindow();
    }
    // A new view is created on first use; an existing one is retargeted and reloaded, with isNew
    // telling ReloadFeed whether the feed changed.
    if (!detailView_) {
        detailView_ = new FeedDetailView(feed, recentFeedWidget_);
        detailView_->SetHost(host_.get());
        detailView_->SetScrollBottom(scrollBottom);
        detailView_->setAttribute(Qt::WA_DeleteOnClose);
        detailView_->SetReplyToShow(reply);
        connect(detailView_, &QObject::destroyed, this, &MainFeedWidget::OnDestroyedFeedDetailView);
        connect(detailView_, &FeedDetailView::sig_FeedDeleted, this, qOverload<Feed>(&MainFeedWidget::OnFeedDeleted));
        connect(detailView_, &FeedDetailView::sig_FeedDataChanged, this, &MainFeedWidget::OnFeedDataChangedFromDetail);
        connect(detailView_, &FeedDetailView::sig_NotifyFeedRead, this, [this](qulonglong read) {
            if (host_)
                host_->OnFeedRead(read);
        });
        connect(detailView_, &FeedDetailView::sig_FeedWatchStateChange, this, [this](qulonglong changed) {
            if (host_)
                host_->OnFeedWatchStateChange(changed);
        });
        // The view's shown and closed signals drive the detail kinds of SetCurrentPage.
        connect(detailView_, &FeedDetailView::sig_DetailPageShown, this,
                [this](qulonglong feedGroup) { SetCurrentPage(kDetailPage, 0, feedGroup); });
        connect(detailView_, &FeedDetailView::sig_DetailPageClosed, this,
                [this] { SetCurrentPage(kBackFromDetail, 0, 0); });
        connect(detailView_, &FeedDetailView::sig_ReloadFeedRow, this,
                [this](qulonglong reloaded) { ReloadFeedRow(reloaded, false); });
        connect(detailView_, &FeedDetailView::sig_GoBack, this, &MainFeedWidget::OnDetailGoBack);
        connect(detailView_, &FeedDetailView::sig_ComposerOpened, this, &MainFeedWidget::ConnectComposer);
    } else {
        detailView_->SetScrollBottom(scrollBottom);
        detailView_->SetFeed(feed);
        detailView_->SetReplyToShow(reply);
        detailView_->ReloadFeed(isNew);
    }
    detailView_->move(0, 0);
    detailView_->resize(recentFeedWidget_->size());
    detailView_->show();
    detailView_->raise();
    if (host_)
        host_->ShowMainWindow();
    if (isNew)
        detailHistory_.append(feed);
}

quint64 MainFeedWidget::PopDetailHistory(quint64 feed)
{
    // Pops only when feed is the top entry and returns the new top, or 0. Example: [5, 8, 9] with
    // feed 9 becomes [5, 8] and returns 8; feed 8 instead returns 0 and changes nothing.
    if (detailHistory_.isEmpty() || detailHistory_.last() != feed)
        return 0;
    detailHistory_.removeLast();
    return detailHistory_.isEmpty() ? 0 : detailHistory_.last();
}

void MainFeedWidget::OnDetailGoBack(qulonglong feed)
{
    const quint64 previous = PopDetailHistory(feed);
    // With no earlier feed, going back closes the view.
    if (previous == 0) {
        // This closes (and deletes) the view.
        CloseFeedDetail();
        return;
    }
    if (detailView_)
        detailView_->ShowPreviousFeed(previous);
}

void MainFeedWidget::DetailGoBack()
{
    if (detailView_)
        detailView_->OnPrevButtonClicked();
}

void MainFeedWidget::ShowDetailSearch()
{
    if (detailView_)
        detailView_->ShowSearch();
}

void MainFeedWidget::CloseDetailSearch()
{
    if (detailView_)
        detailView_->CloseSearch();
}

QLineEdit* MainFeedWidget::GetDetailSearchEdit() const
{
    return detailView_ ? detailView_->GetSearchEdit() : nullptr;
}

bool MainFeedWidget::CloseTagPopup()
{
    // Without a view there is no popup to close, so it returns false.
    return detailView_ && detailView_->CloseTagPopup();
}

// ---- Buttons and forgetting ----

void MainFeedWidget::OnWriteFeedButtonClicked()
{
    if (host_)
        host_->ShowAddNewFeedDlg();
}

void MainFeedWidget::OnNewsFeedButtonClicked()
{
    ShowNewsFeed();
    recentFeedWidget_->ScrollToTop();
}

void MainFeedWidget::OnMyPageButtonClicked()
{
    // With no host the user index is 0.
    ShowPersonalFeed(0, host_ ? host_->GetMyUserIndex() : 0);
}

void MainFeedWidget::OnDestroyedFeedDetailView(QObject*)
{
    // Guarded pointers are cleared when their widgets are destroyed, so later checks see them as
    // gone.
    detailView_.clear();
}

void MainFeedWidget::OnDestroyedGroupFeedPage(QObject*)
{
    groupPage_.clear();
}

void MainFeedWidget::OnDestroyedTeamFeedPage(QObject*)
{
    teamPage_.clear();
}

void MainFeedWidget::OnDestroyedPersonalFeedPage(QObject*)
{
    personalPage_.clear();
}
