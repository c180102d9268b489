#pragma once

#include "api/UserRecords.h"
#include "app/CallRecorder.h"
#include "org/OrgSessionProvider.h"

#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class QLabel;

// The top bar of the main window, its central widget. This stand-in keeps the own profiles, opens
// the per-user settings at session start, carries out the few menu actions that only reach the
// main window (lock, log-out, quit), and records every call it gets until the real top bar (tabs,
// feed tab, event thread, menus) replaces it. It is the organisation windows' session provider and
// forwards its profile changes to them (OrgSession).
class HeadWidget : public QWidget, public OrgSessionProvider
{
    Q_OBJECT

public:
    static HeadWidget* GetInstance();
    ~HeadWidget() override;

    quint64 GetMyUserIndex() const override;
    QVector<quint64> GetMyTeamIndexes() const override;
    // Forwards to the feed tab and the note composer; the stand-in records them.
    void ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization) override;
    void ShowNewNote(quint64 team, const QVector<quint64>& users) override;
    void ShowPersonalFeed(quint64 team, quint64 user) override;
    void ShowTeamFeed(quint64 team) override;

    // The own profiles, one per team, as the sign-in delivers them.
    void SetMyProfiles(const QVector<user_info>& profiles);

    // Session start: the per-user settings of the signed-in id first. Always true.
    bool StartSession();
    void EndSession();
    // Replaces the per-user settings with those of `userId`.
    static void CreateUserConfig(const QString& userId);

    void EnableSessionActions(bool enable);
    void UpdateSessionActions();
    void RestartFeedScrollTimers();
    void ReloadFeeds();
    void ReloadFeedGroupList();
    void UpdateGroupList();
    void RequestMyProfile();
    void RefreshUserProfiles();
    void SetTeamLinksVisible(bool visible);
    void RebuildTeamLinks();
    void UpdateCustomerButtons();
    void UpdateCustomerButtonBar();
    void RemoveTeamProfile(quint64 team);
    void RemoveTeamGroups(quint64 team);
    void RemoveTeamFeeds(quint64 team);
    void CloseSessionViews();
    void MarkNewsFeedStale();
    void SetNotificationBadge(int count);
    void SetNoteBadge(int count);
    // Restarts the event thread's token timer after a token refresh.
    void StartTokenTimer();

    // What happened so far, e.g. "GetMyUserIndex", "CreateUserConfig:mina.park@vrel.example".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_ProfileChanged(QVector<user_info> users);

public slots:
    void OnNoticeAction();
    void OnSupportAction();
    void OnHomePageAction();
    void OnVersionAction();
    // Forgets the automatic login, then logs out (reason 2).
    void OnLogOutAction();
    // Schedules the log-out that ends the program (reason 1).
    void OnQuitAction();
    void OnAppLockAction();

private:
    HeadWidget();
    void Record(const QString& call) const { recorder_.Record(call); }

    QVector<user_info> myProfiles_;
    bool sessionActive_ = false;
    QLabel* statusLabel_ = nullptr;
    mutable CallRecorder recorder_{"HeadWidget"};
};
