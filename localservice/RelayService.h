#pragma once

// The relay of direct file transfers: a TLS line relay on loopback. A client sends one line
// "<relay key>/<access token>\r\n" (at most 512 bytes); the relay answers "0\r\n" unless the
// token is the sender's or the target's of that relay (ServiceState's "relays"), and pairs the
// two valid lines of one key: "1\r\n" to the first, "2\r\n" to the second, then pipes bytes both
// ways, holding at most 1 MiB per direction (it stops reading the faster side). It records each
// line's key and whether its token was valid, never the token.
//
// Runs on a thread of its own (the program's main thread only waits for signals):
//
//     RelayService relay(&service.State());
//     QVERIFY(relay.Start(0, authority));             // certificate of the service's CA
//     relay.SetScript(RelayService::Script::Silent); // no answer at all
//     ... the clients pair ...
//     QVERIFY(relay.WaitForLines(2, 10000));
//     QCOMPARE(relay.Lines().first().tokenValid, true);

#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>
#include <memory>

class ServiceState;
class TestCertificateAuthority;

class RelayService
{
public:
    enum class Script {
        Normal,
        AnswerZero,            // "0\r\n" to every line
        Silent,                // lines are read, nothing is answered
        Late,                  // pairing answers come lateMs after the second line
        SplitReply,            // "1" and "\r\n" in two writes, 50 ms apart
        ReplyWithData,         // the second client's "2\r\n" waits for the first bytes piped to it
        UntrustedCertificate,  // a certificate of another CA
        WrongHostCertificate,  // a certificate of the service's CA for "wrong.example" only
    };

    struct Line
    {
        QString relayKey;
        bool tokenValid = false;
    };

    explicit RelayService(ServiceState* state);
    ~RelayService();
    RelayService(const RelayService&) = delete;
    RelayService& operator=(const RelayService&) = delete;

    // 0: an ephemeral port. The certificate comes from the authority (the service's CA).
    bool Start(quint16 port, const TestCertificateAuthority& authority, QString* error = nullptr);
    void Stop();
    quint16 Port() const;

    // Applies to connections made afterwards.
    void SetScript(Script script, int lateMs = 0);
    // A pause before every piped write (slow relays).
    void SetPipeDelayMs(int delayMs);
    // Told "relay paired <key>" on the relay's thread each time two lines of one key are paired
    // (the service program prints it, so that a test of the program can count the pairings).
    // Set before Start.
    void SetLog(std::function<void(const QString&)> log);

    QVector<Line> Lines() const;
    void ClearLines();
    // Spins the calling thread's event loop until `count` lines were recorded.
    bool WaitForLines(int count, int timeoutMs) const;
    // TLS handshakes completed since Start.
    int Handshakes() const;
    // Connections accepted since Start (before any TLS).
    int Connections() const;
    // Pairings of Script::Late whose answers came due since Start: written to both lines (or not,
    // when a line had gone by then).
    int LateAnswers() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};
