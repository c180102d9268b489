/*
 * Answers questions about the running system (idle time, Caps Lock, the first hardware address and
 * the program's own path) by asking an X11 probe, Qt or /proc. Each answer first checks a
 * file-scope test override, which the SetXForTest functions store. An empty function or path sends
 * the question back to the system.
 */
#include "app/CommonUtilSystem.h"

#include "base/Log.h"
#include "platform/X11Probe.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QTouchDevice>
#include <QtNetwork/QNetworkInterface>

namespace {
std::function<quint64()> g_idleSource;
std::function<bool()> g_capsSource;
std::function<QString()> g_macSource;
QString g_modulePathForTest;
}  // namespace

namespace CommonUtil {

quint64 GetSystemIdleSec_Win()
{
    quint64 idleMs = 0;
    if (g_idleSource) {
        idleMs = g_idleSource();
    } else if (!X11Probe::IdleMilliseconds(&idleMs)) {
        WriteLog(1, "GetSystemIdleSec_Win", "GetLastInputInfo() failed");
        return 0;
    }
    // Whole seconds, truncated: 1999 ms reads as 1.
    return idleMs / 1000;
}

bool IsCapsLockOn()
{
    if (g_capsSource)
        return g_capsSource();
    bool on = false;
    // True only when the probe succeeds and reports the lock on; a failed probe reads as off.
    return X11Probe::CapsLockOn(&on) && on;
}

bool IsWindows10()
{
    return false;
}

bool HasTouchScreen()
{
    static const QList<const QTouchDevice*> devices = QTouchDevice::devices();
    for (const QTouchDevice* device : devices) {
        if (device->type() == QTouchDevice::TouchScreen)
            return true;
    }
    return false;
}

QString GetMacAddress()
{
    if (g_macSource)
        return g_macSource();
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        // Loopback is skipped; among the rest, the first in Qt's interface order with a non-empty
        // address wins.
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            continue;
        const QString address = iface.hardwareAddress();
        if (!address.isEmpty())
            return address;
    }
    return QString();
}

QString GetModulePath()
{
    if (!g_modulePathForTest.isEmpty())
        return g_modulePathForTest;
    // Resolves symlinks to the real file; when it cannot be resolved the result is empty and Qt's
    // own answer is used.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty())
        return self;
    return QCoreApplication::applicationFilePath();
}

QString GetModuleDir()
{
    const QString path = GetModulePath();
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "/opt/app/bin/app" gives "/opt/app/bin"; a path with no slash gives an empty string.
    return slash < 0 ? QString() : path.left(slash);
}

void SetIdleMillisecondsSourceForTest(std::function<quint64()> source)
{
    g_idleSource = std::move(source);
}

void SetCapsLockSourceForTest(std::function<bool()> source)
{
    g_capsSource = std::move(source);
}

void SetMacAddressSourceForTest(std::function<QString()> source)
{
    g_macSource = std::move(source);
}

void SetModulePathForTest(const QString& path)
{
    g_modulePathForTest = path;
}

}  // namespace CommonUtil
