// Starts the program several times and measures, for each whole process, the time from the start
// call to the moment the main window is asked to show the login and to the login window's first
// paint (read from the trace output), and its resident memory then; then ends it. The update check
// runs as shipped, against the local service on the program's fixed update host (it answers the
// running version, so start-up goes on at once); its designed 300 ms pause before the manifest
// request and the request itself are shown apart. In every round the one-dialog program built
// beside it (startup_dialog, the same Qt) is started right after, the yardstick: the program's start
// to its login window, the designed pause taken off, is to stay within twice the yardstick's start to
// its dialog. GL integration is off in both. Each figure gives the first run (the first start since
// the build) beside the median and the best.
//   bench_startup [runs]   (default 10; needs DISPLAY with a tray host; BENCH_SHOW_LOG=1 prints
//                           the last run's trace)
#include "localservice/LocalService.h"
#include "support/FixedPortLock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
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
    QVector<qint64> resident;  // kB at the login window's first paint
    QVector<qint64> settled;   // kB two seconds after it
    QVector<qint64> dialog;    // the yardstick: start to its dialog's first paint
    QVector<qint64> dialogResident;
};

QString Line(QVector<qint64> values, const char* name, double unit = 1000.0, const char* unitName = "ms")
{
    const qint64 first = values.first();
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1: first %2 %6, min %3 %6, median %4 %6, max %5 %6\n")
        .arg(QLatin1String(name))
        .arg(first / unit)
        .arg(values.first() / unit)
        .arg(values.at(values.size() / 2) / unit)
        .arg(values.last() / unit)
        .arg(QLatin1String(unitName));
}

qint64 Median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The image-format plugins a running process has mapped (their file names).
QStringList ImagePlugins(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList names;
    if (!maps.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at < 0)
            continue;
        const QString name = QString::fromLocal8Bit(line.mid(at + 14).trimmed());
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

// VmRSS of a running process in kB; -1 when unknown.
qint64 ResidentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the program, waits for `marker` on its error output and returns the microseconds to it
// (-1 when not seen in 20 s) with its resident memory then; ends it.
qint64 TimeToMarker(const QString& path, const QProcessEnvironment& env, const char* marker, qint64* residentKb)
{
    QProcess program;
    program.setProcessEnvironment(env);
    QElapsedTimer timer;
    QByteArray seen;
    qint64 markUs = -1;
    QObject::connect(&program, &QProcess::readyReadStandardError, [&] {
        seen += program.readAllStandardError();
        if (markUs < 0 && seen.contains(marker)) {
            markUs = timer.nsecsElapsed() / 1000;
            *residentKb = ResidentKb(program.processId());
        }
    });
    timer.start();
    program.start(path, QStringList());
    while (markUs < 0 && timer.elapsed() < 20000 && program.state() != QProcess::NotRunning)
        program.waitForReadyRead(50);
    program.kill();
    program.waitForFinished(5000);
    return markUs;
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
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    env.insert(QStringLiteral("HOLVIK_EDITION_SETTINGS"), home.filePath(QStringLiteral("holvik-edition.ini")));

    Figures figures;
    for (int i = 0; i < runs; ++i) {
        QProcess program;
        program.setProcessEnvironment(env);
        QElapsedTimer timer;
        QByteArray seen;
        qint64 handOverUs = -1, shownUs = -1, requestUs = -1, answeredUs = -1, paintUs = -1, residentKb = -1;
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
            if (paintUs < 0 && seen.contains("LoginDlg::paintEvent : first paint")) {
                paintUs = now;
                residentKb = ResidentKb(program.processId());
            }
        });
        timer.start();
        program.start(QStringLiteral(HOLVIK_PROGRAM), QStringList());
        while (paintUs < 0 && timer.elapsed() < 20000 && program.state() != QProcess::NotRunning)
            program.waitForReadyRead(50);
        // What the program holds once the login window has settled, nothing touched.
        qint64 settledKb = -1;
        QStringList plugins;
        if (paintUs >= 0) {
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 2000 && program.state() != QProcess::NotRunning)
                program.waitForReadyRead(qMax<qint64>(1, 2000 - settle.elapsed()));
            settledKb = ResidentKb(program.processId());
            plugins = ImagePlugins(program.processId());
        }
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
        figures.resident.append(residentKb);
        figures.settled.append(settledKb);
        if (!plugins.isEmpty())
            out << "run " << i + 1 << ": image-format plugins loaded before sign-in: " << plugins.join(QStringLiteral(", "))
                << "\n";
        qint64 dialogKb = -1;
        const qint64 dialogUs = TimeToMarker(QStringLiteral(HOLVIK_DIALOG_PROGRAM), env, "first paint", &dialogKb);
        if (dialogUs < 0) {
            out << "run " << i + 1 << ": the one-dialog program showed nothing\n";
            return 1;
        }
        figures.dialog.append(dialogUs);
        figures.dialogResident.append(dialogKb);
        out << "run " << i + 1 << ": " << handOverUs / 1000.0 << " ms (pause " << (requestUs - shownUs) / 1000.0
            << " ms, check " << (handOverUs - requestUs) / 1000.0 << " ms), window painted " << paintUs / 1000.0
            << " ms at " << residentKb / 1024.0 << " MB, " << settledKb / 1024.0 << " MB 2 s later; one dialog " << dialogUs / 1000.0 << " ms at "
            << dialogKb / 1024.0 << " MB\n";
        out.flush();
    }
    QVector<qint64> withoutPause;
    QVector<qint64> windowWithoutUpdate;
    QVector<qint64> windowWithoutPause;
    for (int i = 0; i < runs; ++i) {
        withoutPause.append(figures.handOver.at(i) - figures.pause.at(i));
        windowWithoutUpdate.append(figures.window.at(i) - figures.update.at(i));
        windowWithoutPause.append(figures.window.at(i) - figures.pause.at(i));
    }
    const double ratio = double(Median(windowWithoutPause)) / double(qMax<qint64>(1, Median(figures.dialog)));
    out << "over " << runs << " runs\n"
        << Line(figures.handOver, "start to login hand-over, update check included")
        << Line(figures.pause, "  of which the updater's designed pause before its request")
        << Line(figures.check, "  of which the manifest request and the hand-over after it")
        << Line(withoutPause, "start to login hand-over without the designed pause")
        << Line(figures.window, "start to the login window's first paint, update check included")
        << Line(figures.update, "  of which the update check (its dialog shown to the manifest answered)")
        << Line(windowWithoutUpdate, "start to the login window's first paint without the update check (target 300)")
        << Line(windowWithoutPause, "start to the login window's first paint without the designed pause")
        << Line(figures.dialog, "the one-dialog program: start to its dialog's first paint")
        << QStringLiteral("login window (designed pause taken off) / one dialog, medians: %1 (target 2)\n").arg(ratio, 0, 'f', 2)
        << Line(figures.resident, "resident memory at the login window's first paint (target 50 MB)", 1024.0, "MB")
        << Line(figures.settled, "resident memory 2 s after the login window's first paint (target 55 MB)", 1024.0, "MB")
        << Line(figures.dialogResident, "resident memory of the one-dialog program at its first paint", 1024.0, "MB");
    service.Stop();
    return 0;
}
