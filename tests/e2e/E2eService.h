#pragma once

// The local service as a process for the end-to-end tests: started with a state folder of its own
// (its CA and the edition settings that make the program trust it), its request lines kept, its
// server addresses read from what it prints at start.

#include "e2e/E2eProcess.h"
#include "support/TimeFactor.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtTest/QtTest>

#include <functional>

class E2eService
{
public:
    ~E2eService() { Stop(); }

    // True once the service says it is listening. A request line is printed when its answer goes.
    // The service writes into a file of its state folder, not a pipe: the tests wait without
    // running an event loop, and a pipe nobody empties would stop the service at its next line
    // once it is full.
    bool Start(const QString& binaryDir, const QString& stateDir, const QStringList& more = {})
    {
        log_.setFileName(stateDir + QStringLiteral("/service-output.txt"));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(log_.fileName(), QIODevice::Truncate);
        // The relay's port is handed out in the relay answers, so a free one serves: its fixed default
        // lies in the range the system gives out to other tests' sockets.
        process_.start(binaryDir + QStringLiteral("/localservice/holvik-localservice"),
                       QStringList{QStringLiteral("--state-dir"), stateDir, QStringLiteral("--relay-port"), QStringLiteral("0")} +
                           more);
        if (!process_.waitForStarted() || !log_.open(QIODevice::ReadOnly))
            return false;
        return WaitForOutput([](const QByteArray& line) { return line == "listening"; }, 15000);
    }

    void Stop() { StopProcess(process_); }

    // Every line printed so far (request lines look like "event GET /v3/events?state=1 -> 204").
    QList<QByteArray> Lines()
    {
        if (log_.isOpen())
            output_ += log_.readAll();
        return output_.split('\n');
    }
    QByteArray Output()
    {
        Lines();
        return output_;
    }

    // A slower build gives up after its factor times `timeoutMs`.
    bool WaitForOutput(const std::function<bool(const QByteArray& line)>& wanted, int timeoutMs)
    {
        return QTest::qWaitFor(
            [&] {
                for (const QByteArray& line : Lines()) {
                    if (wanted(line))
                        return true;
                }
                return process_.state() == QProcess::NotRunning;
            },
            timeoutMs * TimeFactor())
            && process_.state() != QProcess::NotRunning;
    }

    // "localhost:<port>" of a role ("auth", "edge", "event", "file"), from the start-up lines.
    QString Host(const char* role)
    {
        const QByteArray prefix = QByteArray(role) + " server: ";
        for (const QByteArray& line : Lines()) {
            if (line.startsWith(prefix))
                return QString::fromLatin1(line.mid(prefix.size())).section(QStringLiteral("://"), 1);
        }
        return QString();
    }

private:
    E2eChildProcess process_;
    QFile log_;
    QByteArray output_;
};
