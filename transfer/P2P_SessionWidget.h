#pragma once

// The hidden owner of the direct file-transfer sessions, one per signed-in session of the user:
// created by the first GetInstance (the event channel or the sign-in), released at sign-out. Its
// work is done by a P2P_SessionManager built from the edition: the peer-to-peer address and port,
// the relay's trust (the system's CAs and the edition's extra CA file; relay hosts within the
// service's own hosts or the edition's "RelayDomains"), the access token of the library.

#include "events/TransferEventReceiver.h"
#include "transfer/P2P_Environment.h"

#include <QtWidgets/QWidget>

#include <memory>

class FileTransDialogFactory;
class P2P_SessionManager;
class P2P_SessionRequest;

class P2P_SessionWidget : public QWidget, public TransferEventReceiver, public P2P_Notifier
{
    Q_OBJECT

public:
    static P2P_SessionWidget* GetInstance();
    // The existing widget or null.
    static P2P_SessionWidget* FindInstance();
    static void ReleaseInstance();
    // Test seam (the end-to-end driver): false leaves direct connections out, for widgets
    // created afterwards.
    static void SetDirectAllowed(bool allowed);

    void SocketListen(int port);
    void AddSession(quint64 roomIndex, const QString& peerName, const QString& sessionString, int type,
                    const QString& peerInternalIp, const QString& peerExternalIp, int port, const QStringList& files,
                    const QString& relayAddress);
    void RequestSession(const QString& sessionString);
    P2P_SessionRequest* FindSession(const QString& sessionString) const;
    void SetRequestMustRemove(const QString& sessionString);
    void RemoveAllSessions();
    void ReleaseRequest(P2P_SessionRequest* request);
    P2P_SessionManager* GetManager() const { return manager_.get(); }

    // Whether the relay host named by the service lies within the edition's service hosts or
    // below one of its "RelayDomains".
    static bool IsRelayHostAllowed(const QString& host);
    // The edition settings file's "P2PAddress": the address listened on and reported as this
    // client's own (empty: any address, and the service connection's local address).
    static QString ConfiguredAddress();
    // Its "P2PPort", else `port` (the edition's peer-to-peer port).
    static int ConfiguredPort(int port);
    // The environment the program's manager is built with.
    static P2P_Environment ProgramEnvironment();

public slots:
    void OnEventInfoP2P(const get_events_Ret::Event_Etc* ef) override;

protected:
    void ShowMessage(const QString& title, const QString& text) override;

private:
    P2P_SessionWidget();
    ~P2P_SessionWidget() override;

    std::unique_ptr<FileTransDialogFactory> dialogs_;
    std::unique_ptr<P2P_SessionManager> manager_;
};
