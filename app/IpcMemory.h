#pragma once

#include <QtCore/QObject>
#include <QtCore/QSharedMemory>

// A shared-memory segment of 1 MiB holding one serialised byte array. Keys are per user and the
// segment is owner-only.
class IpcMemory : public QObject
{
    Q_OBJECT

public:
    explicit IpcMemory(QObject* parent = nullptr);
    ~IpcMemory() override;

    void SetKey(const QString& key);
    bool Write(const QByteArray& bytes);
    bool Read(QByteArray* bytes);
    // Drops a segment that a crashed process left behind (removed once nobody is attached).
    void ClearStale();

    static const int kSegmentSize = 1048576;

private:
    QSharedMemory memory_;
};
