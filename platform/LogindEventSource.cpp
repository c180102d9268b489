/*
 * Turns systemd-logind's D-Bus signals into the sig_Suspend, sig_Resume, sig_Shutdown and
 * sig_SessionLockChanged signals of SystemEventSource. The constructor subscribes to the manager's
 * sleep and shutdown signals, then asks asynchronously for a delay inhibitor and for this
 * process's session object. The replies arrive in OnInhibitReply and OnSessionReply. A found
 * session adds its Lock and Unlock signals; when none is found, the screen saver's ActiveChanged
 * on the session bus stands in. The inhibitor descriptor is dropped once the suspend or shutdown
 * receivers return, and it is asked for again on wake-up or when a shutdown is called off.
 */
#include "platform/LogindEventSource.h"

#include "base/Log.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>

#include <unistd.h>

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

}  // namespace

LogindEventSource::LogindEventSource(const QDBusConnection& system, const QDBusConnection& session, QObject* parent)
    : SystemEventSource(parent),
      system_(system),
      session_(session)
{
    // The manager's signals are subscribed before either request goes out, so a sleep announced
    // while the replies are still on their way is still heard.
    system_.connect(kLogind, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
                    SLOT(OnPrepareForSleep(bool)));
    system_.connect(kLogind, kManagerPath, kManager, QStringLiteral("PrepareForShutdown"), this,
                    SLOT(OnPrepareForShutdown(bool)));
    TakeInhibitor();
    FindSession();
}

LogindEventSource::~LogindEventSource()
{
    system_.disconnect(kLogind, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
                       SLOT(OnPrepareForSleep(bool)));
    system_.disconnect(kLogind, kManagerPath, kManager, QStringLiteral("PrepareForShutdown"), this,
                       SLOT(OnPrepareForShutdown(bool)));
    // Session signals exist only if OnSessionReply found a path, so they are unsubscribed only in
    // that case.
    if (!sessionPath_.isEmpty()) {
        system_.disconnect(kLogind, sessionPath_, kSession, QStringLiteral("Lock"), this, SLOT(OnLock()));
        system_.disconnect(kLogind, sessionPath_, kSession, QStringLiteral("Unlock"), this, SLOT(OnUnlock()));
    }
    if (usesScreenSaver_) {
        session_.disconnect(kScreenSaver, kScreenSaverPath, kScreenSaver, QStringLiteral("ActiveChanged"), this,
                            SLOT(OnScreenSaverActiveChanged(bool)));
    }
}

void LogindEventSource::TakeInhibitor()
{
    // A held inhibitor or one already requested would be doubled by another call; the pending flag
    // covers the gap until the reply arrives.
    if (inhibitor_.isValid() || inhibitPending_)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, kManagerPath, kManager, QStringLiteral("Inhibit"));
    // The Inhibit arguments are what to delay, who is asking, why, and the mode. A "delay"
    // inhibitor only postpones sleep or shutdown for the time logind allows, and closing the
    // returned descriptor releases it.
    call << QStringLiteral("sleep:shutdown") << QCoreApplication::applicationName()
         << QStringLiteral("Reporting the away state") << QStringLiteral("delay");
    // Set before the call leaves, so a TakeInhibitor run before the reply arrives returns early.
    inhibitPending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &LogindEventSource::OnInhibitReply);
}

void LogindEventSource::OnInhibitReply(QDBusPendingCallWatcher* watcher)
{
    // deleteLater removes the watcher after this slot returns, not while its finished signal is
    // still being emitted.
    watcher->deleteLater();
    // The flag is cleared on errors too, so the next wake-up or cancelled shutdown can ask again.
    inhibitPending_ = false;
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
    if (reply.isError()) {
        WriteLog(1, "LogindEventSource::OnInhibitReply", "[ERROR] %ls", qUtf16Printable(reply.error().message()));
        return;
    }
    // Holding this descriptor keeps the inhibitor. Assigning an empty one when sleep or shutdown
    // starts lets it go.
    inhibitor_ = reply.value();
}

void LogindEventSource::FindSession()
{
    // With a session id in the environment, the session is looked up by that id. Otherwise logind
    // is asked for the session that owns this process's pid.
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    QDBusMessage call;
    if (!id.isEmpty()) {
        call = QDBusMessage::createMethodCall(kLogind, kManagerPath, kManager, QStringLiteral("GetSession"));
        call << id;
    } else {
        call = QDBusMessage::createMethodCall(kLogind, kManagerPath, kManager, QStringLiteral("GetSessionByPID"));
        call << quint32(getpid());
    }
    auto* watcher = new QDBusPendingCallWatcher(system_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &LogindEventSource::OnSessionReply);
}

void LogindEventSource::OnSessionReply(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    // With no session object, lock state comes from the screen saver instead. If that subscription
    // fails too, locks go unreported.
    if (reply.isError()) {
        WriteLog(2, "LogindEventSource::OnSessionReply", "no login session (%ls): the screen saver tells the lock",
                 qUtf16Printable(reply.error().name()));
        UseScreenSaver();
        return;
    }
    sessionPath_ = reply.value().path();
    // The session's Lock and Unlock signals are heard on the session object's own path, not on the
    // manager's.
    system_.connect(kLogind, sessionPath_, kSession, QStringLiteral("Lock"), this, SLOT(OnLock()));
    system_.connect(kLogind, sessionPath_, kSession, QStringLiteral("Unlock"), this, SLOT(OnUnlock()));
}

void LogindEventSource::UseScreenSaver()
{
    // True only when the session bus is connected and the subscription succeeded. The destructor
    // relies on this flag to know whether to unsubscribe.
    usesScreenSaver_ = session_.isConnected()
        && session_.connect(kScreenSaver, kScreenSaverPath, kScreenSaver, QStringLiteral("ActiveChanged"), this,
                            SLOT(OnScreenSaverActiveChanged(bool)));
}

void LogindEventSource::OnPrepareForSleep(bool start)
{
    WriteLog(2, "LogindEventSource::OnPrepareForSleep", "[start:%d]", int(start));
    if (start) {
        // Receivers run inside this emit, so the release below comes only after they have all
        // finished.
        emit sig_Suspend();
        // The receivers have returned: the machine may sleep.
        inhibitor_ = QDBusUnixFileDescriptor();
        return;
    }
    // On waking, the inhibitor is requested before resume is reported, so it is ready for the next
    // sleep.
    TakeInhibitor();
    emit sig_Resume();
}

void LogindEventSource::OnPrepareForShutdown(bool start)
{
    WriteLog(2, "LogindEventSource::OnPrepareForShutdown", "[start:%d]", int(start));
    // PrepareForShutdown(false) means the shutdown was called off: the inhibitor is taken back and
    // nothing is reported.
    if (!start) {
        TakeInhibitor();
        return;
    }
    emit sig_Shutdown();
    inhibitor_ = QDBusUnixFileDescriptor();
}

void LogindEventSource::OnLock()
{
    emit sig_SessionLockChanged(true);
}

void LogindEventSource::OnUnlock()
{
    emit sig_SessionLockChanged(false);
}

void LogindEventSource::OnScreenSaverActiveChanged(bool active)
{
    emit sig_SessionLockChanged(active);
}
