// Starts the program several times and measures, for each whole process, the time from the start
// call to the moment the main window is asked to show the login (read from the trace output),
// then ends it. The updater ends at once, so nothing but start-up is measured.
//   bench_startup [runs]   (default 10; needs DISPLAY with a tray host)
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <algorithm>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? qMax(1, QString::fromLatin1(argv[1]).toInt()) : 10;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        out << "bench_startup: no DISPLAY (needs a display with a tray host); nothing measured\n";
        return 0;
    }

    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral(".config/Marbeck")));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        // Trace level 1 with copies of the lines on the error output, where the hand-over is seen.
        QSettings trace(home.filePath(QStringLiteral(".config/Marbeck/VrelHolvik.conf")),
                        QSettings::IniFormat);
        trace.setValue(QStringLiteral("FuncTrace/trace"), 1);
        trace.setValue(QStringLiteral("FuncTrace/output"), 1);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QVector<qint64> timesUs;
    for (int i = 0; i < runs; ++i) {
        QProcess program;
        program.setProcessEnvironment(env);
        QElapsedTimer timer;
        QByteArray seen;
        qint64 handOverUs = -1;
        QObject::connect(&program, &QProcess::readyReadStandardError, [&] {
            seen += program.readAllStandardError();
            if (handOverUs < 0 && seen.contains("ShowLoginDlg"))
                handOverUs = timer.nsecsElapsed() / 1000;
        });
        timer.start();
        program.start(QStringLiteral(HOLVIK_PROGRAM), QStringList());
        while (handOverUs < 0 && timer.elapsed() < 20000
               && program.state() != QProcess::NotRunning)
            program.waitForReadyRead(50);
        program.kill();
        program.waitForFinished(5000);
        if (handOverUs < 0) {
            out << "run " << i + 1 << ": no hand-over seen (is a tray host running?)\n";
            return 1;
        }
        timesUs.append(handOverUs);
        out << "run " << i + 1 << ": " << handOverUs / 1000.0 << " ms\n";
        out.flush();
    }
    std::sort(timesUs.begin(), timesUs.end());
    out << "start to login hand-over over " << runs << " runs: min " << timesUs.first() / 1000.0
        << " ms, median " << timesUs.at(timesUs.size() / 2) / 1000.0 << " ms, max "
        << timesUs.last() / 1000.0 << " ms\n";
    return 0;
}
