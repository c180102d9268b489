#pragma once

// A customer's telephony server as the organisation-sync edition links to it: a plain TCP listener
// on loopback that records what each link sends (the own number, then frames "10" + length +
// "<ALL>" / "<CHECK>") and writes notices to the links on demand ("1234_1", several joined with
// "|", split over writes as the caller gives them). Runs on a thread of its own.
//
//     TelephonyPeer peer;
//     QVERIFY(peer.Start(0));
//     ... the client links to 127.0.0.1:peer.Port() ...
//     peer.Push("1234_1");
//     QCOMPARE(peer.Received().value(0), QByteArray("1234") + allFrame);

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

class TelephonyPeer
{
public:
    TelephonyPeer();
    ~TelephonyPeer();
    TelephonyPeer(const TelephonyPeer&) = delete;
    TelephonyPeer& operator=(const TelephonyPeer&) = delete;

    // 0: an ephemeral port.
    bool Start(quint16 port, QString* error = nullptr);
    void Stop();
    quint16 Port() const;

    // Told "telephony link N: <what arrived, non-printable bytes as \xNN>" on the peer's thread.
    // Set before Start.
    void SetLog(std::function<void(const QString&)> log);

    // What each link sent, in the order the links came.
    QList<QByteArray> Received() const;
    // Links open now.
    int OpenLinks() const;
    // Writes the bytes, as one write, to every open link; returns how many links got them.
    int Push(const QByteArray& bytes);
    // Closes every open link (the client sees the server go).
    void CloseLinks();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};
