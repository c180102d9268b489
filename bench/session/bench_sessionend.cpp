// The end of a session with the real program (its test build with the driver): signed in to the
// local service on the program's fixed hosts, the time from the tray menu's "Log out" to the login
// dialog shown (the designed 2000 ms for the presence reports), and from the tray menu's "Quit" to
// the process's exit.
//
//   bench_sessionend [runs]   (default 3; needs DISPLAY with a tray host; takes the fixed-port lock)

#include "bench/support/FixedHostService.h"
#include "e2e/E2eProgram.h"
#include "localservice/LocalService.h"
#include "support/FixedPortLock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <algorithm>

namespace {

QString Line(QVector<double> values, const char* name)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1: min %2 ms, median %3 ms, max %4 ms\n")
        .arg(QLatin1String(name))
        .arg(values.first(), 0, 'f', 1)
        .arg(values.at(values.size() / 2), 0, 'f', 1)
        .arg(values.last(), 0, 'f', 1);
}

bool Shown(E2eProgram& program, const char* name, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!program.Visible(QLatin1String(name)) && timer.elapsed() < timeoutMs)
        QThread::msleep(5);
    return program.Visible(QLatin1String(name));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? qMax(1, QString::fromLatin1(argv[1]).toInt()) : 3;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        out << "bench_sessionend: no DISPLAY (needs a display with a tray host); nothing measured\n";
        return 0;
    }
    FixedPortLock portLock;
    QTemporaryDir state;
    LocalService service;
    const QString settings = portLock.IsLocked() ? StartOnFixedHosts(service, state.path()) : QString();
    if (settings.isEmpty()) {
        out << "bench_sessionend: the fixed ports are taken: " << service.ErrorString() << "\n";
        return 1;
    }
    const QString id = QStringLiteral("mina.park@vrel.example");
    const QString password = QStringLiteral("mina-pass");

    QVector<double> logOut, quit;
    for (int i = 0; i < runs; ++i) {
        double logOutMs = 0;
        double quitMs = 0;
        for (const bool quitting : {false, true}) {
            QTemporaryDir home;
            E2eProgram program(home.path(), settings);
            if (!program.Start(QStringLiteral(HOLVIK_E2E_PROGRAM)) || !program.SignIn(id, password)) {
                out << "run " << i + 1 << ": no sign-in\n";
                return 1;
            }
            QThread::msleep(1000);  // the session's start settled
            QElapsedTimer timer;
            timer.start();
            program.Trigger(quitting ? QStringLiteral("trayQuitAction_") : QStringLiteral("trayLogoutAction_"));
            if (quitting ? !program.WaitForExit(15000) : !Shown(program, "LoginDlg", 10000)) {
                out << "run " << i + 1 << (quitting ? ": still running 15 s after Quit\n" : ": no login dialog\n");
                return 1;
            }
            (quitting ? quitMs : logOutMs) = timer.nsecsElapsed() / 1e6;
        }
        logOut.append(logOutMs);
        quit.append(quitMs);
        out << "run " << i + 1 << ": log-out to login dialog " << logOutMs << " ms, quit to exit " << quitMs << " ms\n";
        out.flush();
    }
    out << "over " << runs << " runs\n"
        << Line(logOut, "tray Log out to the login dialog shown (designed 2000 for the presence reports)")
        << Line(quit, "tray Quit to the process's exit (designed 100 + 2000)");
    service.Stop();
    return 0;
}
