/*
 * Keeps the shared registry of instances and each one's message channel. Initialize binds the
 * shared segment to the fixed registry key and creates one IPC server and one client; every other
 * call returns false until it has run. Register rewrites the whole JSON list with its entry
 * replaced or appended, then listens on that key. Messages arriving on the server are re-emitted
 * as sig_command, and SendCommand goes out through the client. Finalize, also run by the
 * destructor, clears the flag before deleting the server and client.
 */
#include "app/ProcessManager.h"

#include "platform/IpcClient.h"
#include "platform/IpcServer.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

ProcessManager::ProcessManager(QObject* parent)
    : QObject(parent)
{
}

ProcessManager::~ProcessManager()
{
    Finalize();
}

const char* ProcessManager::RegistryKey()
{
    return "{2F8B5D31-9C46-4A7E-B0D2-5E13A7C94F60}";
}

void ProcessManager::Initialize()
{
    registryMemory_.SetKey(QString::fromLatin1(RegistryKey()));
    // The guards keep a repeated Initialize from creating a second server and a duplicate
    // connection; after Finalize both pointers are null again, so they are rebuilt.
    if (!server_) {
        server_ = new IpcServer(this);
        connect(server_, &IpcServer::sig_ipcMessage, this, &ProcessManager::OnCommand);
    }
    if (!client_)
        client_ = new IpcClient(this);
    initialized_ = true;
}

void ProcessManager::Finalize()
{
    initialized_ = false;
    if (server_) {
        disconnect(server_, nullptr, this, nullptr);
        delete server_;
        server_ = nullptr;
    }
    delete client_;
    client_ = nullptr;
}

bool ProcessManager::ReadEntries(QList<ProcessEntry>& entries)
{
    entries.clear();
    if (!initialized_)
        return false;
    QByteArray bytes;
    if (!registryMemory_.Read(bytes))
        return false;
    // Bytes that are not a JSON array give an empty array, so the call still returns true with no
    // entries; a missing field reads as empty text or 0.
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        ProcessEntry entry;
        entry.key = object.value(QStringLiteral("key")).toString();
        entry.status = object.value(QStringLiteral("status")).toInt();
        entry.profile = object.value(QStringLiteral("profile")).toString();
        entry.news = object.value(QStringLiteral("news")).toInt();
        entries.append(entry);
    }
    return true;
}

bool ProcessManager::WriteEntries(const QList<ProcessEntry>& entries)
{
    if (!initialized_)
        return false;
    QJsonArray array;
    for (const ProcessEntry& entry : entries) {
        QJsonObject object;
        object.insert(QStringLiteral("key"), entry.key);
        object.insert(QStringLiteral("status"), entry.status);
        object.insert(QStringLiteral("profile"), entry.profile);
        object.insert(QStringLiteral("news"), entry.news);
        array.append(object);
    }
    return registryMemory_.Write(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool ProcessManager::Register(const ProcessEntry& entry)
{
    if (!initialized_ || entry.key.isEmpty())
        return false;
    // A successful connection to the key means another live instance already serves it, so this
    // one neither lists nor listens.
    if (client_->CanConnect(entry.key))
        return false;
    QList<ProcessEntry> entries;
    ReadEntries(entries);  // an empty registry reads as false and starts the list
    bool replaced = false;
    // A key already listed is overwritten in place, keeping the list order; a new key goes to the
    // end.
    for (ProcessEntry& existing : entries) {
        if (existing.key == entry.key) {
            existing = entry;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        entries.append(entry);
    if (!WriteEntries(entries))
        return false;
    // The registry is written before listening, so when Listen fails the entry stays listed while
    // the call returns false.
    return server_->Listen(entry.key);
}

bool ProcessManager::SendCommand(const QString& key, int command)
{
    if (!initialized_)
        return false;
    return client_->SendMessage(key, command);
}

void ProcessManager::OnCommand(int command)
{
    emit sig_command(command);
}
