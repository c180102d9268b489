#pragma once

// The local service's fixed ports (29811 to 29815, the hosts the program is built with, and the
// relay's 29816) are one per machine: a test that starts the real program with a service on them,
// a benchmark and tools/run.sh take this lock first (tools/run.sh through flock(1) on the same
// file), so that parallel runs wait for each other instead of failing on a taken port.

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class FixedPortLock
{
public:
    // Waits up to `timeoutMs` for the lock: less than the end-to-end tests' time-out (240 s), so a
    // test that waited in vain for another checkout says so instead of being killed.
    explicit FixedPortLock(int timeoutMs = 200000)
    {
        fd_ = ::open(QFile::encodeName(Path()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        QElapsedTimer timer;
        timer.start();
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (timer.elapsed() > timeoutMs) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            QThread::msleep(50);
        }
        locked_ = true;
    }
    ~FixedPortLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FixedPortLock(const FixedPortLock&) = delete;
    FixedPortLock& operator=(const FixedPortLock&) = delete;

    bool IsLocked() const { return locked_; }

    static QString Path()
    {
        const QByteArray tmp = qgetenv("TMPDIR");
        const QString folder = tmp.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(tmp);
        return folder + QStringLiteral("/holvik-fixed-ports-%1.lock").arg(::getuid());
    }

    static constexpr quint16 kWebPort = 29815;

private:
    int fd_ = -1;
    bool locked_ = false;
};
