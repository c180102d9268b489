// Signing in to a large company, as the user feels it: the real program (its test build
// Holvik_e2e, the shipped program plus the driver that types and clicks) signs in to the local
// service on the program's fixed hosts, serving a generated organisation of 50,000 colleagues in
// 5,000 departments, or the sample data set as its main account. Per run: the time from the click
// on Login to the colleague tree shown with the team, the program's resident memory at the login
// window and once the tree is shown (and its peak), and the longest time the GUI thread kept a 1 ms
// timer waiting meanwhile (with the thread's own CPU time in that gap: on a busy machine the wait
// also counts the waits for a core). A first, untimed run lets the service build the team's
// snapshot, which it keeps while its data stay the same, as a running service would; that run's
// figure is shown apart.
//
//   bench_signin [runs [users departments]]   (default 3 runs, 50000 5000; needs DISPLAY with a
//   bench_signin runs sample                  tray host; takes the fixed-port lock)
// BENCH_SHOW_REQUESTS=1 lists the requests the service received after each click, with their
// arrival times; BENCH_SHOW_STALLS=1 lists the longest GUI-thread gaps of each run, with their end
// on the monotonic clock (perf record -k CLOCK_MONOTONIC puts a trace beside them): where the time
// goes.
// Targets: click to tree shown <= 1500 ms, resident memory after sign-in <= 150 MB (130 MB for the
// 50,000 colleagues), longest GUI-thread stall <= 35 ms.

#include "bench/support/FixedHostService.h"
#include "bench/support/ProcessStatus.h"
#include "e2e/E2eProgram.h"
#include "localservice/LocalService.h"
#include "localservice/OrgGenerator.h"
#include "support/FixedPortLock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <algorithm>

namespace {

QString Line(QVector<double> values, const char* name, const char* unit)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1: min %2 %5, median %3 %5, max %4 %5\n")
        .arg(QLatin1String(name))
        .arg(values.first(), 0, 'f', 1)
        .arg(values.at(values.size() / 2), 0, 'f', 1)
        .arg(values.last(), 0, 'f', 1)
        .arg(QLatin1String(unit));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? qMax(1, QString::fromLatin1(argv[1]).toInt()) : 3;
    const bool sample = argc == 3 && QLatin1String(argv[2]) == QLatin1String("sample");
    const int users = argc > 3 ? QString::fromLatin1(argv[2]).toInt() : 50000;
    const int departments = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 5000;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        out << "bench_signin: no DISPLAY (needs a display with a tray host); nothing measured\n";
        return 0;
    }
    QString dataSet;
    QString loginId = QStringLiteral("mina.park@vrel.example");
    QString password = QStringLiteral("mina-pass");
    if (!sample) {
        dataSet = QStringLiteral(HOLVIK_BENCH_DATA_DIR "/org-%1-%2.json").arg(users).arg(departments);
        if (!QFileInfo::exists(dataSet) && !OrgGenerator::Write(dataSet, users, departments)) {
            out << "bench_signin: cannot write " << dataSet << "\n";
            return 1;
        }
        loginId = QLatin1String(OrgGenerator::kLoginId);
        password = QLatin1String(OrgGenerator::kPassword);
    }

    FixedPortLock portLock;
    QTemporaryDir state;
    LocalService service;
    const QString settings = portLock.IsLocked() ? StartOnFixedHosts(service, state.path(), dataSet) : QString();
    if (settings.isEmpty()) {
        out << "bench_signin: the fixed ports are taken: " << service.ErrorString() << "\n";
        return 1;
    }

    QVector<double> signIn, atLogin, resident, peak, stall, stallCpu;
    for (int i = -1; i < runs; ++i) {
        QTemporaryDir home;
        E2eProgram program(home.path(), settings);
        if (!program.Start(QStringLiteral(HOLVIK_E2E_PROGRAM))) {
            out << "run " << i + 1 << ": the program did not start\n";
            return 1;
        }
        QElapsedTimer wait;
        wait.start();
        while (!program.Visible(QStringLiteral("LoginDlg")) && wait.elapsed() < 20000)
            QThread::msleep(20);
        program.Type(QStringLiteral("emailEdit_"), loginId);
        program.Type(QStringLiteral("passwordEdit_"), password);
        const double loginMb = StatusKb("VmRSS:", program.Pid()) / 1024.0;
        program.Send({{QStringLiteral("cmd"), QStringLiteral("stallStart")}});
        QElapsedTimer timer;
        timer.start();
        const qint64 clickMs = QDateTime::currentMSecsSinceEpoch();
        program.Click(QStringLiteral("loginButton_"));
        // Polled every 5 ms; the answer comes when the GUI thread is free, so after the paint.
        while (program.Tree(QStringLiteral("depTree_"), 1).isEmpty() && timer.elapsed() < 60000)
            QThread::msleep(5);
        const double ms = timer.nsecsElapsed() / 1e6;
        QThread::msleep(300);  // what the session does right after, settled
        const QJsonArray stalls =
            program.Send({{QStringLiteral("cmd"), QStringLiteral("stallStop")}}).value(QStringLiteral("stalls")).toArray();
        const QJsonObject longest = stalls.first().toObject();
        const double stallMs = longest.value(QStringLiteral("wallMs")).toDouble();
        const double stallCpuMs = longest.value(QStringLiteral("cpuMs")).toDouble();
        const double rssMb = StatusKb("VmRSS:", program.Pid()) / 1024.0;
        const double peakMb = StatusKb("VmHWM:", program.Pid()) / 1024.0;
        if (ms >= 60000) {
            out << "run " << i + 1 << ": no tree after 60 s\n";
            return 1;
        }
        if (qEnvironmentVariableIsSet("BENCH_SHOW_REQUESTS")) {
            // Where the time goes: each request the service received after the click, by arrival.
            for (const LocalService::RecordedRequest& request : service.Requests()) {
                if (request.receivedMs >= clickMs)
                    out << "  +" << request.receivedMs - clickMs << " ms " << request.method << ' '
                        << request.target.left(80) << "\n";
            }
        }
        if (qEnvironmentVariableIsSet("BENCH_SHOW_STALLS")) {
            for (const QJsonValue& gap : stalls) {
                out << "  gap " << gap[QLatin1String("wallMs")].toDouble() << " ms (CPU "
                    << gap[QLatin1String("cpuMs")].toDouble() << " ms), ending at "
                    << qint64(gap[QLatin1String("endMs")].toDouble()) << " ms monotonic\n";
            }
        }
        if (i < 0) {
            out << "first run, the service building its snapshot: click to tree " << ms << " ms\n";
            continue;
        }
        signIn.append(ms);
        atLogin.append(loginMb);
        resident.append(rssMb);
        peak.append(peakMb);
        stall.append(stallMs);
        stallCpu.append(stallCpuMs);
        out << "run " << i + 1 << ": click to tree " << ms << " ms, resident " << loginMb << " MB at the login window, "
            << rssMb << " MB after (peak " << peakMb << " MB), longest GUI stall " << stallMs << " ms (CPU "
            << stallCpuMs << " ms)\n";
        out.flush();
    }
    if (sample)
        out << "over " << runs << " runs, the sample data set\n";
    else
        out << "over " << runs << " runs, " << users << " users in " << departments << " departments\n";
    out << Line(signIn, "sign-in click to the colleague tree shown (target 1500)", "ms")
        << Line(atLogin, "resident memory at the login window", "MB")
        << Line(resident, "resident memory after sign-in (target 150)", "MB")
        << Line(peak, "peak resident memory during sign-in", "MB")
        << Line(stall, "longest GUI-thread stall during sign-in (target 35)", "ms")
        << Line(stallCpu, "GUI thread's CPU time in that stall", "ms");
    service.Stop();
    return 0;
}
