/*
 * A process-wide singleton that routes calls from the colleague windows to two installed objects:
 * provider_ for profile, note, feed and file windows and the user's own indexes, and host_ for
 * OrgHost's services. Either may be unset; each call then does nothing or returns an empty, zero
 * or false value, and setting a null pointer restores that behaviour. Calls go only to whatever is
 * installed at call time.
 */
#include "org/OrgSession.h"

#include "org/DepartmentItemInfo.h"

OrgSession::OrgSession()
    : QObject(nullptr)
{
}

OrgSession* OrgSession::GetInstance()
{
    // Built on the first call; a function-local static is initialised once, even when first calls
    // run concurrently.
    static OrgSession* instance = new OrgSession;
    return instance;
}

void OrgSession::SetProvider(OrgSessionProvider* provider)
{
    // Stores the pointer as given; replacing it redirects only later calls.
    provider_ = provider;
}

void OrgSession::SetHost(OrgHost* host)
{
    host_ = host;
}

quint64 OrgSession::GetMyUserIndex() const
{
    // 0 without a provider, the id JoinOtherDlg's signed-in-user filter then compares rows with.
    return provider_ ? provider_->GetMyUserIndex() : 0;
}

QVector<quint64> OrgSession::GetMyTeamIndexes() const
{
    return provider_ ? provider_->GetMyTeamIndexes() : QVector<quint64>();
}

void OrgSession::ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization)
{
    if (provider_)
        provider_->ShowUserProfile(parent, team, user, organization);
}

void OrgSession::ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text)
{
    if (provider_)
        provider_->ShowSharedFiles(team, feedGroup, room, text);
}

void OrgSession::ShowNewNote(quint64 team, const QVector<quint64>& users)
{
    if (provider_)
        provider_->ShowNewNote(team, users);
}

void OrgSession::ShowPersonalFeed(quint64 team, quint64 user)
{
    if (provider_)
        provider_->ShowPersonalFeed(team, user);
}

void OrgSession::ShowTeamFeed(quint64 team)
{
    if (provider_)
        provider_->ShowTeamFeed(team);
}

void OrgSession::ShowFeedDetail(quint64 feed, quint64 reply, int flag)
{
    if (provider_)
        provider_->ShowFeedDetail(feed, reply, flag);
}

bool OrgSession::IsSignedIn() const
{
    return host_ && host_->IsSignedIn();
}

void OrgSession::SendAnalyticsEvent(const QString& category, const QString& action, const QString& label)
{
    if (host_)
        host_->SendAnalyticsEvent(category, action, label);
}

bool OrgSession::StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message)
{
    return host_ && host_->StartChat(team, room, users, message);
}

ColleagueHitList* OrgSession::CreateHitList(QWidget* parent)
{
    return host_ ? host_->CreateHitList(parent) : nullptr;
}

QVector<DepartmentItemInfo> OrgSession::GetFavoritesList() const
{
    return host_ ? host_->GetFavoritesList() : QVector<DepartmentItemInfo>();
}

void OrgSession::ShowProfileEdit()
{
    if (provider_)
        provider_->ShowProfileEdit();
}

void OrgSession::RequestMyProfile()
{
    if (provider_)
        provider_->RequestMyProfile();
}

void OrgSession::AnnounceProfiles(const QVector<user_info>& users)
{
    // Without a provider the session emits sig_ProfileChanged itself, so listeners still hear of
    // the profiles; with one, announcing is left to the provider.
    if (provider_)
        provider_->AnnounceProfiles(users);
    else
        emit sig_ProfileChanged(users);
}

bool OrgSession::HasColleagueViews() const
{
    return host_ && host_->HasColleagueViews();
}

QString OrgSession::GetDepartmentPathText(quint64 team, quint64 department) const
{
    return host_ ? host_->GetDepartmentPathText(team, department) : QString();
}

quint64 OrgSession::FindDirectRoom(quint64 team, quint64 user) const
{
    return host_ ? host_->FindDirectRoom(team, user) : 0;
}

bool OrgSession::OpenChatRoom(quint64 room)
{
    return host_ && host_->OpenChatRoom(room);
}

void OrgSession::SendAnalyticsScreen(const QString& screen)
{
    if (host_)
        host_->SendAnalyticsScreen(screen);
}

bool OrgSession::SelectImageFile(QWidget* parent, QString* path)
{
    // False without a provider, and path is then left untouched.
    return provider_ && provider_->SelectImageFile(parent, path);
}
