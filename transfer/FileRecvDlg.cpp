/*
 * Receives the sending side of a direct transfer. Frames from the socket reach HandleFrame, which
 * collects the sender's list batches into nodes_ and shows the offer when the list ends. After
 * Accept, the save folder is settled and ContinueWalk goes through the tree: it creates folders
 * and requests one file at a time into a fresh temporary file. Data frames are written into that
 * file, and each one is acknowledged only after the write. At the end frame, RenameRecvFile moves
 * the file into place when every announced byte arrived. Data beyond an item's announced size
 * stops the whole transfer.
 */
#include "transfer/FileRecvDlg.h"

#include "app/CommonUtilFolders.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "platform/DesktopShell.h"
#include "transfer/FileListBatch.h"
#include "transfer/FileTreeWidget.h"
#include "transfer/FileTreeWidgetItem.h"
#include "transfer/P2P_TransferHost.h"
#include "transfer/TransferStyle.h"
#include "widgets/FileChooser.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>

#include <sys/stat.h>

namespace S = FileTransStyle;

namespace {
// Tries at a fresh temporary name when another file took the one made.
const int kTemporaryTries = 5;
}  // namespace

FileRecvDlg::FileRecvDlg(QWidget* parent) : FileTransDlg(parent)
{
    // Open replaces Accept only once a save folder is settled, so it starts hidden.
    openButton_->hide();
    for (QSkinButton* button : {openButton_, acceptButton_}) {
        KitStyle::ApplySkin(button, S::ActionSkin());
        button->SetFontBold(true);
    }
    openButton_->setText(tr("Open"));
    acceptButton_->setText(tr("Accept"));
    connect(openButton_, &QAbstractButton::clicked, this, &FileRecvDlg::OnButtonOpen);
    connect(acceptButton_, &QAbstractButton::clicked, this, &FileRecvDlg::OnButtonAccept);
    // Accept stays disabled until the whole offered tree is built in OnOffer.
    acceptButton_->setEnabled(false);
    autoAcceptCheck_->setText(tr("Auto Accept"));
    // The check box starts from the saved setting and is written back on accept and on every close
    // that goes through.
    autoAcceptCheck_->setChecked(UserConfig::GetInstance()->P2PAutoAccept());
    fileTreeWidget_->SetupHeaders();
    setWindowTitle(Caption());
}

QString FileRecvDlg::Caption() const
{
    return tr("FileRecvDlgCaption");
}

void FileRecvDlg::SetSocket(QAbstractSocket* socket, bool relay, const QByteArray& pending)
{
    BindSocket(socket, relay, pending);
    // Without a socket only the base binding runs and no signals are connected.
    if (!socket)
        return;
    connect(socket, &QIODevice::readyRead, this, &FileRecvDlg::OnSocketRecv);
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QAbstractSocket::errorOccurred), this,
            &FileRecvDlg::OnSocketError);
}

void FileRecvDlg::SetPeerName(const QString& name)
{
    BindPeerName(name, Caption());
}

bool FileRecvDlg::IsAcceptEnabled() const
{
    // Hidden counts as not enabled, because Accept is hidden once the walk has started.
    return acceptButton_->isEnabled() && !acceptButton_->isHidden();
}

// ---- sending ----

void FileRecvDlg::SendListReady()
{
    SendCommand(P2P_PacketCodec::cmd_file_list_ready);
}

void FileRecvDlg::SendRequest(int index)
{
    QByteArray body;
    P2P_PacketCodec::FromInt(body, index);
    SendCommand(P2P_PacketCodec::cmd_file_request, body);
}

void FileRecvDlg::SendAck()
{
    SendCommand(P2P_PacketCodec::cmd_file_data);
}

void FileRecvDlg::SendComplete()
{
    SendCommand(P2P_PacketCodec::cmd_file_complete);
}

// ---- receiving ----

void FileRecvDlg::OnSocketRecv()
{
    ReadFrames();
}

void FileRecvDlg::OnSocketError(QAbstractSocket::SocketError socketError)
{
    OnSocketErrorCommon(int(socketError), Caption(), "FileRecvDlg");
    // A hidden window (no offer yet, or only a tray message shown) is marked cancelled first,
    // since closeEvent ignores a close while a transfer is neither completed nor cancelled.
    if (!isVisible()) {
        cancelled_ = true;
        CloseDialogTimer(QStringLiteral("FileRecvDlg OnSocketError"));
    }
}

void FileRecvDlg::HandleFrame(int command, const QByteArray& body)
{
    switch (command) {
    case P2P_PacketCodec::cmd_file_send_start:
        // Before the offer, each list-ready asks the sender for its next list batch; after the
        // offer, a start frame is ignored.
        if (!offered_)
            SendListReady();
        return;
    case P2P_PacketCodec::cmd_file_list:
        // List frames after the offer fall through to the error log below.
        if (offered_)
            break;
        // saveFolder_ is still empty here, because it is set only by OnButtonAccept, which
        // requires offered_.
        FileListBatch::Parse(body, saveFolder_, nodes_);
        SendListReady();
        return;
    case P2P_PacketCodec::cmd_file_list_end:
        if (offered_)
            break;
        OnOffer();
        return;
    case P2P_PacketCodec::cmd_file_data:
        OnData(body);
        return;
    case P2P_PacketCodec::cmd_file_end:
        OnFileEnd();
        return;
    case P2P_PacketCodec::cmd_file_request_cancel:
        OnCancelled();
        return;
    default:
        break;
    }
    // Unknown commands and list frames that arrive after the offer end here.
    codec_.Clear();
    WriteLog(1, "FileRecvDlg::OnSocketRecv", "[ERROR] FileRecvDlg socket recv error.\n");
}

void FileRecvDlg::OnOffer()
{
    // Set first, so any further list frames are refused.
    offered_ = true;
    infoLabel_->setText(tr("%0 is trying to transfer files. Would you like to receive?")
                            .replace(QLatin1String("%0"), peerName_));
    P2P_TransferHost* host = P2P_TransferHost::Get();
    // While the application is locked, only a tray message appears and the window stays hidden.
    if (host && host->IsAppLocked()) {
        host->ShowTrayMessage(tr("Notice"), tr("There is a large file transfer request."));
    } else {
        show();
        activateWindow();
    }
    WriteLog(2, "FileRecvDlg::OnSocketRecv", "OnSocketRecv ConstructTree in [%d]\n", int(nodes_.nodeMap_.size()));
    // Accept waits for the whole tree; a long list is added a slice per turn of the event loop.
    fileTreeWidget_->ConstructTreeInSlices(nodes_, [this] {
        WriteLog(2, "FileRecvDlg::OnSocketRecv", "OnSocketRecv ConstructTree out\n");
        if (cancelled_)
            return;
        acceptButton_->setEnabled(true);
        // Pressed once this step has returned: the folder chooser may open.
        if (autoAcceptCheck_->isChecked())
            QTimer::singleShot(0, acceptButton_, &QAbstractButton::click);
    });
}

void FileRecvDlg::OnData(const QByteArray& body)
{
    if (cancelled_)
        return;
    // Nothing to write moves nothing on: not acknowledged, so that a peer cannot keep the exchange
    // going without sending the file.
    if (body.isEmpty()) {
        WriteLog(1, "FileRecvDlg::OnSocketRecv", "[ERROR] empty data frame ignored\n");
        return;
    }
    // A file must be requested and open, and the chunk must not take the item past its announced
    // size: with 1000 bytes announced and 900 done, a 200-byte chunk stops the transfer.
    if (!requested_ || !file_ || !currentItem_ || currentItem_->doneSize_ + body.size() > currentItem_->size_) {
        StopForOverSend();
        return;
    }
    qint64 written = 0;
    // On a failed write no acknowledgement goes out, so the exchange stops here with a box queued.
    if (!WriteChunk(body, written))
        return;
    doneSize_ += written;
    currentItem_->doneSize_ += written;
    UpdateProgress();
    // The acknowledgement follows the write, so the sender's next chunk always comes after this
    // one was written.
    SendAck();
}

void FileRecvDlg::OnFileEnd()
{
    // An end frame with no request outstanding is ignored, so a repeated end cannot advance the
    // walk twice.
    if (!currentItem_ || !requested_)
        return;
    requested_ = false;
    // The item is marked done only when every announced byte arrived and the rename succeeded; an
    // incomplete file still closes and moves the walk on.
    if (currentItem_->doneSize_ == currentItem_->size_ && RenameRecvFile())
        SetItemDone();
    CloseFileObject();
    ContinueWalk();
}

void FileRecvDlg::OnCancelled()
{
    // A cancel after completion or after an earlier stop changes nothing.
    if (completed_ || cancelled_)
        return;
    cancelled_ = true;
    requested_ = false;
    CloseFileObject();
    cancelButton_->setText(tr("Close"));
    if (isVisible())
        ShowBoxLater(Caption(), tr("cancel by sender."));
    else
        CloseDialogTimer(QStringLiteral("FileRecvDlg cmd_file_request_cancel 2"));
}

void FileRecvDlg::StopForOverSend()
{
    if (cancelled_ || completed_)
        return;
    WriteLog(1, "FileRecvDlg::OnSocketRecv", "[ERROR] data beyond the offer\n");
    cancelled_ = true;
    requested_ = false;
    // Here the receiver is the one that stops, so it tells the peer to cancel.
    SendCancel();
    CloseFileObject();
    cancelButton_->setText(tr("Close"));
    ShowBoxLater(tr("Notice"), tr("The transfer was stopped: the sender sent more than it offered."));
}

// ---- accepting ----

void FileRecvDlg::OnButtonOpen()
{
    if (!saveFolder_.isEmpty())
        DesktopShell::GetInstance()->OpenUrl(QUrl::fromLocalFile(saveFolder_));
}

void FileRecvDlg::OnButtonAccept()
{
    // Enabled once the whole offer is in the tree.
    if (!offered_ || !acceptButton_->isEnabled() || accepting_ || cancelled_ || !saveFolder_.isEmpty())
        return;
    // The flag blocks a second Accept while the chooser and the question box run their own event
    // loops; the QPointer notices if the window was deleted meanwhile.
    accepting_ = true;
    QPointer<FileRecvDlg> self(this);
    const QString folder = SettleSaveFolder();
    if (!self)
        return;
    accepting_ = false;
    if (folder.isEmpty() || cancelled_)
        return;
    saveFolder_ = folder;
    acceptButton_->hide();
    openButton_->show();
    ContinueWalk();
}

QString FileRecvDlg::SettleSaveFolder()
{
    UserConfig* config = UserConfig::GetInstance();
    config->SetP2PAutoAccept(autoAcceptCheck_->isChecked());
    QString folder = config->DownPathTarget();
    // With routing off and a target set, that folder is used without asking.
    if (!config->DownPathRouting() && !folder.isEmpty())
        return QDir(folder).absolutePath();

    // The chooser starts in the configured folder when it exists, otherwise in the Downloads
    // folder.
    const QString start = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : CommonUtil::GetDownloadsFolder();
    QPointer<FileRecvDlg> self(this);
    // Without a parent: the window may go while the chooser runs, and the chooser must not go with it.
    QPointer<QFileDialog> chooser = new QFileDialog(nullptr, tr("Select Directory"), start);
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // Kept so that closeEvent and reject can close a chooser that is still running.
    folderDialog_ = chooser;
    QStringList chosen;
    const bool accepted = FileChooser::Run(*chooser, chosen);
    // If the chooser was deleted elsewhere, the QPointer is null and the delete does nothing.
    delete chooser;
    if (!self)
        return QString();
    folderDialog_ = nullptr;
    if (!accepted || chosen.isEmpty() || chosen.first().isEmpty())
        return QString();
    folder = QDir(chosen.first()).absolutePath();
    // The question is asked only at the first download; Yes turns routing off and stores the
    // folder, so later transfers skip the chooser.
    if (config->FirstFileDownload()) {
        config->SetFirstFileDownload(false);
        const QMessageBox::StandardButton answer = MsgBox::Question(
            this, tr("Notice"),
            tr("Would you like to use the path to your current storage when you download?\n(It can be changed in the "
               "preferences)"));
        if (!self)
            return QString();
        if (answer == QMessageBox::Yes) {
            config->SetDownPathRouting(false);
            config->SetDownPathTarget(folder);
        }
    }
    return folder;
}

void FileRecvDlg::ContinueWalk()
{
    // The loop runs until NextTransferItem returns null. Folders are created in place and the loop
    // continues; the first file ends the loop after its request, and OnFileEnd resumes it.
    while ((currentItem_ = fileTreeWidget_->NextTransferItem())) {
        if (!currentItem_->isFile_) {
            MakeItemFolder();
            continue;
        }
        // When the file cannot be opened, the walk stops here with a box queued and no completion
        // is sent.
        if (!OpenRecvFile())
            return;
        // The start time is taken at the first file request only.
        if (startMs_ == 0)
            startMs_ = Now();
        requested_ = true;
        SendRequest(currentItem_->index_);
        return;
    }
    // Reached when no item is left: tells the peer, closes any open file and marks completion.
    SendComplete();
    CloseFileObject();
    SetComplete();
}

void FileRecvDlg::MakeItemFolder()
{
    const QString path = ItemTargetPath(currentItem_);
    // An empty path is logged as lying outside the save folder, and the folder is skipped.
    if (path.isEmpty()) {
        WriteLog(1, "FileRecvDlg::MakeItemFolder", "[ERROR] folder outside the save folder skipped\n");
        return;
    }
    QDir().mkpath(path);
}

bool FileRecvDlg::OpenRecvFile()
{
    // A file that is still open means the previous item was never closed.
    if (!currentItem_ || file_) {
        ShowBoxLater(Caption(), tr("file open error."));
        return false;
    }
    const QString path = ItemTargetPath(currentItem_);
    if (!path.isEmpty())
        CommonUtil::MakeParentDirectory(path);
    // A path outside saveFolder_ is reported with the item's relative path, and the walk stops.
    if (path.isEmpty() || !IsInsideFolder(saveFolder_, path)) {
        ShowBoxLater(Caption(), tr("file open error.") + QStringLiteral("\nfile:%1\nerror:%2").arg(
                                                             RelativeItemPath(currentItem_), tr("outside the folder")));
        return false;
    }
    QString temporary;
    for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
        // Each try makes a new timestamped name beside the target.
        temporary = CommonUtil::MakeTimestampedFilePath(path, QStringLiteral("holvik"));
        file_ = new QFile(temporary);
        // Created here and now, never an existing file (nor one a link points to).
        if (file_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::NewOnly)) {
            ::fchmod(file_->handle(), S_IRUSR | S_IWUSR);
            return true;
        }
        // On the last try file_ is kept so its error text can be shown below before it is deleted.
        if (attempt + 1 < kTemporaryTries) {
            delete file_;
            file_ = nullptr;
        }
    }
    ShowBoxLater(Caption(), tr("file open error.")
                                + QStringLiteral("\nfile:%1\nerror:%2").arg(temporary, file_->errorString()));
    delete file_;
    file_ = nullptr;
    return false;
}

bool FileRecvDlg::WriteChunk(const QByteArray& bytes, qint64& written)
{
    written = 0;
    // After a cancel, chunks are dropped and count as success with 0 bytes.
    if (cancelled_)
        return true;
    if (!file_) {
        ShowBoxLater(Caption(), tr("file write error."));
        return false;
    }
    const qint64 count = file_->write(bytes);
    // A short write counts as a failure.
    if (count != bytes.size()) {
        ShowBoxLater(Caption(), tr("file write error.")
                                    + QStringLiteral("\nfile:%1\nerror:%2").arg(file_->fileName(), file_->errorString()));
        return false;
    }
    written = count;
    return true;
}

// ---- closing ----

void FileRecvDlg::closeEvent(QCloseEvent* event)
{
    // A close while the transfer is running is ignored unless it is forced.
    if (!forceClose_ && !completed_ && !cancelled_) {
        event->ignore();
        return;
    }
    // A chooser that is still open is closed first; without force, the window retries its close by
    // timer instead of closing while SettleSaveFolder is still inside the chooser.
    if (folderDialog_) {
        folderDialog_->close();
        if (!forceClose_) {
            CloseDialogTimer(QStringLiteral("FileRecvDlg::closeEvent"));
            event->ignore();
            return;
        }
    }
    UserConfig::GetInstance()->SetP2PAutoAccept(autoAcceptCheck_->isChecked());
    FileTransDlg::closeEvent(event);
}

void FileRecvDlg::reject()
{
    // Escape does nothing while the transfer is running.
    if (!forceClose_ && !completed_ && !cancelled_)
        return;
    if (folderDialog_) {
        folderDialog_->close();
        CloseDialogTimer(QStringLiteral("FileRecvDlg::reject"));
    }
    UserConfig::GetInstance()->SetP2PAutoAccept(autoAcceptCheck_->isChecked());
    FileTransDlg::reject();
}
