#pragma once

#include "transfer/P2P_TransferHost.h"

class MainWindow;

// The main window's side of P2P_TransferHost: its connection check's address, its lock screen and
// the unlock signal, the tray and the room list. The main window owns it and installs it while it lives.
class MainTransferHost : public P2P_TransferHost
{
public:
    explicit MainTransferHost(MainWindow* window);
    ~MainTransferHost() override;

    QString GetLocalIp() const override;
    bool IsAppLocked() const override;
    void ShowAfterUnlock(QWidget* window) override;
    void ShowTrayMessage(const QString& title, const QString& text) override;
    void PostFileSendMessage(int kind, quint64 room, const QString& peerName, const QString& files) override;
    void PostFileCheckedMessage(quint64 room, const QVector<file_info>& files) override;

private:
    MainWindow* window_;
};
