/*
 * Keeps the one session widget in a file-level pointer and builds its manager from an environment
 * of edition settings and program lookups; every session call afterwards passes straight to that
 * manager. The settings file is read again at each EditionSetting call, except P2PAddress, which
 * is cached on first use. The own-address, token, user and CA entries of the environment are
 * callables, so their values are fetched each time they are called, not when the environment is
 * built. ReleaseInstance clears the pointer first, then ends the sessions, then deletes the
 * widget.
 */
#include "transfer/P2P_SessionWidget.h"

#include "api/Holvikapi.h"
#include "api/UserRecords.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "org/TeamPool.h"
#include "transfer/FileTransDialogFactory.h"
#include "transfer/P2P_SessionManager.h"
#include "transfer/P2P_TransferHost.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QUrl>

namespace {

// Null until the first GetInstance and again after ReleaseInstance; FindInstance returns it as it
// stands.
P2P_SessionWidget* g_sessions = nullptr;
// Copied into each environment built afterwards; a widget already made keeps the value it was
// built with.
bool g_directAllowed = true;

// The hidden form's size.
const QSize kFormSize(464, 292);

// A value of the edition settings file's group "Edition" (the file EditionConfig reads).
QVariant EditionSetting(const char* key)
{
    // An empty or missing path gives an invalid QVariant, which callers read as unset: toString
    // gives empty, toInt reports failure and toStringList gives an empty list.
    const QString path = EditionConfig::EditionSettingsPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QVariant();
    // Opened on each call, so an edited file is seen at the next read.
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Edition"));
    return settings.value(QLatin1String(key));
}

// "host:port" or a URL → the host, lower case.
QString HostOf(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    return url.host().toLower();
}

}  // namespace

P2P_SessionWidget::P2P_SessionWidget()
    : QWidget(nullptr), dialogs_(new FileTransDialogFactory)
{
    setObjectName(QStringLiteral("P2P_SessionWidget"));
    resize(kFormSize);
    // The factory and notifier handed in here are this widget's own; dialogs_ is declared before
    // manager_, so the manager is destroyed before the factory it uses.
    P2P_Environment environment = ProgramEnvironment();
    environment.dialogFactory = dialogs_.get();
    environment.notifier = this;
    manager_.reset(new P2P_SessionManager(environment));
}

P2P_SessionWidget::~P2P_SessionWidget()
{
    // Ends the manager and its sessions explicitly while the widget and its factory are still
    // whole.
    manager_.reset();
}

P2P_SessionWidget* P2P_SessionWidget::GetInstance()
{
    // Created on first use, without a parent, and kept until ReleaseInstance.
    if (!g_sessions)
        g_sessions = new P2P_SessionWidget;
    return g_sessions;
}

P2P_SessionWidget* P2P_SessionWidget::FindInstance()
{
    return g_sessions;
}

void P2P_SessionWidget::ReleaseInstance()
{
    if (!g_sessions)
        return;
    P2P_SessionWidget* sessions = g_sessions;
    // Cleared before the sessions end, so FindInstance already returns null during the teardown.
    g_sessions = nullptr;
    sessions->RemoveAllSessions();
    sessions->close();
    delete sessions;
}

void P2P_SessionWidget::SetDirectAllowed(bool allowed)
{
    g_directAllowed = allowed;
}

P2P_Environment P2P_SessionWidget::ProgramEnvironment()
{
    P2P_Environment environment;
    // With no P2PAddress, bindAddress keeps its default and the own address comes from the
    // registered transfer host, or is empty when none is registered.
    const QString ownAddress = ConfiguredAddress();
    if (!ownAddress.isEmpty())
        environment.bindAddress = QHostAddress(ownAddress);
    // The edition's port, unless the settings file gives a valid P2PPort.
    environment.port = ConfiguredPort(EditionConfig::GetInstance()->p2pPort_);
    environment.ownAddress = [ownAddress] {
        if (!ownAddress.isEmpty())
            return ownAddress;
        const P2P_TransferHost* host = P2P_TransferHost::Get();
        return host ? host->GetLocalIp() : QString();
    };
    environment.accessToken = [] { return Holvikapi::GetAccessToken(); };
    // Fills name only when the pool finds the user; the result tells whether it did.
    environment.findUser = [](quint64 team, quint64 user, QString* name) {
        const user_info* info = TeamPool::GetUser(team, user, 0);
        if (info)
            *name = info->name;
        return info != nullptr;
    };
    environment.directAllowed = g_directAllowed;
    // The system CAs plus any certificates from the edition's extra CA file.
    environment.relayCaCertificates = [] {
        QList<QSslCertificate> certificates = Holvikapi::SystemCaCertificates();
        const QString extra = EditionConfig::GetInstance()->GetExtraCaFile();
        if (!extra.isEmpty())
            certificates += QSslCertificate::fromPath(extra);
        return certificates;
    };
    environment.relayHostAllowed = &P2P_SessionWidget::IsRelayHostAllowed;
    return environment;
}

bool P2P_SessionWidget::IsRelayHostAllowed(const QString& host)
{
    const QString wanted = host.toLower();
    // An empty name is refused before any comparison.
    if (wanted.isEmpty())
        return false;
    const EditionConfig* edition = EditionConfig::GetInstance();
    // A service host must match exactly; e.g. with RelayDomains "Relay.Example.org",
    // "a.relay.example.org" passes below, but "relay.example.org" itself does not, because the
    // suffix needs a leading dot.
    for (const QString& service : {edition->GetDispatcherHost(), edition->GetAuthHost(), edition->GetEdgeHost(),
                                   edition->GetEventHost(), edition->GetFileHost()}) {
        if (!service.isEmpty() && HostOf(service) == wanted)
            return true;
    }
    for (const QString& domain : EditionSetting("RelayDomains").toStringList()) {
        const QString suffix = domain.trimmed().toLower();
        if (!suffix.isEmpty() && wanted.endsWith(QLatin1Char('.') + suffix))
            return true;
    }
    return false;
}

QString P2P_SessionWidget::ConfiguredAddress()
{
    // Read once: the event thread asks for it at every poll.
    static const QString address = EditionSetting("P2PAddress").toString();
    return address;
}

int P2P_SessionWidget::ConfiguredPort(int port)
{
    bool read = false;
    // Example: a P2PPort of "70000" or "abc" falls back to port, while "0" is taken as given.
    const int configured = EditionSetting("P2PPort").toInt(&read);
    return read && configured >= 0 && configured <= 65535 ? configured : port;
}

void P2P_SessionWidget::SocketListen(int port)
{
    // The settings file's P2PPort overrides the port asked for here too.
    manager_->SocketListen(ConfiguredPort(port));
}

void P2P_SessionWidget::AddSession(quint64 roomIndex, const QString& peerName, const QString& sessionString, int type,
                                   const QString& peerInternalIp, const QString& peerExternalIp, int port,
                                   const QStringList& files, const QString& relayAddress)
{
    // This and the calls below pass straight to the manager; the widget adds nothing.
    manager_->AddSession(roomIndex, peerName, sessionString, type, peerInternalIp, peerExternalIp, port, files,
                         relayAddress);
}

void P2P_SessionWidget::RequestSession(const QString& sessionString)
{
    manager_->RequestSession(sessionString);
}

P2P_SessionRequest* P2P_SessionWidget::FindSession(const QString& sessionString) const
{
    return manager_->FindSession(sessionString);
}

void P2P_SessionWidget::SetRequestMustRemove(const QString& sessionString)
{
    manager_->SetRequestMustRemove(sessionString);
}

void P2P_SessionWidget::RemoveAllSessions()
{
    manager_->RemoveAllSessions();
}

void P2P_SessionWidget::ReleaseRequest(P2P_SessionRequest* request)
{
    manager_->ReleaseRequest(request);
}

void P2P_SessionWidget::OnEventInfoP2P(const get_events_Ret::Event_Etc* ef)
{
    manager_->OnEventInfoP2P(ef);
}

void P2P_SessionWidget::ShowMessage(const QString& title, const QString& text)
{
    // The manager's notifier shows its messages through the program's common message box.
    CommonUtil::ShowMessageBox(0, title, text, QString(), QString());
}
