#pragma once

// Opens the send or the receive window of an established session: deleted on close, given the
// peer's name, the socket (the request keeps owning it) and the session; the sender's window
// starts walking the chosen paths. While the program is locked a new window stays hidden until
// the unlock (P2P_TransferHost::ShowAfterUnlock).

#include "transfer/P2P_Environment.h"

class FileTransDialogFactory : public P2P_DialogFactory
{
public:
    QObject* OpenDialog(const P2P_DialogOpening& opening) override;
    void ForceClose(QObject* dialog) override;
};
