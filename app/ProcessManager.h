#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include "platform/IpcMemory.h"

class IpcClient;
class IpcServer;

// One registered instance.
struct ProcessEntry
{
    QString key;  // also the name of its local server
    int status = 0;
    QString profile;
    int news = 0;
};

// Registry of cooperating instances of the program for this user: each registers under a key of
// its own, listens on a local server of that name and is listed in a JSON array kept in a shared
// segment; any instance can send a message number to another by its key.
class ProcessManager : public QObject
{
    Q_OBJECT

public:
    explicit ProcessManager(QObject* parent = nullptr);
    ~ProcessManager() override;

    static const char* RegistryKey();

    void Initialize();
    void Finalize();
    bool ReadEntries(QList<ProcessEntry>& entries);
    bool WriteEntries(const QList<ProcessEntry>& entries);
    // False when not initialised, when another instance already serves the key, or when the
    // registry or the local server fails.
    bool Register(const ProcessEntry& entry);
    bool SendCommand(const QString& key, int command);

signals:
    // The command another instance sent to this one.
    void sig_command(int command);

public slots:
    void OnCommand(int command);

private:
    bool initialized_ = false;
    IpcServer* server_ = nullptr;
    IpcClient* client_ = nullptr;
    IpcMemory registryMemory_;
    Q_DISABLE_COPY(ProcessManager)
};
