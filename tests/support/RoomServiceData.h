#pragma once

// Rooms and messages written into the local service's data, and the room requests it received:
// what the tests of the chat window and of the room timelines share.

#include "localservice/LocalService.h"
#include "rooms/MsgListModel.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace RoomServiceData {

// The signed-in user of the sample data.
const quint64 kMe = 101;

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
    for (const auto& request : service.Requests(LocalService::Role::Edge)) {
        const QString target = QString::fromLatin1(request.target);
        const int slash = target.indexOf(QLatin1Char('/'), 1);
        const QString path = target.mid(slash + 1);
        if (path.startsWith(QLatin1String("messages")) || path.startsWith(QLatin1String("room/")))
            targets << path;
    }
    return targets;
}

// The kinds of the model's rows, top to bottom.
inline QVector<int> Kinds(const MsgListModel& model)
{
    QVector<int> kinds;
    for (int row = 0; row < model.rowCount(); ++row)
        kinds << model.GetMessage(model.index(row))->type;
    return kinds;
}

// The ids of the model's message rows, top to bottom.
inline QVector<quint64> MessageIds(const MsgListModel& model)
{
    QVector<quint64> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        const msg_info* msg = model.GetMessage(model.index(row));
        if (msg->type > 0)
            ids << msg->msg;
    }
    return ids;
}

}  // namespace RoomServiceData
