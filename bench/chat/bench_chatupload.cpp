// The chat window sending files: one file of 100 MiB (the largest it takes) from SendFiles to its
// file message, in rounds, each beside the raw client's upload of the same file to the same
// service (bench/support/RawHttpClient.h: connect to answer, nothing else). Two figures per round:
// the upload itself (from the upload row, where the request is issued, to its answer on the GUI
// thread: the exchange the raw client makes) and the whole road (the storage query before it, the
// file message and the service's file row after it: fixed round trips the raw client does not
// make). Medians over the rounds; raw loopback and curl printed beside. The client's resident
// memory sampled every 100 ms while it goes; the longest GUI-thread stall from the upload row on
// (the progress repaints the upload row). Then a picture of 50 megapixels queued for upload: the
// longest GUI-thread stall until its upload row shows.
// Budgets: the upload >= 70 % of the raw client through the same service, resident memory flat
// (growth <= 32 MB), stalls <= 50 ms.
// The service runs in a child process (sample data, Mina in room 504) with its storage in the
// temporary folder (TMPDIR: tmpfs keeps the disk's writeback out of the figures). BENCH_MIB sets
// the size (100), BENCH_ROUNDS the rounds (3), BENCH_PLAIN uses plain HTTP. Offscreen.
// What runs on the GUI thread while the 100 MiB go: every event delivered is timed (the
// application's notify), summed by receiver class and event type, and the paints of the message
// list's viewport are counted with the height they repaint beside the upload row's height.

#include "bench/support/AnswerClockApplication.h"
#include "bench/support/LoopbackChild.h"
#include "bench/support/ProcessStatus.h"
#include "bench/support/SpinUntil.h"
#include "bench/support/StallWatch.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "chat/ChattingDlg.h"
#include "chat/MsgListView.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "rooms/MsgListModel.h"
#include "tests/support/ChatWindowParts.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QHash>
#include <QtCore/QMetaEnum>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const qint64 kUploadBytes =
    qint64(qEnvironmentVariableIsSet("BENCH_MIB") ? qEnvironmentVariableIntValue("BENCH_MIB") : 100) * 1024 * 1024;
const quint64 kMina = 101;
const quint64 kRoom = 504;

class UploadBenchSession : public OrgSessionProvider
{
public:
    quint64 GetMyUserIndex() const override { return kMina; }
    QVector<quint64> GetMyTeamIndexes() const override { return {1}; }
    void ShowUserProfile(QWidget*, quint64, quint64, quint64) override {}
    void ShowNewNote(quint64, const QVector<quint64>&) override {}
    void ShowPersonalFeed(quint64, quint64) override {}
    void ShowTeamFeed(quint64) override {}
};

void StoreUploadTeam()
{
    team_info team;
    team.index = 1;
    team.name = QStringLiteral("Vrel Works");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> people;
    for (quint64 index = kMina; index <= kMina + 7; ++index) {
        user_info user;
        user.team = 1;
        user.index = index;
        user.name = QStringLiteral("Member %1").arg(index);
        user.status = QStringLiteral("approval");
        people.append(user);
    }
    TeamPool::SetTeamAll(1, team.name, 1, people, {});
}

// Times every event the GUI thread delivers while `timing` is set: the time per receiver class and
// event type, and the longest single deliveries.
class TimedApplication : public AnswerClockApplication
{
public:
    using AnswerClockApplication::AnswerClockApplication;

    struct Cost
    {
        qint64 totalNs = 0;
        qint64 longestNs = 0;
        int count = 0;
    };

    bool Deliver(QObject* receiver, QEvent* event) override
    {
        if (!timing || depth_ > 0)
            return QApplication::notify(receiver, event);
        ++depth_;
        QElapsedTimer spent;
        spent.start();
        const int type = event->type();
        const char* name = receiver->metaObject()->className();
        const bool result = QApplication::notify(receiver, event);
        const qint64 ns = spent.nsecsElapsed();
        --depth_;
        Cost& cost = costs[QStringLiteral("%1 %2").arg(QLatin1String(name), EventName(type))];
        cost.totalNs += ns;
        cost.longestNs = qMax(cost.longestNs, ns);
        ++cost.count;
        return result;
    }

    static QString EventName(int type)
    {
        const QMetaEnum names = QMetaEnum::fromType<QEvent::Type>();
        const char* key = names.valueToKey(type);
        return key ? QLatin1String(key) : QString::number(type);
    }

    void Print(int rows) const
    {
        QVector<QPair<QString, Cost>> sorted;
        for (auto it = costs.cbegin(); it != costs.cend(); ++it)
            sorted.append({it.key(), it.value()});
        std::sort(sorted.begin(), sorted.end(),
                  [](const QPair<QString, Cost>& a, const QPair<QString, Cost>& b) { return a.second.totalNs > b.second.totalNs; });
        std::printf("GUI thread while sending (first round), by receiver and event (total ms, count, longest ms):\n");
        for (int i = 0; i < sorted.size() && i < rows; ++i)
            std::printf("  %-60s %8.1f %7d %8.1f\n", qPrintable(sorted.at(i).first), sorted.at(i).second.totalNs / 1e6,
                        sorted.at(i).second.count, sorted.at(i).second.longestNs / 1e6);
    }

    bool timing = false;
    QHash<QString, Cost> costs;

private:
    int depth_ = 0;
};

// The paints of a view's viewport: how many and the tallest repainted area.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget* viewport) : viewportHeight(viewport->height()) { viewport->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (counting && event->type() == QEvent::Paint) {
            const QRect area = static_cast<QPaintEvent*>(event)->region().boundingRect();
            ++paints;
            whole += area.height() >= viewportHeight ? 1 : 0;
            tallest = qMax(tallest, area.height());
            widest = qMax(widest, area.width());
        }
        return false;
    }

    bool counting = false;
    int viewportHeight = 0;
    int paints = 0;
    int whole = 0;  // of the whole viewport
    int tallest = 0;
    int widest = 0;
};

template <class Condition>
bool Until(Condition condition, int timeoutMs)
{
    // Sleeps while no event is due: a busy loop here took a core from the transfer it measures.
    return WaitUntil(condition, timeoutMs);
}

// The kinds of the window's upload rows (-4, -5, -8) and file messages (2).
int RowsOfKind(const ChattingDlg& chat, int kind)
{
    int count = 0;
    const MsgListModel* model = ChatModelOf(chat);
    for (int row = 0; row < model->rowCount(); ++row) {
        const msg_info* msg = model->GetMessage(model->index(row));
        count += msg && msg->type == kind ? 1 : 0;
    }
    return count;
}

// The processor time of this process so far (all its threads; the service is another process).
double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/holvik-bench-XXXXXX"));
    const bool tls = !qEnvironmentVariableIsSet("BENCH_PLAIN");
    LoopbackChild::Service service;
    if (!folder.isValid() || !service.Start(argc, argv, folder.path(), tls, kMina)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    TimedApplication app(argc, argv);
    HolvikInitResources();
    UploadBenchSession session;
    OrgSession::GetInstance()->SetProvider(&session);
    StoreUploadTeam();

    const double raw = LoopbackChild::RawLoopbackMiBps(kUploadBytes);
    std::printf("size: %lld MiB, %s\n", kUploadBytes / 1048576, tls ? "HTTPS" : "plain HTTP");
    std::printf("raw loopback TCP: %.0f MiB/s\n", raw);
    const QString path = folder.filePath(QStringLiteral("report.bin"));
    if (!LoopbackChild::MakeSparse(path, kUploadBytes))
        return 1;
    const double curl = service.CurlUploadMiBps(QStringLiteral("/v3/files/1?stash=1"), path, kUploadBytes);
    std::printf("curl upload to the same service: %.0f MiB/s\n", curl);
    const int rounds = qMax(1, qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 3);

    ChattingDlg chat(1);
    room_info room;
    room.room = kRoom;
    room.team = 1;
    room.roomtype = 2;
    room.users = {kMina + 3, kMina + 5, kMina + 7};
    chat.SetRoom(nullptr, room);
    chat.resize(420, 700);
    chat.show();
    QApplication::setActiveWindow(&chat);
    if (!Until([&] { return ChatModelOf(chat)->rowCount() > 0; }, 20000)) {
        std::fprintf(stderr, "the room never loaded\n");
        return 1;
    }
    // One small file first, untimed: the process's first HTTPS transfer makes the TLS context for
    // the service's authorities (a few hundred ms at load with the local service's extra
    // authorities added to the system's; the shipped program's default list costs little), as the
    // raw client loads its own before it is timed.
    const QString warmUp = folder.filePath(QStringLiteral("warm-up.bin"));
    const int warmFilesBefore = RowsOfKind(chat, 2);
    if (!LoopbackChild::MakeSparse(warmUp, 1024 * 1024) || !chat.SendFiles({warmUp}) ||
        !Until([&] { return !chat.uploading_() && RowsOfKind(chat, 2) > warmFilesBefore; }, 60000)) {
        std::fprintf(stderr, "the warm-up file did not go\n");
        return 1;
    }
    Until([] { return false; }, 300);

    // The same loop with nothing to do: what the machine's load alone makes the GUI thread wait.
    double idleStallMs = 0;
    {
        StallWatch idle;
        Until([] { return false; }, 3000);
        idleStallMs = idle.LongestMs();
    }

    QElapsedTimer& clock = app.clock;
    clock.start();
    // Every stall over 50 ms with its moment and what the window showed then, for the reading.
    QElapsedTimer gap;
    QTimer gapWatch;
    gapWatch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&gapWatch, &QTimer::timeout, [&] {
        if (gap.isValid() && gap.elapsed() > 50)
            std::printf("  stall of %lld ms ending at %lld ms: %d upload row(s), %d file row(s), uploading %d\n",
                        gap.elapsed(), clock.elapsed(), RowsOfKind(chat, -4) + RowsOfKind(chat, -5), RowsOfKind(chat, 2),
                        int(chat.uploading_()));
        gap.start();
    });
    gapWatch.start(5);
    long peakRssKb = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peakRssKb = qMax(peakRssKb, StatusKb("VmRSS:")); });
    const long rssBefore = StatusKb("VmRSS:");
    PaintCount listPaints(ChatListOf(chat)->viewport());
    int uploadRowHeight = 0;
    sampler.start(100);
    QVector<double> rawRates;
    QVector<double> uploadRates;
    QVector<double> roadRates;
    QVector<double> uploadSeconds;
    QVector<double> roadSeconds;
    QVector<double> cpuMs;  // the client's processor time for the window's whole road
    double stallMs = 0;
    double reportStallMs = 0;
    for (int round = 1; round <= rounds; ++round) {
        // The same multipart upload by a minimal client on plain sockets, right before the window's;
        // each after a rest (the service may still be storing the round before).
        Until([] { return false; }, 300);
        sampler.stop();
        gapWatch.stop();
        rawRates << service.RawUpload(QStringLiteral("/v3/files/1?stash=1"), path, kUploadBytes);
        gap.invalidate();
        gapWatch.start(5);
        sampler.start(100);
        Until([] { return false; }, 300);
        const int filesBefore = RowsOfKind(chat, 2);
        app.ResetAnswers();
        const qint64 startNs = clock.nsecsElapsed();
        const double cpuBeforeMs = ProcessCpuMs();
        if (app.traceAnswers)
            std::printf("  round %d starts at %.1f ms\n", round, startNs / 1e6);
        double uploadsDoneMs = -1;  // the upload and its file message are through
        std::unique_ptr<StallWatch> fromRow;
        {
            StallWatch stalls;
            if (!chat.SendFiles({path})) {
                std::fprintf(stderr, "the file was not taken\n");
                return 1;
            }
            // The upload row is there once the storage check passed: progress reports follow.
            Until([&] { return RowsOfKind(chat, -4) > 0 || RowsOfKind(chat, 2) > filesBefore; }, 20000);
            const MsgListModel* model = ChatModelOf(chat);
            for (int row = 0; row < model->rowCount(); ++row) {
                const msg_info* msg = model->GetMessage(model->index(row));
                if (msg && msg->type == -4)
                    uploadRowHeight = ChatListOf(chat)->visualRect(model->index(row)).height();
            }
            fromRow.reset(new StallWatch);
            app.timing = round == 1;
            listPaints.counting = round == 1;
            if (!Until([&] {
                    if (!chat.uploading_() && uploadsDoneMs < 0)
                        uploadsDoneMs = (clock.nsecsElapsed() - startNs) / 1e6;
                    return !chat.uploading_() && RowsOfKind(chat, 2) > filesBefore;
                }, 600000)) {
                std::fprintf(stderr, "the upload did not end with its file message\n");
                return 1;
            }
            stallMs = qMax(stallMs, stalls.LongestMs());
            app.timing = false;
            listPaints.counting = false;
        }
        const qint64 roadNs = clock.nsecsElapsed() - startNs;
        cpuMs << ProcessCpuMs() - cpuBeforeMs;
        reportStallMs = qMax(reportStallMs, fromRow->LongestMs());
        const qint64 uploadNs = app.UploadNs();
        if (uploadNs < 0) {
            std::fprintf(stderr, "the upload's request or answer was not seen\n");
            return 1;
        }
        uploadRates << LoopbackChild::MiBps(kUploadBytes, uploadNs);
        roadRates << LoopbackChild::MiBps(kUploadBytes, roadNs);
        uploadSeconds << uploadNs / 1e9;
        roadSeconds << roadNs / 1e9;
        std::printf("round %d: raw client %.0f MiB/s; the upload %.0f MiB/s (%.0f %% of it), the whole road %.0f MiB/s; "
                    "timeline: storage answer (the upload issued) at %.0f ms, the upload's answer at %.0f ms, file message through at %.0f ms, the "
                    "service's file row at %.0f ms; client processor time %.0f ms\n",
                    round, rawRates.last(), uploadRates.last(),
                    rawRates.last() > 0 ? 100.0 * uploadRates.last() / rawRates.last() : 0.0, roadRates.last(),
                    (app.storageAnsweredNs - startNs) / 1e6, (app.uploadAnsweredNs - startNs) / 1e6, uploadsDoneMs, roadNs / 1e6, cpuMs.last());
    }
    sampler.stop();
    const long rssAfter = StatusKb("VmRSS:");
    const double rawClient = LoopbackChild::Median(rawRates);
    const double rate = LoopbackChild::Median(uploadRates);
    const double road = LoopbackChild::Median(roadRates);
    std::printf("raw client upload to the same service: %.0f MiB/s (median of %d; %.0f %% of raw loopback TCP)\n",
                rawClient, rounds, raw > 0 ? 100.0 * rawClient / raw : 0.0);
    std::printf("chat window upload (the upload alone, median of %d): %.2f s, %.0f MiB/s %s\n", rounds,
                LoopbackChild::Median(uploadSeconds), rate, LoopbackChild::Shares(rate, rawClient, raw, curl).constData());
    std::printf("chat window whole road (storage query, upload, file message, the service's row; median of %d): %.2f s, "
                "%.0f MiB/s = %.0f %% of the raw client; rows: %d upload, %d failed\n",
                rounds, LoopbackChild::Median(roadSeconds), road, rawClient > 0 ? 100.0 * road / rawClient : 0.0,
                RowsOfKind(chat, -4), RowsOfKind(chat, -8));
    std::printf("client processor time for the whole road (all threads, median of %d): %.0f ms\n", rounds,
                LoopbackChild::Median(cpuMs));
    std::printf("client resident: %ld KiB before, %ld KiB at most while sending, %ld KiB after (growth %ld KiB, "
                "budget <= 32 MB)\n",
                rssBefore, peakRssKb, rssAfter, qMax(peakRssKb, rssAfter) - rssBefore);
    std::printf("longest GUI-thread stall: %.1f ms from SendFiles on, %.1f ms from the upload row on (budget <= 50 ms); "
                "idle for 3 s before: %.1f ms\n",
                stallMs, reportStallMs, idleStallMs);
    std::printf("message list repaints while sending (first round): %d, of the whole viewport %d, tallest repainted "
                "area %d px, widest %d px (upload row %d px, viewport %d x %d)\n",
                listPaints.paints, listPaints.whole, listPaints.tallest, listPaints.widest, uploadRowHeight,
                ChatListOf(chat)->viewport()->width(), ChatListOf(chat)->viewport()->height());
    app.Print(12);

    // A picture of 50 megapixels queued: the GUI thread until its upload row shows.
    QImage big(8660, 5774, QImage::Format_RGB32);
    big.fill(QColor(40, 120, 200));
    const QString picture = folder.filePath(QStringLiteral("panorama.png"));
    if (!big.save(picture, "PNG"))
        return 1;
    big = QImage();
    const int picturesBefore = RowsOfKind(chat, 2);
    double pictureStallMs = 0;
    QElapsedTimer pictureClock;
    pictureClock.start();
    {
        StallWatch stalls;
        if (!chat.SendFiles({picture}))
            return 1;
        if (!Until([&] { return RowsOfKind(chat, -5) > 0 || RowsOfKind(chat, 2) > picturesBefore; }, 60000))
            return 1;
        pictureStallMs = stalls.LongestMs();
    }
    std::printf("50-megapixel picture queued: its upload row after %.0f ms, longest GUI-thread stall %.1f ms "
                "(budget <= 50 ms)\n",
                double(pictureClock.nsecsElapsed()) / 1e6, pictureStallMs);
    Until([&] { return !chat.uploading_(); }, 60000);
    const bool ok = rawClient > 0 && rate >= 0.7 * rawClient && reportStallMs <= 50 && pictureStallMs <= 50 &&
                    qMax(peakRssKb, rssAfter) - rssBefore <= 32 * 1024;
    return ok ? 0 : 2;
}
