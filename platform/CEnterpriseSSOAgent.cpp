/*
 * Listens for the agent's D-Bus signals and passes on only those that come from the agent. Advise
 * stores the bus, the name, the path and the interface, then connects one slot per signal. Each
 * bus slot checks the sender with FromAgent before calling the matching handler. Handlers start as
 * empty lambdas, so a signal with no handler set does nothing.
 */
#include "platform/CEnterpriseSSOAgent.h"

#include "base/Log.h"

#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusReply>

#include <unistd.h>

// QDBusConnection has no default constructor, so it starts as the unconnected connection with an
// empty name until Advise assigns the real bus.
CEnterpriseSSOAgent::CEnterpriseSSOAgent()
    : bus_(QString())
{
}

CEnterpriseSSOAgent::~CEnterpriseSSOAgent()
{
    // Drops the subscriptions before the object goes.
    Unadvise();
}

bool CEnterpriseSSOAgent::Advise(const QDBusConnection& bus, const QString& service, const QString& path,
                                 const QString& interface)
{
    // Subscriptions from an earlier Advise are dropped before the new target is stored.
    Unadvise();
    bus_ = bus;
    service_ = service;
    path_ = path;
    interface_ = interface;
    advised_ = Subscribe(true);
    // When one subscription fails, the others that succeeded are disconnected, so there are either
    // all three subscriptions or none.
    if (!advised_)
        Subscribe(false);
    return advised_;
}

void CEnterpriseSSOAgent::Unadvise()
{
    if (!advised_)
        return;
    Subscribe(false);
    advised_ = false;
}

bool CEnterpriseSSOAgent::Subscribe(bool on)
{
    struct Signal
    {
        const char* name;
        const char* signature;
        const char* slot;
    };
    // Each entry gives the signal name, its D-Bus signature and the slot; the slot's trailing
    // QDBusMessage lets FromAgent see the sender.
    static const Signal kSignals[] = {
        {"Event1", "s", SLOT(OnBusEvent1(QString,QDBusMessage))},
        {"Logoff", "", SLOT(OnBusLogoff(QDBusMessage))},
        {"Error", "si", SLOT(OnBusError(QString,int,QDBusMessage))},
    };
    bool all = true;
    for (const Signal& signal : kSignals) {
        const QString name = QLatin1String(signal.name);
        const QString signature = QLatin1String(signal.signature);
        const bool done = on ? bus_.connect(service_, path_, interface_, name, signature, this, signal.slot)
                             : bus_.disconnect(service_, path_, interface_, name, signature, this, signal.slot);
        // The loop goes on after a failure so every signal is tried; the result is true only when
        // all three succeed.
        all = all && done;
    }
    return all;
}

bool CEnterpriseSSOAgent::FromAgent(const QDBusMessage& message) const
{
    QDBusConnectionInterface* daemon = bus_.interface();
    if (!daemon)
        return false;
    const QString sender = message.service();
    const QDBusReply<QString> owner = daemon->serviceOwner(service_);
    // The sender's unique name must equal the current owner of the agent's name; an empty owner
    // means the name is not owned.
    if (!owner.isValid() || owner.value().isEmpty() || owner.value() != sender)
        return false;
    const QDBusReply<uint> uid = daemon->serviceUid(sender);
    // The owner must also run under this process's uid.
    return uid.isValid() && uid.value() == uint(::getuid());
}

void CEnterpriseSSOAgent::OnBusEvent1(const QString& text, const QDBusMessage& message)
{
    if (FromAgent(message))
        OnEvent1(text);
}

void CEnterpriseSSOAgent::OnBusLogoff(const QDBusMessage& message)
{
    if (!FromAgent(message)) {
        // Only a rejected log-off is logged; the other two are dropped silently.
        WriteLog(1, "CEnterpriseSSOAgent::Logoff", "[ERROR] ignored: not from the agent");
        return;
    }
    OnLogoff();
}

void CEnterpriseSSOAgent::OnBusError(const QString& text, int number, const QDBusMessage& message)
{
    if (FromAgent(message))
        OnError(text, number);
}

void CEnterpriseSSOAgent::OnEvent1(const QString& text)
{
    // With no setter this is always the default lambda, which does nothing.
    event1Handler_(text);
}

void CEnterpriseSSOAgent::OnLogoff()
{
    logoffHandler_();
}

void CEnterpriseSSOAgent::OnError(const QString& text, qint32 number)
{
    errorHandler_(text, number);
}
