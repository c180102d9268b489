#pragma once

// The program's test build (Holvik_e2e) as a process in a world of its own, and the client of the
// driver inside it (E2eDriver.cpp): one JSON request per line, one answer per line. Shared by the
// end-to-end tests and the benchmarks that measure the real program.

#include "e2e/E2eProcess.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtNetwork/QLocalSocket>

class E2eProgram
{
public:
    // A wait that stands for "fast enough", stretched by the build's factor (a sanitizers' build
    // sets HOLVIK_TIME_FACTOR for its tests; the benchmarks run without it).
    static int Scaled(int ms)
    {
        const int factor = qEnvironmentVariableIntValue("HOLVIK_TIME_FACTOR");
        return factor > 1 ? ms * factor : ms;
    }

    // `home` holds the user's folders; `editionSettings` is the service's holvik-edition.ini.
    E2eProgram(const QString& home, const QString& editionSettings) : home_(home)
    {
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOLVIK_EDITION_SETTINGS"), editionSettings);
        env.insert(QStringLiteral("HOLVIK_E2E_SOCKET"), SocketPath());
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    ~E2eProgram() { Stop(); }

    bool Start(const QString& program)
    {
        process_.start(program, QStringList());
        return process_.waitForStarted() && Connect(Scaled(20000));
    }
    void Stop() { StopProcess(process_); }
    // Asks the program to quit from its tray menu, as a person does: it then ends its session and
    // deletes its windows on its way out, where a checked build's leak check runs.
    void RequestQuit()
    {
        if (process_.state() == QProcess::Running)
            Trigger(QStringLiteral("trayQuitAction_"));
    }
    // Empty when the program ended by itself within `timeoutMs` with code 0; else what went wrong
    // (a program still running is stopped). A report of the sanitizers at exit gives another code.
    QString WaitForQuit(int timeoutMs)
    {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs)) {
            StopProcess(process_);
            return QStringLiteral("%1 still ran %2 ms after Quit").arg(home_).arg(timeoutMs);
        }
        if (process_.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("%1 crashed").arg(home_);
        if (process_.exitCode() != 0)
            return QStringLiteral("%1 ended with code %2").arg(home_).arg(process_.exitCode());
        return QString();
    }
    QString Quit(int timeoutMs)
    {
        RequestQuit();
        return WaitForQuit(timeoutMs);
    }
    // Waits for the program to end by itself; false when it still runs after `timeoutMs`.
    bool WaitForExit(int timeoutMs) { return process_.waitForFinished(timeoutMs); }
    qint64 Pid() const { return process_.processId(); }

    QJsonObject Send(const QJsonObject& request)
    {
        socket_.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        socket_.flush();
        QElapsedTimer timer;
        timer.start();
        const int limit = Scaled(30000);
        while (!socket_.canReadLine() && timer.elapsed() < limit)
            socket_.waitForReadyRead(100);
        return QJsonDocument::fromJson(socket_.readLine()).object();
    }
    // The library requests of the program's GUI thread have come back and their callbacks have
    // run (not the event channel's poll, nor other threads'); false when some are still on their
    // way after `timeoutMs`.
    bool WaitForRequestsBack(int timeoutMs = 10000)
    {
        return Send({{QStringLiteral("cmd"), QStringLiteral("requestsBack")}, {QStringLiteral("timeoutMs"), Scaled(timeoutMs)}})
            .value(QStringLiteral("back"))
            .toBool();
    }
    QJsonObject Find(const QString& name)
    {
        return Send({{QStringLiteral("cmd"), QStringLiteral("find")}, {QStringLiteral("name"), name}});
    }
    bool Visible(const QString& name) { return Find(name).value(QStringLiteral("visible")).toBool(); }
    void Type(const QString& name, const QString& text)
    {
        Send({{QStringLiteral("cmd"), QStringLiteral("type")}, {QStringLiteral("name"), name},
              {QStringLiteral("text"), text}});
    }
    bool Click(const QString& name)
    {
        return Send({{QStringLiteral("cmd"), QStringLiteral("click")}, {QStringLiteral("name"), name}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    // Triggers the action with that object name (a menu entry), after the answer.
    bool Trigger(const QString& name)
    {
        return Send({{QStringLiteral("cmd"), QStringLiteral("trigger")}, {QStringLiteral("name"), name}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    QStringList Tree(const QString& name, int depth)
    {
        QStringList rows;
        const QJsonArray array = Send({{QStringLiteral("cmd"), QStringLiteral("tree")}, {QStringLiteral("name"), name},
                                       {QStringLiteral("depth"), depth}})
                                     .value(QStringLiteral("rows"))
                                     .toArray();
        for (const QJsonValue& row : array)
            rows.append(row.toString());
        return rows;
    }
    // Signs in through the login dialog as a person would; true once the main window shows.
    bool SignIn(const QString& id, const QString& password, int timeoutMs = 20000)
    {
        timeoutMs = Scaled(timeoutMs);
        const auto shown = [this](const char* name, int ms) {
            QElapsedTimer timer;
            timer.start();
            while (!Visible(QLatin1String(name)) && timer.elapsed() < ms)
                QThread::msleep(100);
            return Visible(QLatin1String(name));
        };
        if (!shown("LoginDlg", timeoutMs))
            return false;
        // The dialog may keep the last id: typed over, never after it.
        const QString kept = Find(QStringLiteral("emailEdit_")).value(QStringLiteral("text")).toString();
        if (kept != id) {
            if (!kept.isEmpty())
                Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("emailEdit_")},
                      {QStringLiteral("key"), QStringLiteral("Ctrl+A")}});
            Type(QStringLiteral("emailEdit_"), id);
        }
        Type(QStringLiteral("passwordEdit_"), password);
        return Click(QStringLiteral("loginButton_")) && shown("MainWindow", timeoutMs);
    }
    // The text path of colleague name's row under team in the colleague tree, all rows made and
    // expanded; empty when there is none.
    QString ColleagueRow(const QString& team, const QString& name, int timeoutMs = 20000)
    {
        timeoutMs = Scaled(timeoutMs);
        QElapsedTimer timer;
        timer.start();
        while (Tree(QStringLiteral("depTree_"), 1).size() < 2 && timer.elapsed() < timeoutMs)
            QThread::msleep(100);
        Send({{QStringLiteral("cmd"), QStringLiteral("expandAll")}, {QStringLiteral("name"), QStringLiteral("depTree_")}});
        QString path;
        for (const QString& row : Tree(QStringLiteral("depTree_"), 5)) {
            if (row.startsWith(team + QLatin1Char('/')) && row.endsWith(QLatin1Char('/') + name))
                path = row;
        }
        return path;
    }
    // Opens the profile window of the colleague through the colleague tree's profile entry, as a
    // person would (the row under team `team`); true once the window shows.
    bool OpenColleagueProfile(const QString& team, const QString& name, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        const QString path = ColleagueRow(team, name, timeoutMs);
        timeoutMs = Scaled(timeoutMs);
        if (path.isEmpty() || !Send({{QStringLiteral("cmd"), QStringLiteral("selectRow")},
                                     {QStringLiteral("name"), QStringLiteral("depTree_")},
                                     {QStringLiteral("path"), path}})
                                   .value(QStringLiteral("ok"))
                                   .toBool())
            return false;
        if (!Trigger(QStringLiteral("profileAction_")))
            return false;
        while (!Visible(QStringLiteral("ProfileDlg")) && timer.elapsed() < timeoutMs)
            QThread::msleep(100);
        return Visible(QStringLiteral("ProfileDlg"));
    }
    bool Grab(const QString& name, const QString& file)
    {
        return Send({{QStringLiteral("cmd"), QStringLiteral("grab")}, {QStringLiteral("name"), name},
                     {QStringLiteral("file"), file}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
private:
    QString SocketPath() const { return home_ + QStringLiteral("/run/e2e-driver"); }
    bool Connect(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            socket_.connectToServer(SocketPath());
            if (socket_.waitForConnected(500))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QString home_;
    E2eChildProcess process_;
    QLocalSocket socket_;
};
