/*
 * Shared setup for the search tests: StartSearchTests runs once per test case and installs the
 * recording Host, and ResetSearchTest runs before each test function to reset the service, sign in
 * user kMe, install a fresh edition and rebuild the team pool. Host writes each window call into
 * calls and each usage event into events as one string, and serves its own RoomStore as the
 * session's room list. ResetSearchTest empties all three, so a test sees only what it caused. The
 * builders make room entries, filter entries, service rooms and message hits as JSON.
 * ServeMessageHits scripts the message-search route so each page depends on the limit and base in
 * the request.
 */
#pragma once

// What the search tests share: the local service with Mina signed in, English texts, a test
// edition and her settings, the teams in TeamPool, a recording host in the main window's place
// (the listed rooms, chats opened, the unified window, posts shown, usage events), the boxes
// answered in the user's place, and hit pages served by a script.

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "org/TeamPool.h"
#include "rooms/RoomStore.h"
#include "search/SearchHost.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtCore/QMap>
#include <QtCore/QStringList>

namespace SearchFixture {

using namespace OrgFixture;
using Role = LocalService::Role;
using Boxes = MsgBoxRecorder;

// User id that ResetSearchTest signs in and StartSearchTests sets as session.me; StoreTeams lists
// it in both teams 1 and 3.
const quint64 kMe = 101;

// Stands in for the main window: each override appends a readable string instead of acting, and
// GetFeedHost gives no feed host at all.
class Host : public SearchHost
{
public:
    void ShowSearchWidget(char kind, const QString& text, quint64 team) override
    {
        // The kind is written as its int value, so ShowSearchWidget(2, "ab", 3) records
        // "ShowSearchWidget:2,ab,3" rather than a raw character.
        calls << QStringLiteral("ShowSearchWidget:%1,%2,%3").arg(int(kind)).arg(text).arg(team);
    }
    void CloseSearchWidget() override { calls << QStringLiteral("CloseSearchWidget"); }
    // A const method hands out a writable store, which is why rooms is declared mutable.
    RoomStore* GetRoomStore() const override { return &rooms; }
    void OpenChatRoom(const room_info& room) override
    {
        QStringList ids;
        for (const quint64 user : room.users)
            ids << QString::number(user);
        // Members are joined with '|', so team 3, room 77 with users 101 and 102 records
        // "OpenChatRoom:3,77,101|102".
        calls << QStringLiteral("OpenChatRoom:%1,%2,%3").arg(room.team).arg(room.room).arg(ids.join(QLatin1Char('|')));
    }
    void ShowFeedDetail(quint64 feed, quint64 reply, int flag) override
    {
        calls << QStringLiteral("ShowFeedDetail:%1,%2,%3").arg(feed).arg(reply).arg(flag);
    }
    void NotifyFeedRead(quint64 feed) override { calls << QStringLiteral("NotifyFeedRead:%1").arg(feed); }
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override
    {
        // Recorded as category/action/label in one string, which tests compare whole against
        // strings such as "05_Search/0501_Search/050103_Groupfeed_PC".
        events << category + QLatin1Char('/') + action + QLatin1Char('/') + label;
    }
    // Code under test that asks for a feed host gets null here.
    FeedHost* GetFeedHost() const override { return nullptr; }

    // The session's rooms: those the conversations list has listed.
    mutable RoomStore rooms;
    // Ordered log of window calls; tests compare the whole list, so both the order and the count
    // of calls matter.
    QStringList calls;
    QStringList events;
};

// Builds a room entry as the conversations list would have listed it; the state defaults to 1
// unless a test passes another.
inline room_info ListedRoom(quint64 room, quint64 team, const QString& name, const QVector<quint64>& users, int state = 1)
{
    room_info entry;
    entry.room = room;
    entry.team = team;
    entry.name = name;
    entry.users = users;
    entry.state = state;
    return entry;
}

// Builds one entry of the post pane's team filter; the post-pane tests pass group 0 for team rows
// and 7 for the feed-group row.
inline feedgroups_info Entry(quint64 team, quint64 group, const QString& name)
{
    feedgroups_info entry;
    entry.team = team;
    entry.feedgroup = group;
    entry.groupname = name;
    return entry;
}

inline void StoreTeams()
{
    // Clearing first means each test starts with only teams 1 and 3, whatever an earlier test
    // stored. Users 101 and 102 belong to both teams, and 103 only to team 3.
    TeamPool::Clear();
    TeamPool::InitUnknownNames();
    StoreTeam(1, QStringLiteral("Vrel Works"), {Department(1, 11, QStringLiteral("Engineering"), 0)},
              {User(1, 101, QStringLiteral("Mina Park"), 11), User(1, 102, QStringLiteral("Jonas Berg"), 11)});
    StoreTeam(3, QStringLiteral("Kestrel Team"), {Department(3, 31, QStringLiteral("Field"), 0)},
              {User(3, 101, QStringLiteral("Mina Park"), 31), User(3, 102, QStringLiteral("Jonas Berg"), 31),
               User(3, 103, QStringLiteral("Aiko Tanaka"), 31)});
}

// English, private settings, the service; call once.
inline bool StartSearchTests(LocalService& service, QTranslator& english, const QTemporaryDir& settings,
                             Session& session, Pictures& pictures, Host& host)
{
    // Short-circuits: the service is not started if the org setup fails, and session and host are
    // left untouched on either failure.
    if (!SetUpOrgTest(english, settings, session, pictures) || !StartService(service))
        return false;
    session.me = kMe;
    session.myTeams = {1, 3};
    // Every search widget reaches the window through this host from here on.
    SearchHost::Set(&host);
    return true;
}

// Each test function: the data set again, Mina signed in, edition `type`, her settings, the teams.
inline bool ResetSearchTest(LocalService& service, Host& host, int type = 1)
{
    // On a failed reset nothing else is changed and the caller's QVERIFY fails.
    if (!ResetService(service))
        return false;
    SignIn(service, kMe);
    // A new edition is installed for every test function, so an edition type set by one test never
    // carries into the next.
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    EditionConfig::InstallForTest(edition);
    // The user config is created only once; later tests reuse it, which is why the exit-room
    // setting is written again on each reset.
    if (!UserConfig::GetInstance())
        CreateUserConfig(QStringLiteral("mina.park@vrel.example"));
    UserConfig::GetInstance()->SetShowExitRoom(false);
    StoreTeams();
    host.calls.clear();
    host.events.clear();
    // Emptied so rooms listed by one test do not show up in another's search.
    host.rooms.Clear();
    return true;
}

// A group room of Mina's at the service, which the store does not hold.
inline QJsonObject ServiceRoomJson(quint64 room, quint64 team, const QString& name, const QVector<quint64>& users)
{
    // QJsonValue takes qint64 rather than quint64, so every id is cast before it is stored.
    QJsonArray members;
    for (const quint64 user : users)
        members.append(qint64(user));
    // Only the id, team, name and members vary; the other fields are the same for every room built
    // here.
    return QJsonObject{{QStringLiteral("room"), qint64(room)}, {QStringLiteral("team"), qint64(team)},
                       {QStringLiteral("roomtype"), 2},         {QStringLiteral("state"), 1},
                       {QStringLiteral("alert"), 1},            {QStringLiteral("name"), name},
                       {QStringLiteral("users"), members},      {QStringLiteral("created"), 1772366400}};
}

inline void AddServiceRoom(LocalService& service, const QJsonObject& room)
{
    // value() returns a copy of the array, so it is appended to and written back under the same
    // key, or the new room would be lost.
    service.State().Update([&room](QJsonObject& data) {
        QJsonArray rooms = data.value(QStringLiteral("rooms")).toArray();
        rooms.append(room);
        data.insert(QStringLiteral("rooms"), rooms);
    });
}

inline QJsonObject MsgHitJson(quint64 msg, quint64 room, quint64 user, const QString& content,
                              const QString& roomName = QString())
{
    // created is a fixed base plus the message id, so a higher id is always a newer hit; len
    // counts UTF-16 units of the content.
    return QJsonObject{{QStringLiteral("room"), qint64(room)},  {QStringLiteral("type"), 2},
                       {QStringLiteral("state"), 1},            {QStringLiteral("name"), roomName},
                       {QStringLiteral("msg"), qint64(msg)},    {QStringLiteral("user"), qint64(user)},
                       {QStringLiteral("len"), content.size()}, {QStringLiteral("content"), content},
                       {QStringLiteral("created"), 1772366400 + qint64(msg)}};
}

// Message hits of the word: `total` of them, ids 1000 down, in room 5 (every third in room 6),
// newest first, older than the page's base.
inline void ServeMessageHits(LocalService& service, int total)
{
    // The first capture is not read; the others give the limit, the base and the word. With total
    // 25, limit 20 and base 0 the page holds ids 1000 down to 981; a next page with base 981 gets
    // 980 down to 976.
    service.Script(Role::Edge, "GET", QStringLiteral("/v3/message/search/([0-9]+)/([0-9]+)/([0-9]+)/([^/]*)"),
                   [total](const LocalService::Request& request, ServiceState&) {
                       const int limit = request.captures.value(1).toInt();
                       const quint64 base = request.captures.value(2).toULongLong();
                       const QString word = request.captures.value(3);
                       QJsonArray msgs;
                       for (int i = 0; i < total && msgs.size() < limit; ++i) {
                           const quint64 id = 1000 - quint64(i);
                           // Base 0 marks the first page. Otherwise ids at or above the base are
                           // skipped without counting toward the limit, so a page always starts
                           // just below the base.
                           if (base != 0 && id >= base)
                               continue;
                           // i % 3 == 2 puts every third hit in room 6: i = 2 gives id 998, i = 5
                           // gives id 995.
                           msgs.append(MsgHitJson(id, i % 3 == 2 ? 6 : 5, 102, QStringLiteral("say %1 %2").arg(word).arg(id)));
                       }
                       return LocalService::Response::Json(QJsonObject{{QStringLiteral("msgs"), msgs}});
                   });
}

template <class T>
T* Part(const QWidget* window, const char* name)
{
    // findChild searches children recursively and returns null when no child of type T has that
    // object name.
    return window->findChild<T*>(QLatin1String(name));
}

}  // namespace SearchFixture
