// Starts the program several times and measures, for each whole process, the time from the start
// call to the moment the main window is asked to show the login and to the login window's first
// paint (read from the trace output), then ends it. The update check runs as shipped, against the local service on the program's
// fixed update host (it answers the running version, so start-up goes on at once); its designed
// 300 ms pause before the manifest request and the request itself are shown apart.
//   bench_startup [runs]   (default 10; needs DISPLAY with a tray host; BENCH_SHOW_LOG=1 prints
//                           the last run's trace)
#include "localservice/LocalService.h"
#include "support/FixedPortLock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <algorithm>

namespace {

struct Figures
{
    QVector<qint64> handOver;  // start to login hand-over, microseconds
    QVector<qint64> pause;     // update dialog shown to manifest request
    QVector<qint64> check;     // manifest request to login hand-over
    QVector<qint64> window;    // start to the login window's first paint
    QVector<qint64> update;    // update dialog shown to manifest answered
};

QString Line(QVector<qint64> values, const char* name)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1: min %2 ms, median %3 ms, max %4 ms\n")
        .arg(QLatin1String(name))
        .arg(values.first() / 1000.0)
        .arg(values.at(values.size() / 2) / 1000.0)
        .arg(values.last() / 1000.0);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? qMax(1, QString::fromLatin1(argv[1]).toInt()) : 10;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        out << "bench_startup: no DISPLAY (needs a display with a tray host); nothing measured\n";
        return 0;
    }
    FixedPortLock portLock;
    LocalService service;
    LocalService::Options options;
    options.ports.insert(LocalService::Role::Web, FixedPortLock::kWebPort);
    if (!portLock.IsLocked() || !service.Start(options)) {
        out << "bench_startup: the update host's port is taken: " << service.ErrorString() << "\n";
        return 1;
    }

    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral(".config/Marbeck")));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        // Trace level 2 with copies of the lines on the error output, where the steps are seen.
        QSettings trace(home.filePath(QStringLiteral(".config/Marbeck/VrelHolvik.conf")),
                        QSettings::IniFormat);
        trace.setValue(QStringLiteral("FuncTrace/trace"), 2);
        trace.setValue(QStringLiteral("FuncTrace/output"), 1);
        QSettings edition(home.filePath(QStringLiteral("holvik-edition.ini")), QSettings::IniFormat);
        edition.setValue(QStringLiteral("Edition/ExtraCaFile"), service.CaCertificatePath());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOLVIK_EDITION_SETTINGS"), home.filePath(QStringLiteral("holvik-edition.ini")));

    Figures figures;
    for (int i = 0; i < runs; ++i) {
        QProcess program;
        program.setProcessEnvironment(env);
        QElapsedTimer timer;
        QByteArray seen;
        qint64 handOverUs = -1, shownUs = -1, requestUs = -1, answeredUs = -1, paintUs = -1;
        QObject::connect(&program, &QProcess::readyReadStandardError, [&] {
            seen += program.readAllStandardError();
            const qint64 now = timer.nsecsElapsed() / 1000;
            if (shownUs < 0 && seen.contains("SSLSock support"))
                shownUs = now;
            if (requestUs < 0 && seen.contains("verInfoURL"))
                requestUs = now;
            if (answeredUs < 0 && seen.contains("GetDataLen"))
                answeredUs = now;
            if (handOverUs < 0 && seen.contains("ShowLoginDlg"))
                handOverUs = now;
            if (paintUs < 0 && seen.contains("LoginDlg::paintEvent : first paint"))
                paintUs = now;
        });
        timer.start();
        program.start(QStringLiteral(HOLVIK_PROGRAM), QStringList());
        while (paintUs < 0 && timer.elapsed() < 20000 && program.state() != QProcess::NotRunning)
            program.waitForReadyRead(50);
        program.kill();
        program.waitForFinished(5000);
        if (qEnvironmentVariableIsSet("BENCH_SHOW_LOG") && i == runs - 1)
            out << seen;
        if (handOverUs < 0 || shownUs < 0 || requestUs < 0 || answeredUs < 0 || paintUs < 0) {
            out << "run " << i + 1 << ": no hand-over seen (is a tray host running?)\n";
            return 1;
        }
        figures.handOver.append(handOverUs);
        figures.pause.append(requestUs - shownUs);
        figures.check.append(handOverUs - requestUs);
        figures.window.append(paintUs);
        figures.update.append(answeredUs - shownUs);
        out << "run " << i + 1 << ": " << handOverUs / 1000.0 << " ms (pause " << (requestUs - shownUs) / 1000.0
            << " ms, check " << (handOverUs - requestUs) / 1000.0 << " ms), window painted " << paintUs / 1000.0
            << " ms\n";
        out.flush();
    }
    QVector<qint64> withoutPause;
    QVector<qint64> windowWithoutUpdate;
    for (int i = 0; i < runs; ++i) {
        withoutPause.append(figures.handOver.at(i) - figures.pause.at(i));
        windowWithoutUpdate.append(figures.window.at(i) - figures.update.at(i));
    }
    out << "over " << runs << " runs\n"
        << Line(figures.handOver, "start to login hand-over, update check included")
        << Line(figures.pause, "  of which the updater's designed pause before its request")
        << Line(figures.check, "  of which the manifest request and the hand-over after it")
        << Line(withoutPause, "start to login hand-over without the designed pause")
        << Line(figures.window, "start to the login window's first paint, update check included")
        << Line(figures.update, "  of which the update check (its dialog shown to the manifest answered)")
        << Line(windowWithoutUpdate, "start to the login window's first paint without the update check (target 300)");
    service.Stop();
    return 0;
}
