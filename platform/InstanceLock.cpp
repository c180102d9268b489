#include "platform/InstanceLock.h"

#include <QtCore/QLockFile>

InstanceLock::InstanceLock(const QString& path)
{
    if (path.isEmpty())
        return;
    lock_.reset(new QLockFile(path));
    // Only a dead owner makes the lock stale, never its age: the running instance keeps it for
    // as long as it lives.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock()
{
    Unlock();
}

bool InstanceLock::TryLock()
{
    if (!lock_)
        return false;
    if (lock_->isLocked())
        return true;
    return lock_->tryLock(0);
}

bool InstanceLock::IsLocked() const
{
    return lock_ && lock_->isLocked();
}

void InstanceLock::Unlock()
{
    if (lock_ && lock_->isLocked())
        lock_->unlock();
}
