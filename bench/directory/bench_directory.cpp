// The organisation-sync edition's whole-organisation load as the user feels it: the directory
// web service (the local service's directory role, over TLS) answers N rows; the worker fetches
// and parses them and the hooks store them, while a 1 ms timer on the GUI thread measures the
// longest time the GUI thread did not get to run.
//
// Usage: bench_directory [rows]      (default 50000)
// Target: no GUI-thread stall over 50 ms.

#include "app/EditionConfig.h"
#include "customer/CustomData_Pirotalk.h"
#include "customer/PiroTalkConfig.h"
#include "localservice/LocalService.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

namespace {

// The hooks, telling when an answer has been stored.
class Hooks : public CustomData_Pirotalk
{
public:
    bool stored = false;

protected:
    void RefreshViews() override { stored = true; }
    void RefreshUserProfiles() override {}
};

QJsonArray Rows(int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(QJsonObject{{QStringLiteral("table"), i % 2 ? QStringLiteral("Table1") : QStringLiteral("Table")},
                                {QStringLiteral("ID"), QStringLiteral("member.%1").arg(i)},
                                {QString::fromUtf8("내선"), QString::number(10000 + i)},
                                {QString::fromUtf8("핸드폰"), QStringLiteral("010-%1").arg(i)},
                                {QString::fromUtf8("부재"), i % 7 ? QString() : QStringLiteral("Leave")},
                                {QString::fromUtf8("인수인계자"), i % 7 ? QString() : QStringLiteral("Lee")},
                                {QString::fromUtf8("근무형태"), QStringLiteral("Office")},
                                {QString::fromUtf8("거래처직원여부"), i % 5 ? QStringLiteral("N") : QStringLiteral("Y")}});
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;

    LocalService service;
    if (!service.Start({})) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    service.State().SetArray(QStringLiteral("directory"), Rows(count));
    auto* edition = new EditionConfig;
    edition->extraCaFile_ = service.CaCertificatePath();
    EditionConfig::InstallForTest(edition);
    PiroTalkConfig config;
    config.organizationHost = service.Host(LocalService::Role::Directory);
    config.telephonyHost = QStringLiteral("127.0.0.1");
    config.telephonyPort = 1;  // nothing listens: the link's failure is not measured
    PiroTalkConfig::InstallForTest(config);

    Hooks hooks;
    hooks.Start();
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    qint64 worstAt = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (now - last > worst) {
            worst = now - last;
            worstAt = now;
        }
        last = now;
    });
    clock.start();
    tick.start(1);
    // The machine's own share: the longest gap while the GUI thread has nothing to do.
    while (clock.elapsed() < 2000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 idleWorst = worst;
    worst = 0;
    clock.restart();
    last = 0;
    hooks.RequestAllUserInfo();
    while (!hooks.stored && clock.elapsed() < 300000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 total = clock.elapsed();
    // One more turn, so that a stall in the last step is measured too.
    app.processEvents();
    worst = std::max(worst, clock.elapsed() - last);
    tick.stop();
    hooks.Stop();
    service.Stop();
    std::printf("directory rows %d: loaded and stored in %lld ms, longest GUI-thread stall %lld ms, ended at %lld ms "
                "(target <= 50; idle for 2 s before: %lld ms)\n",
                count, static_cast<long long>(total), static_cast<long long>(worst), static_cast<long long>(worstAt), static_cast<long long>(idleWorst));
    return hooks.stored ? 0 : 1;
}
