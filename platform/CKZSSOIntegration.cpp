/*
 * Drives the single-sign-on agent over the session D-Bus. Connect makes sure the agent's name has
 * an owner, asking the bus to start it if not, then subscribes sink_ to its signals and calls
 * Initialize. GetLoginId calls GetLoginId through the same blocking CallAgent path. connected_ is
 * set only after every step of Connect succeeds, and GetLoginId refuses to call until then; bus
 * errors become result codes through ConnectCode.
 */
#include "platform/CKZSSOIntegration.h"

#include "base/Log.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusReply>

namespace {

const int kGeneralFailure = 257;
const int kNotInstalled = 258;
const int kNoInterface = 260;
const int kNotConnected = 261;
const int kNoLoginId = 262;

// Maps a failed D-Bus reply to a result code: no owner for the name means not installed, and a
// missing object, interface or method means no interface. Anything else, a timeout included, is a
// general failure.
int ConnectCode(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return kNotInstalled;
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownObject:
        return kNoInterface;
    default:
        return kGeneralFailure;
    }
}

}  // namespace

CKZSSOIntegration::CKZSSOIntegration(const QString& service, const QString& path, const QString& interface,
                                     QObject* parent)
    : QObject(parent), service_(service), path_(path), interface_(interface)
{
}

CKZSSOIntegration::~CKZSSOIntegration()
{
    sink_.Unadvise();
}

int CKZSSOIntegration::Connect()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    if (!daemon) {
        WriteLog(1, "CKZSSOIntegration::Connect", "[ERROR] no session bus");
        return kGeneralFailure;
    }
    const QDBusReply<bool> owned = daemon->isServiceRegistered(service_);
    if (!owned.isValid())
        return kGeneralFailure;
    // An unowned name is not yet a failure: a bus-activatable agent is started here, and only when
    // activation fails is the agent treated as not installed.
    if (!owned.value() && !daemon->startService(service_).isValid()) {
        WriteLog(2, "CKZSSOIntegration::Connect", "the agent is not installed");
        return kNotInstalled;
    }
    // Subscribed before Initialize, so that no event after it is missed.
    if (!sink_.Advise(bus, service_, path_, interface_))
        return kGeneralFailure;
    QString ignored;
    const int result = CallAgent("Initialize", &ignored);
    if (result != 0) {
        // Undoes the subscription so that a failed Connect leaves no receiver attached.
        sink_.Unadvise();
        return result;
    }
    connected_ = true;
    return 0;
}

int CKZSSOIntegration::GetLoginId(QString& loginId)
{
    if (!connected_)
        return kNotConnected;
    QString answer;
    // Every failure of the call, whatever its code, and an empty id both become kNoLoginId.
    if (CallAgent("GetLoginId", &answer) != 0 || answer.isEmpty())
        return kNoLoginId;
    loginId = answer;
    return 0;
}

int CKZSSOIntegration::CallAgent(const char* method, QString* answer)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service_, path_, interface_, QLatin1String(method));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QDBusError error(reply);
        WriteLog(1, "CKZSSOIntegration::CallAgent", "[ERROR] %s: %ls", method, qUtf16Printable(error.name()));
        return ConnectCode(error);
    }
    const QList<QVariant> arguments = reply.arguments();
    // Only a string first argument is taken; a reply with no arguments or another type still
    // returns 0 with answer untouched.
    if (!arguments.isEmpty() && arguments.first().type() == QVariant::String)
        *answer = arguments.first().toString();
    return 0;
}

void CKZSSOIntegration::SetLogoffHandler(CEnterpriseSSOAgent::LogoffHandler handler)
{
    sink_.SetLogoffHandler(std::move(handler));
}

void CKZSSOIntegration::SetErrorHandler(CEnterpriseSSOAgent::ErrorHandler handler)
{
    sink_.SetErrorHandler(std::move(handler));
}
