/*
 * Passes one byte array between processes through a per-user shared-memory segment: Write
 * serialises it with a length prefix and copies it in under the segment lock, and Read attaches
 * when needed and decodes it under the same lock. SetKey comes before the other calls, which act
 * on the segment its key names.
 */
#include "app/IpcMemory.h"

#include "platform/LocalEndpoint.h"

#include <QtCore/QBuffer>
#include <QtCore/QDataStream>

#include <cstring>

IpcMemory::IpcMemory(QObject* parent)
    : QObject(parent)
{
}

IpcMemory::~IpcMemory()
{
    if (memory_.isAttached())
        memory_.detach();
}

void IpcMemory::SetKey(const QString& key)
{
    memory_.setKey(LocalEndpoint::MemoryKey(key));
}

bool IpcMemory::Write(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    // Detaching first lets create make a fresh segment; a segment that another process already
    // holds is attached instead.
    if (memory_.isAttached())
        memory_.detach();

    QByteArray serialised;
    {
        QDataStream out(&serialised, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_4);
        out << bytes;
    }
    if (!memory_.create(kSegmentSize, QSharedMemory::ReadWrite)) {
        if (memory_.error() != QSharedMemory::AlreadyExists)
            return false;
        if (!memory_.attach(QSharedMemory::ReadWrite))
            return false;
    }
    // QDataStream writes a quint32 length before the bytes, so 10 bytes are copied as 14; at most
    // the segment's size is copied.
    const int size = qMin(memory_.size(), serialised.size());
    memory_.lock();
    memcpy(memory_.data(), serialised.constData(), size_t(size));
    memory_.unlock();
    return true;
}

bool IpcMemory::Read(QByteArray* bytes)
{
    if (!bytes)
        return false;
    if (!memory_.isAttached() && !memory_.attach(QSharedMemory::ReadWrite))
        return false;
    QByteArray read;
    memory_.lock();
    {
        QByteArray raw = QByteArray::fromRawData(static_cast<const char*>(memory_.constData()),
                                                 memory_.size());
        QBuffer buffer(&raw);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in.setVersion(QDataStream::Qt_5_4);
        in >> read;
    }
    memory_.unlock();
    *bytes = read;
    return !read.isEmpty();
}

void IpcMemory::ClearStale()
{
    if (memory_.isAttached())
        return;
    if (memory_.attach(QSharedMemory::ReadWrite))
        memory_.detach();
}
