#pragma once

// What the export tests share: English texts, the local service with Mina signed in, a small
// organisation (team 7 "Sales"), a fixed clock, a recording desktop shell, the export windows'
// parts found by their object names, and rooms whose messages the service serves from the test's
// own list.

#include "backup/BackupBaseDlg.h"
#include "platform/DesktopShell.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QUrl>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QWidget>

#include <memory>

namespace BackupFixture {

using namespace OrgFixture;

const quint64 kMe = 101;
const quint64 kTeam = 7;
// 2024-03-05 14:07:09 UTC: the tests run with TZ=UTC.
const quint64 kStamp = 1709647629;
const QString kStampText = QStringLiteral("2024-03-05-14-07-09");
// Invited users of the big invitation: 1000 to 1000 + kInvited - 1.
const int kInvited = 501;

inline void StoreOrganisation(const QString& teamName = QStringLiteral("Sales"))
{
    TeamPool::Clear();
    TeamPool::InitUnknownNames();
    QVector<user_info> users{User(kTeam, kMe, QStringLiteral("Mina Park"), 71),
                             User(kTeam, 102, QStringLiteral("Sales Lead"), 71),
                             User(kTeam, 103, QStringLiteral("Kim"), 71), User(kTeam, 104, QStringLiteral("A"), 71)};
    for (int i = 0; i < kInvited; ++i)
        users.append(User(kTeam, quint64(1000 + i), QStringLiteral("U%1").arg(1000 + i), 71));
    StoreTeam(kTeam, teamName, {Department(kTeam, 71, QStringLiteral("Desk"), 0)}, users);
}

// Records what the exports ask of the desktop.
class Shell : public DesktopShell
{
public:
    explicit Shell(QStringList* calls) : calls_(calls) {}
    bool OpenUrl(const QUrl& url) override
    {
        calls_->append(QStringLiteral("OpenUrl:") + url.toString());
        return true;
    }
    void ShowItem(const QString& path) override { calls_->append(QStringLiteral("ShowItem:") + path); }

private:
    QStringList* calls_;
};

inline QProgressBar* ProgressBar(const QWidget* window)
{
    return window->findChild<QProgressBar*>(QStringLiteral("progressBar_"));
}

template <class T>
T* Part(const QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

// The file names directly inside `folder`, hidden ones too, sorted.
inline QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

inline QJsonObject Message(quint64 msg, quint64 user, const QString& content, int type = 1)
{
    return QJsonObject{{QStringLiteral("msg"), qint64(msg)},     {QStringLiteral("user"), qint64(user)},
                       {QStringLiteral("type"), type},           {QStringLiteral("content"), content},
                       {QStringLiteral("len"), content.size()}, {QStringLiteral("created"), qint64(kStamp)}};
}

// 250 messages of room 812 by default: the kinds an export writes, then plain texts.
inline QVector<QJsonObject> SampleMessages(int count)
{
    QVector<QJsonObject> messages;
    for (int i = 1; i <= count; ++i)
        messages.append(Message(quint64(i), 102, QStringLiteral("Message %1").arg(i)));
    if (count < 8)
        return messages;
    messages[0] = Message(1, 102, QStringLiteral("hello"));
    QJsonObject cut = Message(2, 103, QStringLiteral("cut short"));
    cut.insert(QStringLiteral("len"), 40);
    messages[1] = cut;
    messages[2] = Message(3, 103, QStringLiteral("type seven"), 7);
    QJsonObject file = Message(4, 104, QString(), 2);
    file.insert(QStringLiteral("file"), QJsonObject{{QStringLiteral("id"), QStringLiteral("f1")},
                                                   {QStringLiteral("name"), QStringLiteral("r.pdf")},
                                                   {QStringLiteral("size"), 1536},
                                                   {QStringLiteral("owner"), 104}});
    messages[3] = file;
    QJsonObject invite = Message(5, 102, QString(), 3);
    QJsonArray invited;
    for (int i = 0; i < kInvited; ++i)
        invited.append(1000 + i);
    invite.insert(QStringLiteral("users"), invited);
    messages[4] = invite;
    messages[5] = Message(6, 103, QString(), 4);
    messages[6] = Message(7, 102, QStringLiteral("gone"), 5);
    messages[7] = Message(8, 102, QStringLiteral("#{9} next"));
    return messages;
}

// Serves count and pages of the rooms from `rooms` (room -> messages, ascending): the count of
// messages after the given one, and up to the asked number after the given one for direction 2.
inline void ServeRooms(LocalService& service, const QMap<quint64, QVector<QJsonObject>>& rooms)
{
    service.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/count/([0-9]+)/([0-9]+)"),
                   [rooms](const LocalService::Request& request, ServiceState&) {
                       const QVector<QJsonObject> messages = rooms.value(request.captures.at(0).toULongLong());
                       const quint64 after = request.captures.at(1).toULongLong();
                       int count = 0;
                       for (const QJsonObject& message : messages)
                           count += quint64(message.value(QStringLiteral("msg")).toDouble()) > after ? 1 : 0;
                       return Response::Json(QJsonObject{{QStringLiteral("cnt"), count}});
                   });
    service.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/([0-9]+)/(-?[0-9]+)/(-?[0-9]+)/([0-9]+)"),
                   [rooms](const LocalService::Request& request, ServiceState&) {
                       const QVector<QJsonObject> messages = rooms.value(request.captures.at(0).toULongLong());
                       const int limit = request.captures.at(1).toInt();
                       const quint64 after = request.captures.at(3).toULongLong();
                       QJsonArray page;
                       for (const QJsonObject& message : messages) {
                           if (quint64(message.value(QStringLiteral("msg")).toDouble()) > after && page.size() < limit)
                               page.append(message);
                       }
                       return Response::Json(QJsonObject{{QStringLiteral("msgs"), page}});
                   });
}

inline room_info Room(quint64 room, const QString& name, const QVector<quint64>& users, quint64 team = kTeam)
{
    room_info info;
    info.team = team;
    info.room = room;
    info.name = name;
    info.users = users;
    return info;
}

}  // namespace BackupFixture
