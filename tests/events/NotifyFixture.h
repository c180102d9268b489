/*
 * Provides a single double, Host, that implements the main window's, the top bar's and the
 * notifier's interfaces at once and records calls as text lines in the shared Calls() list. It
 * comes with helpers that build user records and load a two-team organisation into TeamPool.
 * Install registers one Host with OrgSession, as both host and provider, and with PushNotifier.
 * Reset restores the default flags and empties Calls(), so a test resets, sets the flags it needs
 * (signedIn, locked, minimized, trayIcon, me), runs the code under test and then compares Calls().
 */
#pragma once

// What the notification tests share: doubles for the main window (OrgHost: signed in, usage
// events), the top bar (OrgSessionProvider: the own user, the profile window) and the notifier's
// host (lock, lock screen, openers, tray balloons, note popups), each recording into one list, and
// a small organisation in TeamPool.

#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "events/NotifyDlg.h"
#include "events/PushHost.h"
#include "events/PushNotifier.h"
#include "org/OrgHost.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "org/TeamPool.h"

#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace NotifyFixture {

// Everything the doubles were asked, in order.
inline QStringList& Calls()
{
    // A function-local static: one list for every Host and every test in the process, kept until
    // Reset clears it.
    static QStringList calls;
    return calls;
}

// Methods that record nothing return fixed values: StartChat false, CreateHitList null and
// GetMyTeamIndexes {1}.
class Host : public OrgHost, public OrgSessionProvider, public PushHost
{
public:
    // OrgHost
    bool IsSignedIn() const override { return signedIn; }
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override
    {
        Calls() << QStringLiteral("Analytics:%1/%2/%3").arg(category, action, label);
    }
    bool StartChat(quint64, quint64, const QList<quint64>&, const PendingMessage&) override { return false; }
    ColleagueHitList* CreateHitList(QWidget*) override { return nullptr; }

    // OrgSessionProvider
    quint64 GetMyUserIndex() const override { return me; }
    QVector<quint64> GetMyTeamIndexes() const override { return {1}; }
    // Recorded as team, user, organization, in that order.
    void ShowUserProfile(QWidget*, quint64 team, quint64 user, quint64 organization) override
    {
        Calls() << QStringLiteral("ShowUserProfile:%1,%2,%3").arg(team).arg(user).arg(organization);
    }
    void ShowNewNote(quint64, const QVector<quint64>&) override {}
    void ShowPersonalFeed(quint64, quint64) override {}
    void ShowTeamFeed(quint64) override {}

    // PushHost
    bool IsAppLocked() const override { return locked; }
    void ShowLockScreen() override { Calls() << QStringLiteral("ShowLockScreen"); }
    void ShowMainWindow(int mode) override { Calls() << QStringLiteral("ShowMainWindow:%1").arg(mode); }
    bool IsMainWindowMinimized() const override { return minimized; }
    void OpenChatRoom(quint64 room, quint64 msg) override
    {
        Calls() << QStringLiteral("OpenChatRoom:%1,%2").arg(room).arg(msg);
    }
    void ShowFeedDetail(quint64 feed, quint64 reply, bool flag) override
    {
        Calls() << QStringLiteral("ShowFeedDetail:%1,%2,%3").arg(feed).arg(reply).arg(int(flag));
    }
    void ShowGroupFeed(quint64 team, quint64 feedGroup) override
    {
        Calls() << QStringLiteral("ShowGroupFeed:%1,%2").arg(team).arg(feedGroup);
    }
    void ShowNoteViewer(quint64 note) override { Calls() << QStringLiteral("ShowNoteViewer:%1").arg(note); }
    void ShowTrayMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                         int msecs) override
    {
        // A balloon is recorded only while trayIcon is set, so a test can clear it to see how the
        // notifier behaves with no tray icon.
        if (trayIcon)
            Calls() << QStringLiteral("Balloon:%1|%2|%3|%4").arg(title, text).arg(int(icon)).arg(msecs);
    }
    NotifyDlg* CreateNoteNotifyDlg(quint64 team, quint64 note, quint64 sender, const QString& teamName,
                                   const QString& senderName, const QString& text) override
    {
        // The three strings go in through one multi-argument arg, which substitutes %4 to %6 in a
        // single pass, so a name such as "Per%1cent" is kept literally.
        Calls() << QStringLiteral("NoteNotifyDlg:%1,%2,%3,%4,%5,%6")
                       .arg(team)
                       .arg(note)
                       .arg(sender)
                       .arg(teamName, senderName, text);
        // A new parentless dialog; the double keeps no pointer to it.
        return new NotifyDlg(nullptr);
    }

    void Install()
    {
        // Install does not reset; call Reset to get the default flags and an empty list.
        OrgSession::GetInstance()->SetHost(this);
        OrgSession::GetInstance()->SetProvider(this);
        PushNotifier::SetHost(this);
    }
    // The values match the member initialisers, so a reset Host behaves like a new one.
    void Reset()
    {
        signedIn = true;
        locked = false;
        minimized = false;
        trayIcon = true;
        me = 8;
        Calls().clear();
    }

    bool signedIn = true;
    bool locked = false;
    bool minimized = false;
    bool trayIcon = true;
    quint64 me = 8;
};

// Every record gets the status "approval"; teamName may stay empty, as in Cid's record.
inline user_info User(quint64 team, quint64 index, const QString& name, const QString& teamName = QString())
{
    user_info user;
    user.team = team;
    user.index = index;
    user.name = name;
    user.team_name = teamName;
    user.status = QStringLiteral("approval");
    return user;
}

// Team 1 "Alpha" with Me (8), Aiko (3), Bo (4) and "Per%1cent" (5); team 2 "Beta" with Cid (6),
// whose record carries no team name.
inline void StoreOrganisation()
{
    // Clearing first lets repeated calls rebuild the same organisation instead of adding to it.
    TeamPool::Clear();
    TeamPool::InitUnknownNames();
    team_info alpha;
    alpha.index = 1;
    alpha.name = QStringLiteral("Alpha");
    alpha.state = 1;
    TeamPool::InsertTeam(alpha);
    // Me's index 8 equals Host::me after Reset, so the own user belongs to team 1, the team
    // GetMyTeamIndexes reports.
    TeamPool::SetTeamAll(1, alpha.name, 1,
                         {User(1, 8, QStringLiteral("Me"), alpha.name), User(1, 3, QStringLiteral("Aiko"), alpha.name),
                          User(1, 4, QStringLiteral("Bo"), alpha.name),
                          User(1, 5, QStringLiteral("Per%1cent"), alpha.name)},
                         {});
    team_info beta;
    beta.index = 2;
    beta.name = QStringLiteral("Beta");
    beta.state = 1;
    TeamPool::InsertTeam(beta);
    // Cid's record is built without a team name.
    TeamPool::SetTeamAll(2, beta.name, 1, {User(2, 6, QStringLiteral("Cid"))}, {});
}

}  // namespace NotifyFixture
