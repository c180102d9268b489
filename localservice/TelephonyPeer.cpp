/*
 * Runs a loopback TCP listener on a thread of its own. Start moves a bare worker QObject to that
 * thread and creates the server there through blocking queued calls, so the server, every accepted
 * socket and the slots that serve them all run on that thread. Each accepted link gets an entry in
 * the received list, which grows as bytes arrive, and is counted as open until it disconnects or
 * is closed. Both of these are guarded by the mutex, because Received and OpenLinks read them from
 * the caller's thread. Push, CloseLinks and Stop hand their work to the peer's thread and wait for
 * it. Before Start, or after Stop, they do nothing, and Push returns 0.
 */
#include "localservice/TelephonyPeer.h"

#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <mutex>

namespace {

// Bytes as a log line shows them: printable ASCII as it is, the rest as \xNN.
QString Shown(const QByteArray& bytes)
{
    QString text;
    for (const char byte : bytes) {
        const uchar value = uchar(byte);
        // For the bytes "12\n" the result is "12\x0a": 0x0a is below 0x20, so it is written as two
        // lowercase hex digits, zero-padded.
        if (value >= 0x20 && value < 0x7f)
            text += QLatin1Char(byte);
        else
            text += QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
    }
    return text;
}

}  // namespace

struct TelephonyPeer::Private
{
    QThread thread;
    // Parent of the server and of every accepted link, so deleting it on the peer's thread takes
    // them with it.
    QObject* worker = nullptr;  // lives in `thread`
    QTcpServer* server = nullptr;
    QList<QTcpSocket*> links;  // on the worker's thread only
    // Set from serverPort() after listen, so a requested 0 becomes the port the system chose. It
    // is reset to 0 by Stop.
    quint16 port = 0;
    std::function<void(const QString&)> log;

    // Guards received and open, the only members read from other threads.
    mutable std::mutex mutex;
    // One entry per accepted link, in arrival order. Entries stay after their link closes, so the
    // index each readyRead slot captured keeps pointing at its own entry.
    QList<QByteArray> received;
    int open = 0;

    // Runs `work` on the peer's thread and waits for it.
    void OnThread(const std::function<void()>& work)
    {
        // With no worker the work is skipped and the caller returns at once. A blocking queued
        // call made from the peer's own thread would deadlock, so these calls come from other
        // threads.
        if (worker)
            QMetaObject::invokeMethod(worker, work, Qt::BlockingQueuedConnection);
    }

    void Accept()
    {
        // Drains every pending connection, since one newConnection signal may stand for several.
        while (QTcpSocket* link = server->nextPendingConnection()) {
            link->setParent(worker);
            links.append(link);
            int index = 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // The index is taken together with the append under one lock, so each link's slot
                // always writes to the entry made for it.
                index = received.size();
                received.append(QByteArray());
                ++open;
            }
            QObject::connect(link, &QTcpSocket::readyRead, worker, [this, link, index] {
                // readAll takes whatever has arrived, so one client write may come in chunks, and
                // several writes may come as one. All of it is concatenated per link.
                const QByteArray bytes = link->readAll();
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    received[index] += bytes;
                }
                if (log)
                    log(QStringLiteral("telephony link %1: %2").arg(index).arg(Shown(bytes)));
            });
            QObject::connect(link, &QTcpSocket::disconnected, worker, [this, link] { Forget(link); });
        }
    }

    void Forget(QTcpSocket* link)
    {
        // A link already forgotten is not found, for instance when CloseLinks forgot it and its
        // disconnected signal fires afterwards. This way open drops only once per link.
        if (!links.removeOne(link))
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            --open;
        }
        // Deferred, because this may run inside one of the socket's own signals.
        link->deleteLater();
    }
};

TelephonyPeer::TelephonyPeer() : d_(new Private) {}

TelephonyPeer::~TelephonyPeer()
{
    Stop();
}

bool TelephonyPeer::Start(quint16 port, QString* error)
{
    // The worker must be on the thread, and the thread running, before OnThread queues work to it
    // and blocks.
    d_->worker = new QObject;
    d_->worker->moveToThread(&d_->thread);
    d_->thread.start();
    bool listening = false;
    Private* d = d_.get();
    d->OnThread([d, port, &listening] {
        d->server = new QTcpServer(d->worker);
        QObject::connect(d->server, &QTcpServer::newConnection, d->worker, [d] { d->Accept(); });
        // Listens on loopback only. Port 0 lets the system pick the port, which is then read back
        // just below.
        listening = d->server->listen(QHostAddress::LocalHost, port);
        d->port = d->server->serverPort();
    });
    if (!listening) {
        // A failed listen tears the thread and worker down again, so a later Start begins fresh.
        Stop();
        if (error)
            *error = QStringLiteral("telephony port %1 not available").arg(port);
        return false;
    }
    return true;
}

void TelephonyPeer::Stop()
{
    if (!d_->worker)
        return;
    Private* d = d_.get();
    d->OnThread([d] {
        for (QTcpSocket* link : qAsConst(d->links))
            link->disconnect();
        qDeleteAll(d->links);
        d->links.clear();
        delete d->worker;
        d->worker = nullptr;
        d->server = nullptr;
    });
    // Quit only after the blocking work has finished, then join the thread.
    d_->thread.quit();
    d_->thread.wait();
    d_->port = 0;
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->open = 0;
}

quint16 TelephonyPeer::Port() const
{
    return d_->port;
}

void TelephonyPeer::SetLog(std::function<void(const QString&)> log)
{
    d_->log = std::move(log);
}

QList<QByteArray> TelephonyPeer::Received() const
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    return d_->received;
}

int TelephonyPeer::OpenLinks() const
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    return d_->open;
}

int TelephonyPeer::Push(const QByteArray& bytes)
{
    int written = 0;
    Private* d = d_.get();
    d->OnThread([d, &bytes, &written] {
        for (QTcpSocket* link : qAsConst(d->links)) {
            // A link counts only if the whole array was accepted in one write. flush hands it to
            // the socket now rather than on a later event-loop pass.
            if (link->write(bytes) == bytes.size()) {
                link->flush();
                ++written;
            }
        }
    });
    return written;
}

void TelephonyPeer::CloseLinks()
{
    Private* d = d_.get();
    d->OnThread([d] {
        // Iterates over a copy, because Forget removes each link from d->links.
        const QList<QTcpSocket*> links = d->links;
        for (QTcpSocket* link : links) {
            link->disconnectFromHost();
            d->Forget(link);
        }
    });
}
