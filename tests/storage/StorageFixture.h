#pragma once

// What the storage tests share: file records, the top bar as the storage windows see it, and
// stash entries planted in the local service.

#include "api/FeedGroupRecords.h"
#include "api/FileRecords.h"
#include "api/MessageRecords.h"
#include "localservice/LocalService.h"
#include "app/DpiUtil.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "resources/HolvikResources.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QApplication>

namespace StorageFixture {

// A 96-dpi screen, the pictures, the service started and the session (when given) as the top bar.
inline bool SetUp(LocalService* service, OrgSessionProvider* session)
{
    DpiUtil::SetScaleFactorForTest(1.0f);
    HolvikInitResources();
    if (session)
        OrgSession::GetInstance()->SetProvider(session);
    return !service || StartService(*service);
}

// Deletes the open top-level windows of that class (taken first: windows own their menus).
template <class W>
void DeleteWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<W*>(window))
            windows << window;
    }
    qDeleteAll(windows);
}

inline file_info File(const QString& id, const QString& name, int type = 1, quint64 owner = 101)
{
    file_info file;
    file.id = id;
    file.name = name;
    file.type = type;
    file.owner = owner;
    file.size = 1024;
    file.created = 1765500000;
    return file;
}

// A picture file whose thumbnail lives on the service's file host under a path of its own.
inline file_info Picture(const QString& id, const QString& host, const QString& path, int type = 2)
{
    file_info file = File(id, id + QStringLiteral(".png"), type);
    file.thumbnail.host = host;
    file.thumbnail.path = path;
    return file;
}

// A path no earlier run has cached.
inline QString FreshPath(const QString& name)
{
    return QStringLiteral("/thumb/%1/%2").arg(QUuid::createUuid().toString(QUuid::Id128), name);
}

// The top bar as the storage windows see it.
class Session : public OrgSessionProvider
{
public:
    quint64 GetMyUserIndex() const override { return me; }
    QVector<quint64> GetMyTeamIndexes() const override { return {1, 2}; }
    void ShowUserProfile(QWidget*, quint64, quint64, quint64) override {}
    void ShowNewNote(quint64, const QVector<quint64>&) override {}
    void ShowPersonalFeed(quint64, quint64) override {}
    void ShowTeamFeed(quint64) override {}
    bool SelectDownloadFolder(QWidget*, QString* folderOut) override
    {
        ++folderQuestions;
        if (folder.isEmpty())
            return false;
        *folderOut = folder;
        return true;
    }
    QObject* FeedTab() const override { return feedTab; }
    // The whole conversations list, other teams' rooms too: the list filters them itself.
    QVector<room_info> GetTeamRooms(quint64) const override { return rooms; }
    QString GetRoomDisplayName(const room_info& room) const override
    {
        return room.name.isEmpty() ? QStringLiteral("room %1").arg(room.room) : room.name;
    }
    QVector<feedgroups_info> GetFeedGroups() const override { return groups; }
    quint64 GetTeamStorageCapacity(quint64 team) const override { return capacities.value(team); }

    quint64 me = 101;
    QString folder;
    int folderQuestions = 0;
    QObject* feedTab = nullptr;
    QVector<room_info> rooms;
    QVector<feedgroups_info> groups;
    QMap<quint64, quint64> capacities;
};

// Without the generated sample storage: the tests plant what they list.
inline void DropStorageSamples(LocalService& service)
{
    service.State().Update([](QJsonObject& data) {
        data.remove(QStringLiteral("storage_samples"));
    });
}

// Stash (or cloud) entries of user 101 in a team, appended to the service's storage.
inline void PlantStorage(LocalService& service, const QJsonArray& entries)
{
    service.State().Update([&](QJsonObject& data) {
        QJsonArray storage = data.value(QStringLiteral("storage")).toArray();
        for (const QJsonValue& entry : entries)
            storage.append(entry);
        data.insert(QStringLiteral("storage"), storage);
    });
}

inline QJsonObject Entry(const QString& id, const QString& name, bool stash, quint64 team = 1, qint64 size = 10,
                         const QString& type = QStringLiteral("normal"), const QString& parent = QString())
{
    return QJsonObject{{QStringLiteral("id"), id},       {QStringLiteral("user"), 101},
                       {QStringLiteral("team"), qint64(team)}, {QStringLiteral("type"), type},
                       {QStringLiteral("name"), name},   {QStringLiteral("parent"), parent},
                       {QStringLiteral("size"), size},   {QStringLiteral("created"), 1765500000 + size},
                       {QStringLiteral("modified"), 1765500000}, {QStringLiteral("stash"), stash}};
}

}  // namespace StorageFixture
