#pragma once

// What the feed benchmarks share: a feed host that is signed in as one user and opens nothing,
// and the library pointed at a local service in process, signed in as that user.

#include "feed/list/FeedHost.h"
#include "tests/support/ServiceHosts.h"

class BenchFeedHost : public FeedHost
{
public:
    explicit BenchFeedHost(quint64 me) : me_(me) {}
    bool CanInviteMembers(quint64) const override { return false; }
    void ShowTeamInviteView(quint64) override {}
    void ShowCreateFeedGroupDlg(quint64) override {}
    void ShowAddNewFeedDlg() override {}
    quint64 GetMyUserIndex() const override { return me_; }
    bool IsSignedIn() const override { return true; }
    QVector<feedgroups_info> GetFeedGroupList() const override { return {}; }
    void UpdateGroupList() override {}
    void ShowUserProfile(quint64, quint64) override {}
    void ShowGroupFeed(quint64, quint64) override {}
    void ShowFeedDetail(quint64, quint64, int) override {}
    void ShowTeamFeed(quint64) override {}
    void OnFeedWatchStateChange(quint64) override {}

private:
    quint64 me_;
};

// The library's servers are the service's, and `user` is signed in.
inline void UseBenchService(LocalService& service, quint64 user)
{
    UseService(service);
    SignIn(service, user);
}
