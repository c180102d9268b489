#pragma once

#include <QtCore/QString>

#include <memory>

class QLockFile;

// The per-user lock that marks the running instance: a lock file in the private runtime folder.
// A lock left by a process that no longer runs is taken over.
class InstanceLock
{
public:
    explicit InstanceLock(const QString& path);
    ~InstanceLock();

    // True when this process now holds the lock (or held it already).
    bool TryLock();
    bool IsLocked() const;
    void Unlock();

private:
    std::unique_ptr<QLockFile> lock_;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
};
