#pragma once

// A loopback listener that answers with bytes no HTTP library would send: a broken or hostile
// server, written straight to the socket over plain TCP (the library accepts plain HTTP to this
// machine). Each connection reads the request head and then gets the answer of the listener's
// mode until the client goes away or Stop() is called.
//
//     RawService raw;
//     QVERIFY(raw.Start(RawService::Mode::EndlessHeader));
//     server_info edge;
//     edge.host = raw.Host();   // "127.0.0.1:<port>"
//     edge.scheme = 1;

#include <QtCore/QString>

#include <memory>

class RawService
{
public:
    enum class Mode {
        // "HTTP/1.1 200 OK", then one header line that never ends, sent as fast as the client
        // reads it.
        EndlessHeader,
    };

    RawService();
    ~RawService();
    RawService(const RawService&) = delete;
    RawService& operator=(const RawService&) = delete;

    bool Start(Mode mode);
    // Closes the listener and every connection; returns promptly.
    void Stop();

    quint16 Port() const;
    QString Host() const;
    // Connections accepted since Start.
    int ConnectionCount() const;
    // Answers under way since Start: requests read and the first piece of their answer sent.
    int AnswersStarted() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};
