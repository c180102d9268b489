#pragma once

#include "platform/SystemEventSource.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusUnixFileDescriptor>

class QDBusMessage;
class QDBusPendingCallWatcher;

// The system events of systemd-logind: its manager's PrepareForSleep and PrepareForShutdown, and
// the Lock and Unlock of this process's login session; without a session, the screen saver's
// ActiveChanged on the session bus. While awake it holds a delay inhibitor for sleep and shutdown,
// so the receivers of sig_Suspend and sig_Shutdown run before the machine goes; the inhibitor is
// released when they have returned and taken again after a resume. Signals count only from the
// owner of the service name. Every call is asynchronous: nothing waits for the bus.
class LogindEventSource : public SystemEventSource
{
    Q_OBJECT

public:
    LogindEventSource(const QDBusConnection& system, const QDBusConnection& session, QObject* parent = nullptr);
    ~LogindEventSource() override;

    bool HoldsInhibitor() const { return inhibitor_.isValid(); }
    // The session whose Lock and Unlock are heard; empty while none is known.
    QString SessionPath() const { return sessionPath_; }
    bool UsesScreenSaver() const { return usesScreenSaver_; }

private slots:
    void OnPrepareForSleep(bool start);
    void OnPrepareForShutdown(bool start);
    void OnLock();
    void OnUnlock();
    void OnScreenSaverActiveChanged(bool active);

private:
    void TakeInhibitor();
    void FindSession();
    void OnInhibitReply(QDBusPendingCallWatcher* watcher);
    void OnSessionReply(QDBusPendingCallWatcher* watcher);
    void UseScreenSaver();

    QDBusConnection system_;
    QDBusConnection session_;
    QDBusUnixFileDescriptor inhibitor_;
    bool inhibitPending_ = false;
    QString sessionPath_;
    bool usesScreenSaver_ = false;
};
