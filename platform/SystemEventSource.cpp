/*
 * Chooses the process's one SystemEventSource: logind's when the system bus is connected, else
 * none. A test may install its own source in place of either.
 */
#include "platform/SystemEventSource.h"

#include "base/Log.h"
#include "platform/LogindEventSource.h"

#include <QtDBus/QDBusConnection>

namespace {

// The choice is made only once: after a failed system bus, later calls return null without trying
// again.
bool g_decided = false;
SystemEventSource* g_source = nullptr;

}  // namespace

SystemEventSource::~SystemEventSource()
{
    // A destroyed source clears the global pointer so GetInstance never returns it.
    if (g_source == this)
        g_source = nullptr;
}

SystemEventSource* SystemEventSource::GetInstance()
{
    if (g_decided)
        return g_source;
    g_decided = true;
    const QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected()) {
        WriteLog(1, "SystemEventSource::GetInstance", "no system bus: sleep, lock and shutdown go unnoticed");
        return nullptr;
    }
    g_source = new LogindEventSource(system, QDBusConnection::sessionBus());
    return g_source;
}

void SystemEventSource::InstallForTest(SystemEventSource* source)
{
    // Installing the source already held must not delete it.
    if (g_source != source)
        delete g_source;
    g_source = source;
    g_decided = true;
}
