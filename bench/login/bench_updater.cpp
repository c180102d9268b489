// The updater with a large setup (200 MB, BENCH_MIB to change): the signature check on its
// worker thread (target <= 1 s), then the whole update against the local service with the
// longest stall of the GUI thread while the setup downloads and while it is checked (target
// <= 50 ms each). The setup is a fake one signed at start with a throwaway CA.
//   bench_updater [runs]   (default 5 checks)

#include "app/EditionConfig.h"
#include "base/Log.h"
#include "localservice/LocalService.h"
#include "login/KOVUpdater.h"
#include "login/SignVerifier.h"
#include "login/VerifyThread.h"
#include "resources/HolvikResources.h"
#include "support/TestCodeSigning.h"
#include "widgets/MsgBox.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

using Role = LocalService::Role;

// Sizes are in bytes, so BENCH_MIB=50 gives a setup of 50 × 1,048,576 = 52,428,800 bytes.
const qint64 kMiB = 1024 * 1024;
const QString kMaker = QStringLiteral("Marbeck Co., Ltd.");

// The longest gap between two 1 ms timer turns of the GUI thread, per updater state.
class StallMeter : public QObject
{
public:
    // The meter takes the address of the updater pointer rather than the updater, so it can be
    // created before the updater exists and keeps working after the pointer is reset to null.
    explicit StallMeter(const KOVUpdater* const* updater) : updater_(updater)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        clock_.start();
        timer_.start();
    }
    qint64 Longest(int state) const { return longest_[state]; }

private:
    void Tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        // While no updater exists, the tick is filed under state 0. GetState() must stay below 6
        // to index longest_.
        const int state = *updater_ ? (*updater_)->GetState() : 0;
        // A gap counts for the state in which it began (the end of a download included).
        if (last_ > 0 && lastState_ >= 0)
            longest_[lastState_] = qMax(longest_[lastState_], now - last_);
        last_ = now;
        lastState_ = state;
    }

    const KOVUpdater* const* updater_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    int lastState_ = -1;
    // One slot per updater state, indexed by GetState(), holding the longest gap in nanoseconds.
    qint64 longest_[6] = {};
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    HolvikInitResources();
    QCoreApplication::setApplicationVersion(QStringLiteral("3.9.17.2"));
    qputenv("HOLVIK_TEST_SOURCE_DIR", HOLVIK_SOURCE_DIR);
    QTextStream out(stdout);
    // A missing or non-numeric argument turns into at least one run, since toInt() gives 0 and
    // qMax lifts it to 1.
    const int runs = argc > 1 ? qMax(1, QString::fromLatin1(argv[1]).toInt()) : 5;
    // An unset BENCH_MIB gives 200 MiB. A set but unparsable value reads as 0, which gives an
    // empty setup.
    const qint64 size = (qEnvironmentVariableIsSet("BENCH_MIB") ? qEnvironmentVariableIntValue("BENCH_MIB") : 200) * kMiB;

    TestCodeSigning signing;
    const TestCodeSigning::Identity ca = signing.MakeCa(QStringLiteral("ca"), QStringLiteral("Marbeck Test CA"));
    const TestCodeSigning::Identity maker = signing.MakeLeaf(QStringLiteral("maker"), ca, kMaker);
    const QString installer = signing.Path(QStringLiteral("setup"));
    const QString setup = signing.Path(QStringLiteral("VRELHolvikSetup.run"));
    // The fake setup is written unsigned to one path and signed into another. Either step failing
    // ends the bench with exit code 1.
    if (!TestCodeSigning::WriteFakeSetup(installer, signing.Path(QStringLiteral("marker")), size)
        || !signing.Sign(installer, maker, {ca.certificate}, setup)) {
        out << "bench_updater: could not make the signed setup: " << signing.LastError() << "\n";
        return 1;
    }
    // Only the signed copy is kept.
    QFile::remove(installer);
    out << "setup: " << QFileInfo(setup).size() / double(kMiB) << " MiB, signed\n";

    // The check is pointed at the throwaway CA and at the leaf's subject name, so the setup signed
    // by the maker leaf is accepted.
    auto* edition = new EditionConfig;
    edition->updateCaFile_ = ca.certificate;
    edition->setupSignerName_ = kMaker;
    EditionConfig::InstallForTest(edition);

    // 1. The check alone, on VerifyThread as the updater runs it.
    QVector<qint64> checks;
    for (int i = 0; i < runs; ++i) {
        VerifyThread thread;
        thread.SetFilePath(setup);
        // This starts non-zero, so the run fails unless the finish signal reports 0, which is
        // taken as a passed check.
        int value = 1;
        QEventLoop loop;
        QObject::connect(&thread, &VerifyThread::sig_VerifyThreadFinish, &loop, [&](int v) {
            value = v;
            loop.quit();
        });
        QElapsedTimer timer;
        timer.start();
        thread.start();
        loop.exec();
        checks.append(timer.elapsed());
        // The thread is waited on after its signal, so it has fully stopped before the
        // VerifyThread is destroyed at the end of the iteration.
        thread.wait();
        if (value != 0) {
            out << "bench_updater: the setup did not pass the check\n";
            return 1;
        }
    }
    // After sorting, the first, middle and last entries are the min, median and max. With 4 runs
    // the index is 4/2 = 2, the upper of the two middle values.
    std::sort(checks.begin(), checks.end());
    out << "signature check on VerifyThread over " << runs << " runs: min " << checks.first()
        << " ms, median " << checks.at(checks.size() / 2) << " ms, max " << checks.last()
        << " ms (target <= 1000 ms)\n";

    // 2. The whole update against the local service, watching the GUI thread.
    LocalService service;
    if (!service.Start({})) {
        out << "bench_updater: " << service.ErrorString() << "\n";
        return 1;
    }
    QDir().mkpath(service.DataDir() + QStringLiteral("/app"));
    // The signed setup is moved into the service's data folder, where setupUrl_ below fetches it.
    QFile::rename(setup, service.DataDir() + QStringLiteral("/app/VRELHolvikSetup.exe"));
    service.Script(Role::Web, "GET", QStringLiteral("/app/VersionInfo\\.dat"),
                   LocalService::ScriptedAnswer(LocalService::Response::Text(
                       "{\"updateinfo\":{\"productversion\":\"3.10.0.0\",\"setupname\":\"VRELHolvikSetup.run\"}}")));
    edition->versionInfoUrl_ = service.BaseUrl(Role::Web) + QStringLiteral("/app/VersionInfo.dat");
    edition->setupUrl_ = service.BaseUrl(Role::Web) + QStringLiteral("/app/VRELHolvikSetup.exe");
    edition->extraCaFile_ = service.CaCertificatePath();
    // Any message box offering Yes is answered Yes, and every other box Ok, so no box waits for a
    // click.
    MsgBox::SetHookForTest([](const msgbox_call& call) {
        return call.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    KOVUpdater::SetTimingsForTest(0, -1, -1);

    KOVUpdater* updater = nullptr;
    StallMeter meter(&updater);
    QElapsedTimer phases;
    qint64 downloadStart = 0, checkStart = 0, end = 0;
    updater = new KOVUpdater(nullptr);
    QTimer states;
    // This is polled every 1 ms. The zero checks keep only the first moment each of states 3 and 4
    // is seen.
    QObject::connect(&states, &QTimer::timeout, [&] {
        if (updater && updater->GetState() == 3 && !downloadStart)
            downloadStart = phases.elapsed();
        if (updater && updater->GetState() == 4 && !checkStart)
            checkStart = phases.elapsed();
    });
    states.start(1);
    QEventLoop loop;
    // The dialog closing ends the event loop, so end covers everything up to the close.
    QObject::connect(updater, &QDialog::finished, &loop, &QEventLoop::quit);
    phases.start();
    updater->show();
    loop.exec();
    end = phases.elapsed();
    const int result = updater->result();
    delete updater;
    // The pointer is cleared right after the delete, so the meter's later ticks fall back to state
    // 0 instead of reading a destroyed updater.
    updater = nullptr;
    out << "update result " << result << " (1: the setup was started); download " << (checkStart - downloadStart)
        << " ms, check " << (end - checkStart) << " ms\n";
    // The meter stores nanoseconds, so dividing by 1e6 gives milliseconds.
    out << "longest GUI-thread stall: while downloading " << meter.Longest(3) / 1e6 << " ms, while checking "
        << meter.Longest(4) / 1e6 << " ms (target <= 50 ms)\n";
    MsgBox::SetHookForTest(nullptr);
    service.Stop();
    // The process succeeds only when the dialog's result is 1.
    return result == 1 ? 0 : 1;
}
