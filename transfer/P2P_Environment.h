#pragma once

// What a direct-transfer session manager is built with: where it listens and dials from, its
// timers, how it trusts the relay, who opens the transfer windows and who shows its messages.
// The program builds one from the edition (P2P_SessionWidget); tests build two with their own
// loopback addresses and short timers, so that two managers run in one process.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslCertificate>

#include <functional>

class P2P_SessionManager;
class QAbstractSocket;
class QObject;

// A session that has its socket: what the send or receive window starts from.
struct P2P_DialogOpening
{
    int type = 0;  // type_file_sender or type_file_receiver
    QString peerName;
    QString sessionString;
    QAbstractSocket* socket = nullptr;  // the request keeps owning it
    bool relayed = false;               // the relay's TLS socket: the window's codec uses mode 3
    QByteArray pending;                 // bytes already read behind the handshake, to be read first
    QStringList files;                  // sender: the chosen paths
    quint64 roomIndex = 0;              // sender: the room of the offer
    P2P_SessionManager* owner = nullptr;
};

class P2P_DialogFactory
{
public:
    virtual ~P2P_DialogFactory() = default;
    // Opens the window of one established session; the window releases the session with
    // P2P_SessionManager::SetRequestMustRemove when it closes. Null when nothing opened.
    virtual QObject* OpenDialog(const P2P_DialogOpening& opening) = 0;
    // The session goes while its window is open (sign-out, a late relay pairing): close the
    // window without calling back.
    virtual void ForceClose(QObject* dialog) = 0;
};

class P2P_Notifier
{
public:
    virtual ~P2P_Notifier() = default;
    // An information box; never shown from inside a caller's stack (the manager defers it).
    virtual void ShowMessage(const QString& title, const QString& text) = 0;
};

struct P2P_Environment
{
    // Listened on and dialled from; any address when null.
    QHostAddress bindAddress;
    int port = 0;
    // This client's own address as it tells it to peers (compared with theirs before dialling).
    std::function<QString()> ownAddress;
    std::function<QString()> accessToken;
    // The display name of a user of the organisation; false when the user is not known.
    std::function<bool(quint64 team, quint64 user, QString* name)> findUser;
    // False: no listener and no dial; sessions go to the relay at once.
    bool directAllowed = true;

    int dialCheckMs = 5000;
    int relayCheckMs = 15000;
    int removeIntervalMs = 10000;
    // An incoming connection that sends no first frame is closed after this.
    int silentConnectionMs = 5000;
    // A placeholder (the peer's request before our registration) is dropped after this.
    int placeholderMs = 30000;
    int maxWaitingConnections = 16;
    // How long the relay releases at sign-out may take.
    int releaseTimeoutMs = 2000;

    // The relay's certificate must chain to one of these (the system's and the edition's extra
    // CA) and name the relay host; asked when a relay is dialled.
    std::function<QList<QSslCertificate>()> relayCaCertificates;
    // Whether a relay host named by the service may be dialled.
    std::function<bool(const QString& host)> relayHostAllowed;
    // Test seam: whether this system has TLS.
    std::function<bool()> supportsSsl;

    P2P_DialogFactory* dialogFactory = nullptr;
    P2P_Notifier* notifier = nullptr;
};
