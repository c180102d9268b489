#pragma once

// The signed-in session as the organisation windows see it, and their way up to the windows above
// this folder. Two parties register here from above: the top bar (OrgSessionProvider: the own
// user and teams, its profile changes, the feed pages and the note composer) and the main window
// (OrgHost: the signed-in flag, usage events, the conversations list, the search-hit list, the
// colleague page's favourites). Each call below does nothing, or answers "none", while its party
// is missing.

#include "api/UserRecords.h"
#include "org/OrgHost.h"
#include "org/OrgSessionProvider.h"

#include <QtCore/QObject>
#include <QtCore/QVector>

class OrgSession : public QObject
{
    Q_OBJECT

public:
    static OrgSession* GetInstance();

    // Not owned; null removes the provider.
    void SetProvider(OrgSessionProvider* provider);
    OrgSessionProvider* GetProvider() const { return provider_; }
    // Not owned; null removes the host.
    void SetHost(OrgHost* host);
    OrgHost* GetHost() const { return host_; }

    quint64 GetMyUserIndex() const;
    QVector<quint64> GetMyTeamIndexes() const;
    void ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization);
    void ShowNewNote(quint64 team, const QVector<quint64>& users);
    void ShowPersonalFeed(quint64 team, quint64 user);
    void ShowTeamFeed(quint64 team);
    void ShowFeedDetail(quint64 feed, quint64 reply, int flag);
    void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text);
    void ShowProfileEdit();
    void RequestMyProfile();
    // Announces changed profile entries through the provider (on OrgSession::sig_ProfileChanged
    // alone without one).
    void AnnounceProfiles(const QVector<user_info>& users);
    bool SelectImageFile(QWidget* parent, QString* path);

    bool IsSignedIn() const;
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label);
    bool StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message);
    // Null without a host.
    ColleagueHitList* CreateHitList(QWidget* parent);
    // Empty without a host.
    QVector<DepartmentItemInfo> GetFavoritesList() const;
    // False, empty, 0 or nothing without a host (OrgHost).
    bool HasColleagueViews() const;
    QString GetDepartmentPathText(quint64 team, quint64 department) const;
    quint64 FindDirectRoom(quint64 team, quint64 user) const;
    bool OpenChatRoom(quint64 room);
    void SendAnalyticsScreen(const QString& screen);

signals:
    // Users whose profile data changed (an organisation change, an own edit, a fetched profile).
    void sig_ProfileChanged(QVector<user_info> users);

private:
    OrgSession();

    OrgSessionProvider* provider_ = nullptr;
    OrgHost* host_ = nullptr;
};
