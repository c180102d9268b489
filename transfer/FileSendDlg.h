#pragma once

// The sending side of a direct transfer: walks the chosen paths on its tree thread, shows the
// tree, then sends the list in batches (each frame within the five-digit length), serves each
// requested file in chunks of at most 64 KiB, one unacknowledged at a time, and posts the
// completion message to the chat room through the transfer host when the receiver has
// everything. Conversation: FileTransDlg.h.

#include "transfer/FileTransDlg.h"

#include <QtNetwork/QAbstractSocket>

class FileSendDlg : public FileTransDlg
{
    Q_OBJECT

public:
    static constexpr int kChunkBytes = 65536;

    explicit FileSendDlg(QWidget* parent = nullptr);

    void SetSocket(QAbstractSocket* socket, bool relay, const QByteArray& pending = QByteArray());
    void SetPeerName(const QString& name);
    void ThreadTreeConstruct(const QStringList& paths);

    void SendStart();
    void SendList(const QByteArray& batch);
    void SendListEnd();
    qint64 SendData(const QByteArray& chunk);
    void SendFileEnd();

public slots:
    void OnSocketRecv();
    void OnSocketError(QAbstractSocket::SocketError socketError);
    void OnTreeThreadFinish(int value);

protected:
    void HandleFrame(int command, const QByteArray& body) override;

private:
    void BeginConversation();
    // The next batch from where the previous one ended; empty when no entry is left.
    QByteArray BuildListBatch();
    bool OpenSendFile(const QString& path);
    void SendNextChunk();
    void OnRequest(const QByteArray& body);
    void OnComplete();
    QString Caption() const;
    void ShowFileError(const QString& what, const QString& path, const QString& error);

    // An entry that did not fit the previous batch.
    QString pendingEntry_;
    QByteArray chunk_;
};
