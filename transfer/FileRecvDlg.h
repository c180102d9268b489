#pragma once

// The receiving side of a direct transfer: collects the offered list, shows the offer (a tray
// notice while the program is locked), settles the save folder when the user accepts, recreates
// the offered folders there and receives the files one by one into temporary files created
// exclusively (0600) beside their targets, each renamed to a free final name once complete.
//
// What a peer sends is checked: names are reduced to one safe component (FileNodeModel), every
// path must lie inside the save folder, and data beyond a file's listed size or data without a
// request stops the transfer (command 11 and one box). Conversation: FileTransDlg.h.

#include "transfer/FileTransDlg.h"

#include <QtNetwork/QAbstractSocket>

class QFileDialog;

class FileRecvDlg : public FileTransDlg
{
    Q_OBJECT

public:
    explicit FileRecvDlg(QWidget* parent = nullptr);

    void SetSocket(QAbstractSocket* socket, bool relay, const QByteArray& pending = QByteArray());
    void SetPeerName(const QString& name);

    void SendListReady();
    void SendRequest(int index);
    void SendAck();
    void SendComplete();

    void MakeItemFolder();
    bool OpenRecvFile();
    bool WriteChunk(const QByteArray& bytes, qint64& written);

    // What tests read.
    bool IsAcceptEnabled() const;
    bool IsOffered() const { return offered_; }

public slots:
    void OnButtonOpen();
    void OnButtonAccept();
    void OnSocketRecv();
    void OnSocketError(QAbstractSocket::SocketError socketError);

protected:
    void HandleFrame(int command, const QByteArray& body) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QString Caption() const;
    void OnOffer();
    void OnData(const QByteArray& body);
    void OnFileEnd();
    void OnCancelled();
    // Takes the next items: folders are made, the first file is requested; 10 when none is left.
    void ContinueWalk();
    // The sender broke the conversation's bounds: 11, one box, nothing more is written.
    void StopForOverSend();
    // Settles the folder to save into; empty when the user did not choose one.
    QString SettleSaveFolder();

    QPointer<QFileDialog> folderDialog_;
    bool offered_ = false;
    bool accepting_ = false;
    // A request is out and its file is open.
    bool requested_ = false;
};
