/*
 * Creates the window for an opened session, sender or receiver by its type, binds name, socket and
 * session, and shows it now or after the program is unlocked.
 */
#include "transfer/FileTransDialogFactory.h"

#include "transfer/FileRecvDlg.h"
#include "transfer/FileSendDlg.h"
#include "transfer/P2P_SessionRequest.h"
#include "transfer/P2P_TransferHost.h"

QObject* FileTransDialogFactory::OpenDialog(const P2P_DialogOpening& opening)
{
    FileTransDlg* dialog = nullptr;
    // The sender starts walking its paths at once and begins the conversation when the tree is
    // built; the receiver just waits for frames.
    if (opening.type == P2P_SessionRequest::type_file_sender) {
        auto* send = new FileSendDlg;
        send->SetPeerName(opening.peerName);
        send->SetSocket(opening.socket, opening.relayed, opening.pending);
        send->ThreadTreeConstruct(opening.files);
        dialog = send;
    } else {
        auto* recv = new FileRecvDlg;
        recv->SetPeerName(opening.peerName);
        recv->SetSocket(opening.socket, opening.relayed, opening.pending);
        dialog = recv;
    }
    // The window deletes itself once closed, so the returned pointer is only valid until then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetSession(opening.owner, opening.sessionString);
    // Without a host the window is shown at once.
    P2P_TransferHost* host = P2P_TransferHost::Get();
    if (host && host->IsAppLocked())
        host->ShowAfterUnlock(dialog);
    else
        dialog->show();
    return dialog;
}

void FileTransDialogFactory::ForceClose(QObject* dialog)
{
    if (auto* window = qobject_cast<FileTransDlg*>(dialog))
        window->ForceClose();
}
