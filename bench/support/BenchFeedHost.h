#pragma once

// What the feed benchmarks share: a feed host that is signed in as one user and opens nothing,
// and the library pointed at a local service in process, signed in as that user.

#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "feed/FeedHost.h"
#include "localservice/LocalService.h"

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

inline server_info BenchServer(const LocalService& service, LocalService::Role role, const char* type)
{
    server_info info;
    info.host = service.Host(role);
    info.type = QString::fromLatin1(type);
    info.scheme = 2;
    return info;
}

// The library's servers are the service's, and `user` is signed in.
inline void UseBenchService(LocalService& service, quint64 user)
{
    using Role = LocalService::Role;
    Holvikapi::SetDispatcherInfo(api_version_v3, service.Host(Role::Auth));
    Holvikapi::SetServerInfo(BenchServer(service, Role::Auth, "auth"), BenchServer(service, Role::Edge, "edge"),
                             BenchServer(service, Role::Event, "event"), BenchServer(service, Role::File, "file"));
    Holvikapi::SetExtraCaFile(service.CaCertificatePath());
    const ServiceState::Token token = service.State().IssueToken(user);
    Holvikapi::SetAccessToken(token.accessToken);
    Holvikapi::SetTokenType(token.tokenType);
}
