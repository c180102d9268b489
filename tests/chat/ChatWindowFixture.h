#pragma once

// What the chat window tests share: rooms and messages written into the local service's data,
// the requests the window sent, and the window's parts found by their object names.

#include "tests/chat/RoomsFixture.h"
#include "tests/support/ServiceFixture.h"

#include "chat/ChattingDlg.h"
#include "chat/MsgListModel.h"
#include "chat/MsgListView.h"
#include "org/OrgHost.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>

#include <functional>
#include <memory>

namespace ChatWindowFixture {

using namespace RoomsFixture;

// Noon of 2025-12-12 UTC; sample messages are three hours apart, so eight to a day.
const quint64 kStart = 1765540800;
const int kStep = 3 * 3600;

inline QJsonObject RoomJson(quint64 room, quint64 team, int roomtype, const QVector<quint64>& others, int state = 1,
                            const QString& name = QString())
{
    QJsonArray users{qint64(kMe)};
    for (const quint64 user : others)
        users.append(qint64(user));
    return QJsonObject{{QStringLiteral("room"), qint64(room)},   {QStringLiteral("team"), qint64(team)},
                       {QStringLiteral("roomtype"), roomtype},   {QStringLiteral("state"), state},
                       {QStringLiteral("alert"), 1},             {QStringLiteral("name"), name},
                       {QStringLiteral("users"), users},         {QStringLiteral("created"), qint64(kStart - 86400)}};
}

inline QJsonObject MessageJson(quint64 msg, quint64 room, quint64 user, const QString& content, quint64 created,
                               int type = 1)
{
    return QJsonObject{{QStringLiteral("msg"), qint64(msg)},         {QStringLiteral("room"), qint64(room)},
                       {QStringLiteral("user"), qint64(user)},       {QStringLiteral("type"), type},
                       {QStringLiteral("content"), content},         {QStringLiteral("created"), qint64(created)}};
}

// Adds the room with `count` text messages (ids first, first + 1, ...; senders taking turns
// among `senders`), the signed-in user having read up to `readUpTo` (0: nothing).
inline void AddRoom(LocalService& service, const QJsonObject& room, quint64 first, int count,
                    const QVector<quint64>& senders, quint64 readUpTo)
{
    const quint64 roomId = quint64(room.value(QStringLiteral("room")).toDouble());
    service.State().Update([&](QJsonObject& data) {
        QJsonArray rooms = data.value(QStringLiteral("rooms")).toArray();
        rooms.append(room);
        data.insert(QStringLiteral("rooms"), rooms);
        QJsonArray messages = data.value(QStringLiteral("messages")).toArray();
        for (int i = 0; i < count; ++i) {
            const quint64 id = first + quint64(i);
            messages.append(MessageJson(id, roomId, senders.at(i % senders.size()), QStringLiteral("Message %1").arg(id),
                                        kStart + quint64(i) * kStep));
        }
        data.insert(QStringLiteral("messages"), messages);
        QJsonObject reads = data.value(QStringLiteral("room_reads")).toObject();
        QJsonObject roomReads;
        for (const QJsonValue& user : room.value(QStringLiteral("users")).toArray())
            roomReads.insert(QString::number(qint64(user.toDouble())), qint64(user.toDouble()) == qint64(kMe) ? qint64(readUpTo) : qint64(first + quint64(count)));
        reads.insert(QString::number(roomId), roomReads);
        data.insert(QStringLiteral("room_reads"), reads);
    });
}

inline void AddMessage(LocalService& service, const QJsonObject& message)
{
    service.State().Update([&](QJsonObject& data) {
        QJsonArray messages = data.value(QStringLiteral("messages")).toArray();
        messages.append(message);
        data.insert(QStringLiteral("messages"), messages);
    });
}

// The room's message, chat and status requests the window sent, in arrival order, without the
// version prefix: "messages/601/20/1/9019", "room/601", "messages/status/601/1".
inline QStringList RoomRequests(const LocalService& service)
{
    QStringList targets;
    for (const auto& request : service.Requests(Role::Edge)) {
        const QString target = QString::fromLatin1(request.target);
        const int slash = target.indexOf(QLatin1Char('/'), 1);
        const QString path = target.mid(slash + 1);
        if (path.startsWith(QLatin1String("messages")) || path.startsWith(QLatin1String("room/")))
            targets << path;
    }
    return targets;
}

// The kinds of the list's rows, top to bottom.
inline QVector<int> Kinds(const ChattingDlg& chat)
{
    QVector<int> kinds;
    const MsgListModel* model = chat.GetModel();
    for (int row = 0; row < model->rowCount(); ++row)
        kinds << model->GetMessage(model->index(row))->type;
    return kinds;
}

// The ids of the list's message rows, top to bottom.
inline QVector<quint64> MessageIds(const ChattingDlg& chat)
{
    QVector<quint64> ids;
    const MsgListModel* model = chat.GetModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const msg_info* msg = model->GetMessage(model->index(row));
        if (msg->type > 0)
            ids << msg->msg;
    }
    return ids;
}

// Sets the user's status in the team as the service answers it.
inline void SetServiceUserStatus(LocalService& service, quint64 user, quint64 team, const QString& status)
{
    service.State().Update([&](QJsonObject& data) {
        QJsonArray users = data.value(QStringLiteral("users")).toArray();
        for (int i = 0; i < users.size(); ++i) {
            QJsonObject record = users.at(i).toObject();
            if (quint64(record.value(QStringLiteral("index")).toDouble()) != user)
                continue;
            QJsonArray teams = record.value(QStringLiteral("teams")).toArray();
            for (int t = 0; t < teams.size(); ++t) {
                QJsonObject membership = teams.at(t).toObject();
                if (quint64(membership.value(QStringLiteral("team")).toDouble()) == team) {
                    membership.insert(QStringLiteral("status"), status);
                    teams.replace(t, membership);
                }
            }
            record.insert(QStringLiteral("teams"), teams);
            users.replace(i, record);
        }
        data.insert(QStringLiteral("users"), users);
    });
}

// The main window as the chat window sees it: whether someone is signed in.
class ChatHost : public OrgHost
{
public:
    bool IsSignedIn() const override { return signedIn; }
    void SendAnalyticsEvent(const QString&, const QString&, const QString&) override {}
    bool StartChat(quint64, quint64, const QList<quint64>&, const PendingMessage&) override { return false; }
    ColleagueHitList* CreateHitList(QWidget*) override { return nullptr; }

    bool signedIn = true;
};

// Runs the call on a thread of its own, handing it to the window as the event channel does: a
// blocking queued call that returns once the slot has run on the GUI thread.
inline void FromThread(const std::function<void()>& deliver)
{
    std::unique_ptr<QThread> thread(QThread::create(deliver));
    thread->start();
    while (!thread->wait(5))
        QCoreApplication::processEvents();
}

template <class T>
T* Part(const ChattingDlg& chat, const char* name)
{
    return chat.findChild<T*>(QLatin1String(name));
}

}  // namespace ChatWindowFixture
