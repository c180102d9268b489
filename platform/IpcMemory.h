#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

// A shared-memory segment of 1 MiB holding one byte array (serialised as a QDataStream QByteArray
// at offset 0). It is a memory-mapped file in the per-user private folder, so only this user
// reaches it. Every attached process holds a shared lock on it; the last one to detach removes
// it, and a segment that nobody holds any more (left by a crash) is emptied on the next attach.
class IpcMemory : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSegmentSize = 1048576;

    explicit IpcMemory(QObject* parent = nullptr);
    ~IpcMemory() override;

    void SetKey(const QString& key);
    QString Key() const { return key_; }

    // False for empty data or when the segment cannot be attached.
    bool Write(const QByteArray& bytes);
    // True when a non-empty byte array was read. The segment stays attached.
    bool Read(QByteArray& bytes);
    bool IsAttached() const { return data_ != nullptr; }
    void Detach();

private:
    bool Attach();

    QString key_;
    QString path_;
    int fd_ = -1;
    uchar* data_ = nullptr;
    Q_DISABLE_COPY(IpcMemory)
};
