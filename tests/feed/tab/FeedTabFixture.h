#pragma once

// What the feed tab tests share on top of FeedPageFixture: the sample's groups, a host that hands
// what concerns the tab back to it, the tab made with that host and an injected clock, and counts
// of the service's GET requests.

#include "tests/feed/pages/FeedPageFixture.h"

#include "app/UserConfig.h"
#include "feed/tab/MainFeedWidget.h"
#include "tests/support/RequestsBack.h"

#include <memory>

namespace FeedTabFixture {

using namespace FeedPageFixture;

constexpr quint64 kAnnouncements = 701;
constexpr quint64 kDesignReviews = 760;

// The top bar's side as the tab's pages reach it: what concerns the tab goes back to it.
class TabHost : public RecordingHost
{
public:
    void ShowNewsFeed() override
    {
        RecordingHost::ShowNewsFeed();
        tab->ShowNewsFeed();
    }
    void RemoveFeedGroup(quint64 feedGroup) override
    {
        RecordingHost::RemoveFeedGroup(feedGroup);
        tab->RemoveFeedGroup(feedGroup);
    }
    // The group list's clicks, as the top bar forwards them.
    void ShowGroupFeed(quint64 team, quint64 feedGroup) override
    {
        RecordingHost::ShowGroupFeed(team, feedGroup);
        tab->ShowGroupFeed(team, feedGroup);
    }
    void ShowTeamFeed(quint64 team) override
    {
        RecordingHost::ShowTeamFeed(team);
        tab->ShowTeamFeed(team);
    }
    MainFeedWidget* tab = nullptr;
};

inline int Matching(const LocalService& service, const QString& path, const QString& query = QString(),
                    const QByteArray& method = "GET")
{
    int count = 0;
    for (const auto& request : service.RequestsMatching(LocalService::Role::Edge, method, path)) {
        if (query.isEmpty() || QString::fromLatin1(request.target).contains(query))
            ++count;
    }
    return count;
}

// A tab of 801 x 600 with the list on the left, the balloon already seen, on the clock `now`.
inline std::unique_ptr<MainFeedWidget> MakeTab(TabHost** host, const qint64* now)
{
    UserConfig* config = UserConfig::GetInstance();
    config->SetGroupListSplitLeft(true);
    config->SetGroupListSplitSizes({});
    config->SetBalloonNewGroupFeed(true);
    config->SetHideNoNotiGroupsOnNewsFeed(false);
    auto tab = std::make_unique<MainFeedWidget>();
    auto made = std::make_unique<TabHost>();
    *host = made.get();
    made->tab = tab.get();
    tab->SetHost(std::move(made));
    tab->SetClockForTest([now] { return *now; });
    tab->resize(801, 600);
    return tab;
}

// Deletes the tab once what it and its windows asked is in: a request still on its way would reach
// the next test's service. False when one was still on its way after the give-up time.
inline bool DeleteTab(std::unique_ptr<MainFeedWidget>& tab)
{
    const bool settled = WaitForRequestsBack();
    tab.reset();
    return settled;
}

// The tab shown; its first show fills the group list (the groups, then the favourites: the
// sample's signed-in user has one).
inline bool ShowTab(MainFeedWidget* tab, const LocalService& service)
{
    tab->show();
    QVector<feedgroups_info> favorites;
    return QTest::qWaitForWindowExposed(tab) &&
           LocalService::SpinUntil(
               [&] { return Matching(service, QStringLiteral("/v[0-9]+/feedgroups/star")) == 1; }, 10000) &&
           LocalService::SpinUntil([&] { return tab->GetFavoriteGroups(favorites); }, 10000);
}

}  // namespace FeedTabFixture
