// The reply area of the detail view: a reply list of N replies handed over at once (SetReplies)
// and painted the first time, its memory for N and 2N replies; one AddReply while 500 rows are
// shown; and the upload of one big attachment through the reply input against the local service
// in process, in rounds, each beside the raw client's upload of the same file to the same service
// (bench/support/RawHttpClient.h: connect to answer, nothing else). Two figures per round: the
// upload itself (from the storage query's answer, which issues it, to the upload's answer) and
// the whole road (storage query, upload, the reply's post); medians over the rounds; with the
// longest stall of the GUI thread and the resident growth during the uploads. The service's
// storage and the file are in the temporary folder (TMPDIR: tmpfs keeps the disk out).
//
// Usage: bench_replies [replies] [--upload-mb M] [--repeat N] [--upload-rounds R]   (M 0: no upload)
// Targets: SetReplies and first paint of 2,000 replies <= 100 ms, memory flat in the reply count;
// AddReply at 500 shown rows <= 16 ms; the upload >= 70 % of the raw client, flat memory, no
// stall over 50 ms.

#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyItem.h"
#include "feed/detail/DetailReplyList.h"
#include "localservice/LocalService.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "support/AnswerClockApplication.h"
#include "support/BenchFeedHost.h"
#include "support/LoopbackChild.h"
#include "support/ProcessStatus.h"
#include "support/RawHttpClient.h"
#include "support/SpinUntil.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const quint64 kTeam = 1;
const quint64 kMe = 101;

QVector<reply_info> Replies(int count)
{
    QVector<reply_info> replies;
    quint64 top = 0;
    for (int i = 1; i <= count; ++i) {
        reply_info reply;
        reply.reply = quint64(i);
        // Threads of one top-level reply and four answers.
        top = (i % 5 == 1) ? reply.reply : top;
        reply.parent = top;
        reply.user = kMe;
        reply.content = QStringLiteral("Reply %1 with a few words, @{101,Me} and a reference #{42} to a post.").arg(i);
        reply.len = reply.content.size();
        reply.created = 1765600000 + quint64(i);
        replies << reply;
    }
    return replies;
}

// The list as the detail view holds it: in a scroll area of a window's size, which scrolls it.
void SetUpList(QScrollArea& area, DetailReplyList& list, FeedHost* host)
{
    area.setWidgetResizable(true);
    area.resize(620, 800);
    auto* contents = new QWidget;
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(&list);
    layout->addStretch();
    area.setWidget(contents);
    list.setFrameShape(QFrame::NoFrame);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.SetHost(host);
    list.SetPostContext(kTeam, 701, QStringLiteral("Announcements"), 826);
    list.setFixedHeight(0);
    area.show();
}

// Milliseconds of SetReplies plus the first paint, and the resident growth in kB.
QPair<double, long> LoadList(int count, FeedHost* host)
{
    const long before = StatusKb("VmRSS:");
    QScrollArea area;
    auto* list = new DetailReplyList;
    SetUpList(area, *list, host);
    const QVector<reply_info> replies = Replies(count);
    QElapsedTimer timer;
    timer.start();
    list->SetReplies(replies);
    area.repaint();
    QApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const long grown = StatusKb("VmRSS:") - before;
    return {ms, grown};
}

double AddOneAtShownRows(int shown, FeedHost* host)
{
    QScrollArea area;
    auto* list = new DetailReplyList;
    SetUpList(area, *list, host);
    list->SetReplies(Replies(shown + 100));
    while (list->count() - list->FirstVisibleRow() < shown && list->HasHiddenRows())
        list->ShowMoreReplies();
    QApplication::processEvents();
    reply_info reply = Replies(1).first();
    reply.reply = 100000;
    reply.parent = reply.reply;
    QElapsedTimer timer;
    timer.start();
    list->AddReply(reply);
    const double added = double(timer.nsecsElapsed()) / 1e6;
    area.repaint();
    const double painted = double(timer.nsecsElapsed()) / 1e6;
    std::printf("  AddReply %.2f ms, with the paint %.2f ms\n", added, painted);
    return painted;
}

// Longest gap between the ticks of a 5 ms timer while `wait` spins.
struct StallWatch
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer timer;
    StallWatch()
    {
        clock.start();
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
        timer.start();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    AnswerClockApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    EditionConfig::InstallForTest(new EditionConfig);
    const int count = argc > 1 && argv[1][0] != '-' ? std::max(10, std::atoi(argv[1])) : 2000;
    int uploadMb = 100;
    int repeat = 5;
    int uploadRounds = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--upload-rounds") == 0)
            uploadRounds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--upload-mb") == 0)
            uploadMb = std::max(0, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    team_info team;
    team.index = kTeam;
    team.name = QStringLiteral("Vrel Works");
    team.state = 1;
    TeamPool::InsertTeam(team);
    BenchFeedHost host(kMe);

    // Warm up the fonts, pictures and style once.
    LoadList(20, &host);
    double worstLoad = 0;
    double sumLoad = 0;
    long grownN = 0;
    long grown2N = 0;
    for (int r = 0; r < repeat; ++r) {
        const QPair<double, long> one = LoadList(count, &host);
        worstLoad = std::max(worstLoad, one.first);
        sumLoad += one.first;
        grownN = std::max(grownN, one.second);
    }
    grown2N = LoadList(count * 2, &host).second;
    std::printf("SetReplies + first paint, %d replies: mean %.1f ms, worst %.1f ms\n", count, sumLoad / repeat,
                worstLoad);
    std::printf("resident growth: %ld kB for %d replies, %ld kB for %d replies\n", grownN, count, grown2N, count * 2);

    double worstAdd = 0;
    double sumAdd = 0;
    for (int r = 0; r < repeat; ++r) {
        const double ms = AddOneAtShownRows(500, &host);
        worstAdd = std::max(worstAdd, ms);
        sumAdd += ms;
    }
    std::printf("AddReply at 500 shown rows: mean %.2f ms, worst %.2f ms\n", sumAdd / repeat, worstAdd);
    if (uploadMb == 0)
        return 0;

    LocalService service;
    if (!service.Start({})) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    UseBenchService(service, kMe);
    CreateUserConfig(QStringLiteral("bench-replies@vrel.example"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray chunk(1 << 20, 'r');
        for (int i = 0; i < uploadMb; ++i)
            file.write(chunk);
    }
    RawHttpClient::Target rawTarget;
    rawTarget.port = service.Port(LocalService::Role::File);
    rawTarget.tls = !service.CaCertificatePath().isEmpty();
    rawTarget.caFile = service.CaCertificatePath();
    rawTarget.authorization = (Holvikapi::GetTokenType() + QLatin1Char(' ') + Holvikapi::GetAccessToken()).toUtf8();
    const qint64 uploadBytes = qint64(uploadMb) * 1048576;
    const double rawTcpMiBps = LoopbackChild::RawLoopbackMiBps(uploadBytes);
    // The waits below sleep until the next event; this tick bounds each sleep (the overload with a
    // time never sleeps: it took a core from the transfer it measures).
    QTimer tick;
    tick.start(5);

    DetailReplyInput input;
    input.SetHost(&host);
    input.SetLayoutMode(2);
    input.SetTeam(kTeam);
    input.SetFeed(826);
    input.show();
    bool added = false;
    QObject::connect(&input, &DetailReplyInput::sig_AddedReply, [&added] { added = true; });
    const long rssBefore = StatusKb("VmRSS:");
    long rssPeak = rssBefore;
    qint64 worstStall = 0;
    QVector<double> rawRates;
    QVector<double> uploadRates;
    QVector<double> roadRates;
    app.clock.start();
    // One small attachment first, untimed: the process's first HTTPS transfer makes the TLS context
    // for the service's authorities (see bench_chatupload).
    const QString warmUp = dir.filePath(QStringLiteral("warm-up.bin"));
    if (!LoopbackChild::MakeSparse(warmUp, 1024 * 1024))
        return 1;
    input.AddLocalFiles({warmUp});
    input.OnRegistButtonClicked();
    WaitUntil([&] { return added && !input.IsSubmitting(); }, 60000);
    for (int round = 1; round <= uploadRounds && (round == 1 || added); ++round) {
        // The same multipart upload by a minimal client on plain sockets (OpenSSL directly) to the
        // reply input's route, right before the input's; each after a rest (the service may still
        // be storing the round before).
        WaitUntil([] { return false; }, 300);
        rawRates << RawHttpClient::UploadMiBps(rawTarget, "/v3/files/premium/" + QByteArray::number(kTeam) + "?stash=1",
                                               path, uploadBytes);
        WaitUntil([] { return false; }, 300);
        input.AddLocalFiles({path});
        added = false;
        app.ResetAnswers();
        StallWatch watch;
        const qint64 startNs = app.clock.nsecsElapsed();
        watch.last = watch.clock.elapsed();
        input.OnRegistButtonClicked();
        while (!added && input.IsSubmitting()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            rssPeak = std::max(rssPeak, StatusKb("VmRSS:"));
        }
        const qint64 roadNs = app.clock.nsecsElapsed() - startNs;
        while (input.IsSubmitting())  // the input clears itself after the reply was added
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worstStall = std::max(worstStall, watch.worst);
        if (!added || app.UploadNs() < 0) {
            std::fprintf(stderr, "round %d: the reply was not added or its upload not seen\n", round);
            break;
        }
        uploadRates << LoopbackChild::MiBps(uploadBytes, app.UploadNs());
        roadRates << LoopbackChild::MiBps(uploadBytes, roadNs);
        std::printf("round %d: raw client %.0f MiB/s; the upload %.0f MiB/s (%.0f %% of it), the whole road %.0f MiB/s "
                    "(storage answer at %.0f ms, the upload's at %.0f ms, the reply added at %.0f ms)\n",
                    round, rawRates.last(), uploadRates.last(),
                    rawRates.last() > 0 ? 100.0 * uploadRates.last() / rawRates.last() : 0.0, roadRates.last(),
                    (app.storageAnsweredNs - startNs) / 1e6, (app.uploadAnsweredNs - startNs) / 1e6, roadNs / 1e6);
    }
    const double rawClientMiBps = LoopbackChild::Median(rawRates);
    const double inputMiBps = LoopbackChild::Median(uploadRates);
    std::printf("raw client upload to the same service: %.0f MiB/s (median of %d); raw loopback TCP: %.0f MiB/s\n",
                rawClientMiBps, int(rawRates.size()), rawTcpMiBps);
    std::printf("attachment upload (the upload alone, median of %d): %.0f MiB/s %s\n", int(uploadRates.size()),
                inputMiBps, LoopbackChild::Shares(inputMiBps, rawClientMiBps, rawTcpMiBps, 0).constData());
    std::printf("reply with a %d MiB attachment, whole road (storage, upload, post; median of %d): %.0f MiB/s = %.0f %% "
                "of the raw client%s\n",
                uploadMb, int(roadRates.size()), LoopbackChild::Median(roadRates),
                rawClientMiBps > 0 ? 100.0 * LoopbackChild::Median(roadRates) / rawClientMiBps : 0.0, added ? "" : " FAILED");
    std::printf("resident growth during the uploads: %ld kB; longest GUI stall: %lld ms\n", rssPeak - rssBefore,
                static_cast<long long>(worstStall));
    service.Stop();
    return added ? 0 : 1;
}
