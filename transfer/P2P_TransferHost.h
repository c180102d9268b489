#pragma once

// What the transfers need of the main window: this client's own address as its connection check
// saw it, the application lock, showing a transfer window once the user unlocks, the tray notice,
// the completion message in the chat room and the notice of downloaded chat files. The main window registers its host at start with Set and removes it at the end;
// without a host the own address is unknown and nothing is locked.

#include "api/FileRecords.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class QWidget;

class P2P_TransferHost
{
public:
    virtual ~P2P_TransferHost();

    virtual QString GetLocalIp() const = 0;
    virtual bool IsAppLocked() const = 0;
    // Shows the window when the lock screen goes.
    virtual void ShowAfterUnlock(QWidget* window) = 0;
    virtual void ShowTrayMessage(const QString& title, const QString& text) = 0;
    // The room list's message of a finished send (kind 1) with the list of what went.
    virtual void PostFileSendMessage(int kind, quint64 room, const QString& peerName, const QString& files) = 0;
    // The room list's notice that the user has checked these downloaded files of the room.
    virtual void PostFileCheckedMessage(quint64 room, const QVector<file_info>& files) = 0;

    static void Set(P2P_TransferHost* host);
    static P2P_TransferHost* Get();
};
