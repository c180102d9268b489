/*
 * Runs the sending window: the constructor hides the receiver's controls and starts the tree
 * thread, whose finish builds the visible tree in slices and then sends the start command. After
 * that every step answers a frame from the receiver in HandleFrame: a list-ready gets the next
 * list batch or the list end, a request opens that item's file and sends its first chunk, each
 * data frame back releases one more chunk, and complete or cancel end the conversation. The open
 * file, the current item, the done sizes and the cancelled and completed flags live in
 * FileTransDlg and are shared with its progress and closing code.
 */
#include "transfer/FileSendDlg.h"

#include "base/Log.h"
#include "transfer/FileListBatch.h"
#include "transfer/FileTreeThread.h"
#include "transfer/FileTreeWidget.h"
#include "transfer/FileTreeWidgetItem.h"
#include "transfer/P2P_SessionManager.h"
#include "transfer/P2P_SessionRequest.h"
#include "transfer/P2P_TransferHost.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"

#include <QtCore/QFile>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

FileSendDlg::FileSendDlg(QWidget* parent) : FileTransDlg(parent)
{
    // Open, Accept and Auto Accept only serve the receiving side; the sender keeps Cancel alone.
    openButton_->hide();
    acceptButton_->hide();
    autoAcceptCheck_->hide();
    // The thread is a child of the window; its finish signal is what moves the transfer on to the
    // tree and the conversation.
    treeThread_ = new FileTreeThread(this);
    connect(treeThread_, &FileTreeThread::sig_FileTreeThreadFinish, this, &FileSendDlg::OnTreeThreadFinish);
    setWindowTitle(Caption());
}

QString FileSendDlg::Caption() const
{
    return tr("FileSendDlgCaption");
}

void FileSendDlg::SetSocket(QAbstractSocket* socket, bool relay, const QByteArray& pending)
{
    BindSocket(socket, relay, pending);
    if (!socket)
        return;
    connect(socket, &QIODevice::readyRead, this, &FileSendDlg::OnSocketRecv);
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QAbstractSocket::errorOccurred), this,
            &FileSendDlg::OnSocketError);
}

void FileSendDlg::SetPeerName(const QString& name)
{
    BindPeerName(name, Caption());
}

void FileSendDlg::ThreadTreeConstruct(const QStringList& paths)
{
    infoLabel_->setText(tr("prepare to send."));
    fileTreeWidget_->SetupHeaders();
    // treeThread_ is null once StopTreeThread has abandoned it, so a call during closing only sets
    // up the headers and the text.
    if (!treeThread_)
        return;
    treeThread_->SetFileList(paths);
    treeThread_->start();
    WriteLog(2, "FileSendDlg::ThreadTreeConstruct", "file node construct start [file list size:%d]\n",
             int(paths.size()));
}

void FileSendDlg::OnTreeThreadFinish(int)
{
    if (!treeThread_)
        return;
    // wait() makes sure the thread's run has returned before its nodes are taken.
    treeThread_->wait();
    nodes_ = treeThread_->TakeNodes();
    WriteLog(2, "FileSendDlg::OnTreeThreadFinish", "file node construct finish [node size:%d]\n",
             int(nodes_.nodeMap_.size()));
    WriteLog(2, "FileSendDlg::OnTreeThreadFinish", "file tree construct start\n");
    // The tree is filled in slices and the callback runs after the last one; checking cancelled_
    // there keeps a window cancelled during construction from ever sending the start command.
    fileTreeWidget_->ConstructTreeInSlices(nodes_, [this] {
        WriteLog(2, "FileSendDlg::OnTreeThreadFinish", "file tree construct finish\n");
        if (!cancelled_)
            BeginConversation();
    });
}

void FileSendDlg::BeginConversation()
{
    SendStart();
    infoLabel_->setText(tr("Waiting for %0's response.").replace(QLatin1String("%0"), peerName_));
}

// ---- sending ----

void FileSendDlg::SendStart()
{
    SendCommand(P2P_PacketCodec::cmd_file_send_start);
}

void FileSendDlg::SendList(const QByteArray& batch)
{
    SendCommand(P2P_PacketCodec::cmd_file_list, batch);
}

void FileSendDlg::SendListEnd()
{
    SendCommand(P2P_PacketCodec::cmd_file_list_end);
}

// Returns what WriteSocket wrote, or -1 when there is no socket or packing failed; SendNextChunk
// treats anything not above zero as a failed write.
qint64 FileSendDlg::SendData(const QByteArray& chunk)
{
    return SendCommand(P2P_PacketCodec::cmd_file_data, chunk);
}

void FileSendDlg::SendFileEnd()
{
    SendCommand(P2P_PacketCodec::cmd_file_end);
}

// ---- receiving ----

void FileSendDlg::OnSocketRecv()
{
    ReadFrames();
}

void FileSendDlg::OnSocketError(QAbstractSocket::SocketError socketError)
{
    OnSocketErrorCommon(int(socketError), Caption(), "FileSendDlg");
}

void FileSendDlg::HandleFrame(int command, const QByteArray& body)
{
    switch (command) {
    // Each list-ready gets exactly one batch; an empty batch means every entry was sent, so the
    // list end follows and startMs_ is set, which is the starting point of the speed and time-left
    // figures.
    case P2P_PacketCodec::cmd_file_list_ready: {
        const QByteArray batch = BuildListBatch();
        if (batch.isEmpty()) {
            SendListEnd();
            startMs_ = Now();
        } else {
            SendList(batch);
        }
        break;
    }
    case P2P_PacketCodec::cmd_file_request:
        OnRequest(body);
        break;
    // The receiver answers each chunk with a data frame of its own, and each such answer releases
    // exactly one more chunk.
    case P2P_PacketCodec::cmd_file_data:
        // An acknowledgement with no file in service asks for nothing.
        if (file_)
            SendNextChunk();
        else
            WriteLog(1, "FileSendDlg::OnSocketRecv", "[ERROR] acknowledgement without a file\n");
        break;
    case P2P_PacketCodec::cmd_file_complete:
        OnComplete();
        break;
    case P2P_PacketCodec::cmd_file_request_cancel:
        // Only the first cancel from the receiver is acted on, and none after completion, so one
        // box and one close timer at most.
        if (cancelled_ || completed_)
            break;
        cancelled_ = true;
        cancelButton_->setText(tr("Close"));
        ShowBoxLater(Caption(), tr("cancel by receiver."),
                     [this] { CloseDialogTimer(QStringLiteral("FileSendDlg cmd_file_request_cancel")); });
        break;
    // Any other command clears the codec's state and is only logged.
    default:
        codec_.Clear();
        WriteLog(1, "FileSendDlg::OnSocketRecv", "[ERROR] FileSendDlg socket recv error.\n");
        break;
    }
}

QByteArray FileSendDlg::BuildListBatch()
{
    FileListBatch batch;
    // The entry that overflowed the previous batch goes first, so no entry is lost and the tree's
    // order is kept.
    if (!pendingEntry_.isEmpty()) {
        batch.Add(pendingEntry_);
        pendingEntry_.clear();
    }
    while (FileTreeWidgetItem* item = fileTreeWidget_->NextListItem()) {
        const QString entry = FileListBatch::EntryText(item->text(0), item->size_, item->isFile_, item->index_,
                                                       item->parentIndex_);
        // Add refuses an entry that would not fit; it waits in pendingEntry_ for the next
        // list-ready.
        if (!batch.Add(entry)) {
            pendingEntry_ = entry;
            break;
        }
    }
    return batch.Bytes();
}

void FileSendDlg::OnRequest(const QByteArray& body)
{
    bool read = false;
    const int index = body.toInt(&read);
    // Whatever file was being served is closed before the new request is looked at; a body that is
    // not a number or an unknown index then leaves nothing served and sends no reply.
    CloseFileObject();
    currentItem_ = read ? fileTreeWidget_->ItemByIndex(index) : nullptr;
    if (!currentItem_) {
        WriteLog(1, "FileSendDlg::OnSocketRecv", "[ERROR] request for an unknown index\n");
        return;
    }
    if (OpenSendFile(currentItem_->path_))
        SendNextChunk();
}

bool FileSendDlg::OpenSendFile(const QString& path)
{
    if (file_) {
        ShowFileError(tr("file open error."), path, QString());
        return false;
    }
    file_ = new QFile(path);
    // A folder entry or a file that cannot be opened is answered with a file end instead of data.
    if (!currentItem_->isFile_ || !file_->open(QIODevice::ReadOnly)) {
        ShowFileError(tr("file open error."), path, file_->errorString());
        SendFileEnd();
        return false;
    }
    // The size listed to the receiver is what it accepts; a file that changed size since the walk
    // is refused rather than sent short or long.
    if (file_->size() != currentItem_->size_) {
        ShowFileError(tr("file size error."), path, QString());
        SendFileEnd();
        return false;
    }
    return true;
}

void FileSendDlg::ShowFileError(const QString& what, const QString& path, const QString& error)
{
    ShowBoxLater(Caption(), what + QStringLiteral("\nfile:%1\nerror:%2").arg(path, error));
}

void FileSendDlg::SendNextChunk()
{
    if (cancelled_)
        return;
    if (!file_ || !currentItem_) {
        ShowBoxLater(Caption(), tr("socekt write error."));
        return;
    }
    // chunk_ is reused for every chunk: grown to 64 KiB, then shrunk to what was read. A
    // 150000-byte file goes as 65536, 65536 and 18928 bytes, and the fourth read returns 0 at the
    // end.
    chunk_.resize(kChunkBytes);
    const qint64 read = file_->read(chunk_.data(), kChunkBytes);
    if (read > 0) {
        chunk_.resize(int(read));
        const qint64 written = SendData(chunk_);
        if (written <= 0) {
            ShowBoxLater(Caption(), tr("socekt write error."));
            return;
        }
        // Both the total and the item's done size feed UpdateProgress, which sets the bar, the
        // item's percent and the status line.
        doneSize_ += read;
        currentItem_->doneSize_ += read;
        UpdateProgress();
        return;
    }
    // Zero bytes at the end is the normal end of a file; a negative read, or zero before the end,
    // is a read failure that cancels the whole transfer.
    if (read == 0 && file_->atEnd()) {
        SetItemDone();
        SendFileEnd();
        return;
    }
    const QString name = file_->fileName();
    ShowBoxLater(Caption(), QStringLiteral("%1\n%2").arg(
                                tr("You can not read the file you want to transfer. Please check it and try again."),
                                name));
    OnButtonCancel();
}

void FileSendDlg::OnComplete()
{
    // Completion is handled once, and not after a cancel.
    if (completed_ || cancelled_)
        return;
    P2P_SessionRequest* request = sessionWidget_ ? sessionWidget_->FindSession(sessionString_) : nullptr;
    WriteLog(2, "FileSendDlg::OnSocketRecv", "cmd_file_complete [session:%d, progress:%d]\n", request ? 1 : 0,
             progressBar_->value());
    // The percentage truncates, so with a positive total the bar reads 100 only when every listed
    // byte has been sent; the chat message also needs the session still to be known.
    if (request && progressBar_->value() == 100) {
        if (P2P_TransferHost* host = P2P_TransferHost::Get())
            host->PostFileSendMessage(1, request->roomIndex_, peerName_, nodes_.ToListText());
    }
    CloseFileObject();
    SetComplete();
}
