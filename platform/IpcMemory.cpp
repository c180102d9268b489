/*
 * Backs the segment with a file mapped shared, using flock to mark attachment and fcntl record
 * locks around each copy. Attach opens the file, empties it when no other process holds it, takes
 * a shared flock and maps it. Detach unmaps it and removes the file when an exclusive probe shows
 * nobody else attached. Write and Read attach on demand and copy under a write or read lock.
 */
#include "platform/IpcMemory.h"

#include "platform/UserIpcPath.h"

#include <QtCore/QDataStream>
#include <QtCore/QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whole-file record lock for one copy in or out; fcntl locks do not interfere with the flock
// that marks a process as attached.
class CopyLock
{
public:
    CopyLock(int fd, short type)
        : fd_(fd)
    {
        struct flock lock = {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        // Waits for the lock and retries only when a signal interrupts the wait; an l_len of 0
        // covers the whole file however large it grows.
        while (fcntl(fd_, F_SETLKW, &lock) != 0 && errno == EINTR) {
        }
    }
    ~CopyLock()
    {
        struct flock lock = {};
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        fcntl(fd_, F_SETLK, &lock);
    }

private:
    int fd_;
};

bool SameFile(int fd, const QByteArray& path)
{
    // lstat, not stat, so a symlink now at the path never counts as the opened file.
    struct stat byFd, byPath;
    if (fstat(fd, &byFd) != 0 || lstat(path.constData(), &byPath) != 0)
        return false;
    return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

}  // namespace

IpcMemory::IpcMemory(QObject* parent)
    : QObject(parent)
{
}

IpcMemory::~IpcMemory()
{
    Detach();
}

void IpcMemory::SetKey(const QString& key)
{
    if (key == key_)
        return;
    Detach();
    key_ = key;
    path_.clear();
}

bool IpcMemory::Attach()
{
    if (data_)
        return true;
    if (path_.isEmpty())
        path_ = UserIpcPath::ForName(QStringLiteral("seg-"), key_);
    if (path_.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // O_NOFOLLOW refuses a symlink at the path; the checks below reject a file that is not
        // regular, belongs to another user or grants any group or other permission.
        const int fd = open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()
            || (st.st_mode & 077) != 0) {
            close(fd);
            return false;
        }
        // Nobody holds the segment: whatever it holds was left by processes that are gone.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Truncating to zero and back to full size leaves kSegmentSize zero bytes, so a stale
            // array is gone and Read sees an empty one.
            if (ftruncate(fd, 0) != 0 || ftruncate(fd, kSegmentSize) != 0) {
                close(fd);
                return false;
            }
        }
        // flock converts the exclusive lock, if it was taken, into a shared one, so later
        // attachers see this process as a holder.
        if (flock(fd, LOCK_SH) != 0) {
            close(fd);
            return false;
        }
        // The last holder may have removed the file between open and lock: start again.
        if (!SameFile(fd, native)) {
            close(fd);
            continue;
        }
        if (fstat(fd, &st) != 0 || (st.st_size < kSegmentSize && ftruncate(fd, kSegmentSize) != 0)) {
            close(fd);
            return false;
        }
        void* mapped = mmap(nullptr, kSegmentSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED) {
            close(fd);
            return false;
        }
        fd_ = fd;
        data_ = static_cast<uchar*>(mapped);
        return true;
    }
    return false;
}

void IpcMemory::Detach()
{
    if (!data_)
        return;
    munmap(data_, kSegmentSize);
    data_ = nullptr;
    // The exclusive lock is granted only when no other process holds a shared one, so only the
    // last process to detach removes the file.
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        const QByteArray native = QFile::encodeName(path_);
        if (SameFile(fd_, native))
            unlink(native.constData());
    }
    close(fd_);
    fd_ = -1;
}

bool IpcMemory::Write(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    if (!Attach())
        return false;
    QByteArray serialised;
    {
        QDataStream out(&serialised, QIODevice::WriteOnly);
        out << bytes;
    }
    const int size = qMin(serialised.size(), int(kSegmentSize));
    CopyLock lock(fd_, F_WRLCK);
    memcpy(data_, serialised.constData(), size_t(size));
    return true;
}

bool IpcMemory::Read(QByteArray& bytes)
{
    bytes.clear();
    if (!Attach())
        return false;
    {
        CopyLock lock(fd_, F_RDLCK);
        const QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(data_), kSegmentSize);
        QDataStream in(raw);
        in >> bytes;
        if (in.status() != QDataStream::Ok)
            bytes.clear();
        bytes.detach();
    }
    return !bytes.isEmpty();
}
