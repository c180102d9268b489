/*
 * Tells whether the tray host reports double clicks by asking the session bus whether a
 * StatusNotifierWatcher has a host registered. The answer is computed once, unless a test sets it.
 */
#include "platform/TrayHost.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

namespace {

// Minus one means no answer is forced: the bus decides.
int g_answerForTest = -1;

bool StatusNotifierHostRegistered()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    // No bus, no bus interface or no watcher each mean no StatusNotifierItem host.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher).value())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    // This call blocks for at most 1000 ms. A timeout or an error reply counts as no host.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get wraps the value in a variant, which is unwrapped before the conversion to
    // bool.
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

}  // namespace

namespace TrayHost {

bool ReportsDoubleClicks()
{
    if (g_answerForTest >= 0)
        return g_answerForTest == 1;
    // Qt decides once, when the first icon is made; so does this.
    static const bool answer = !StatusNotifierHostRegistered();
    return answer;
}

void SetReportsDoubleClicksForTest(int answer)
{
    g_answerForTest = answer;
}

}  // namespace TrayHost
