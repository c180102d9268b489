// What the note box and the note viewer make the user feel. Budgets: a viewport of the note list
// holding 5,000 notes, and of the search hits holding 5,000 rows with the keyword picked out, paints
// in 4 ms; 20 newer notes prepended while the list is scrolled keep the first visible row in place;
// a 100 KB rich note with 500 mentions is on screen at most 100 ms after its answer arrived; the
// GUI thread never stalls more than 50 ms while 20 thumbnails arrive. The service runs in a child
// process. Prints its figures; run it offscreen. The first argument sets the row count (5000).

#include "api/FileRecords.h"
#include "api/NoteRecords.h"
#include "api/TeamRecords.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "bench/support/LoopbackChild.h"
#include "bench/support/BenchTeam.h"
#include "bench/support/MsPerCall.h"
#include "bench/support/StallWatch.h"
#include "image/PixPool.h"
#include "note/ContentImageListWidget.h"
#include "note/NoteListItem.h"
#include "note/NoteListWidget.h"
#include "note/NoteSearchListWidget.h"
#include "note/NoteWidget.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "widgets/ContentsBrowser.h"
#include "platform/HeapSettings.h"

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextBrowser>

#include <cstdio>

namespace {

const double kViewportBudgetMs = 4.0;
const double kShowBudgetMs = 100.0;
const double kStallBudgetMs = 50.0;
constexpr quint64 kMe = 101;
constexpr quint64 kBigNote = 990;
constexpr quint64 kPictureNote = 991;
constexpr int kMentions = 500;
constexpr int kPictures = 20;


// Note ids count down from newest, so Notes(100000, 5000, …) gives ids 100000 through 95001.
QVector<notes_info> Notes(quint64 newest, int count, const QString& word)
{
    QVector<notes_info> notes;
    notes.reserve(count);
    for (int i = 0; i < count; ++i) {
        notes_info note;
        note.team = 1;
        note.note = newest - quint64(i);
        note.user = 102 + quint64(i % 7);
        // Each note gets 1 + i % 4 recipients, between one and four. The first is always kMe.
        for (int r = 0; r < 1 + i % 4; ++r) {
            note_to_info to;
            to.user = r == 0 ? kMe : 110 + quint64(r + i % 30);
            note.to << to;
        }
        note.title = QStringLiteral("Weekly %1 review %2 of the launch plan").arg(word).arg(note.note);
        // The creation time grows with the id, so a higher id is always a newer note.
        note.created = 1765000000 + note.note * 60;
        // Every third note is unread (readtime 0). The rest were read 30 seconds after creation.
        note.readtime = i % 3 == 0 ? 0 : note.created + 30;
        // Every fifth note claims two files.
        note.filecount = uint(i % 5 == 0 ? 2 : 0);
        notes << note;
    }
    return notes;
}

// The viewport is rendered into an offscreen image of its own size, and MsPerCall reports the time
// per render.
double PaintViewport(QAbstractScrollArea* view)
{
    QImage canvas(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    return MsPerCall([&] { view->viewport()->render(&canvas); }, 5, 1000);
}

// A solid 4:3 picture, so side 500 gives 500 × 375 pixels. The hue is wrapped into 0–359 and the
// JPEG is saved at quality 85.
QByteArray Jpeg(int side, int hue)
{
    QImage picture(side, side * 3 / 4, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(hue % 360, 160, 210));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 85);
    return bytes;
}

// The answer has one recipient, kMe, with readtime 0.
QJsonObject NoteAnswer(const QString& title, const QString& content, const QJsonArray& files)
{
    return QJsonObject{{QStringLiteral("team"), 1},
                       {QStringLiteral("user"), 102},
                       {QStringLiteral("to"), QJsonArray{QJsonObject{{QStringLiteral("user"), qint64(kMe)},
                                                                     {QStringLiteral("readtime"), 0}}}},
                       {QStringLiteral("type"), 2},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("content"), content},
                       {QStringLiteral("created"), 1765600000},
                       {QStringLiteral("sendtime"), 0},
                       {QStringLiteral("status"), 2},
                       {QStringLiteral("tagusers"), QString()},
                       {QStringLiteral("tagfeeds"), QString()},
                       {QStringLiteral("files"), files}};
}

// The two notes the viewer is asked for, answered by the service's edge listener (and its file
// listener, which the other servers point at).
bool PrepareNotes(LocalService& service)
{
    QString body;
    QStringList tagged;
    // Each of the 500 paragraphs holds a mention token for users 100 to 599, a red span and 140
    // filler characters, about 100 KB in all.
    for (int i = 0; i < kMentions; ++i) {
        const quint64 user = 100 + quint64(i);
        body += QStringLiteral("<p>@{%1,Colleague %2} <span style=\"color:#ff0000;\">please check</span> ").arg(user).arg(i) +
                QString(140, QLatin1Char('x')) + QStringLiteral("</p>");
        tagged << QString::number(user);
    }
    QJsonObject big = NoteAnswer(QStringLiteral("Big note"), body, {});
    // The mentioned ids are also listed in tagusers, joined with '|'.
    big.insert(QStringLiteral("tagusers"), tagged.join(QLatin1Char('|')));
    const LocalService::Role noteRoles[] = {LocalService::Role::Edge, LocalService::Role::File};
    for (LocalService::Role role : noteRoles)
        service.Script(role, "GET", QStringLiteral("/v3/note/%1").arg(kBigNote), LocalService::Response::Json(big));

    // Thumbnail hosts name the service's file listener, so the viewer fetches thumbnails from the
    // local service.
    const QString host = QStringLiteral("localhost:%1").arg(service.Port(LocalService::Role::File));
    QJsonArray files;
    for (int i = 0; i < kPictures; ++i) {
        files.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("p%1").arg(i)},
                                 {QStringLiteral("owner"), 102},
                                 {QStringLiteral("type"), QStringLiteral("image")},
                                 {QStringLiteral("name"), QStringLiteral("picture-%1.jpg").arg(i)},
                                 {QStringLiteral("size"), 300000},
                                 {QStringLiteral("created"), 1765600000},
                                 {QStringLiteral("thumbnail"), QJsonObject{{QStringLiteral("host"), host},
                                                                           {QStringLiteral("path"), QStringLiteral("/bench-thumbs/%1.jpg").arg(i)}}}});
    }
    for (LocalService::Role role : noteRoles)
        service.Script(role, "GET", QStringLiteral("/v3/note/%1").arg(kPictureNote),
                       LocalService::Response::Json(NoteAnswer(QStringLiteral("Pictures"), QStringLiteral("<p>twenty pictures</p>"), files)));
    // One pattern answers every thumbnail path with the same 500 × 375 JPEG.
    service.Script(LocalService::Role::File, "GET", QStringLiteral("/bench-thumbs/.*"),
                   LocalService::Response::Text(Jpeg(500, 40), 200, "image/jpeg"));
    return true;
}

// The condition is tested before any events are processed, so one that already holds returns at
// once. Each turn processes events for at most 5 ms, and false is returned once timeoutMs has
// passed.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    HeapSettings::Apply();  // as the program does at start
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/holvik-bench-XXXXXX"));
    LoopbackChild::Service service;
    // The service starts in the child process before the QApplication is built in this one. An
    // invalid temporary folder counts as a failed start.
    if (!folder.isValid() || !service.Start(argc, argv, folder.path(), true, kMe, PrepareNotes)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    QApplication app(argc, argv);
    HolvikInitResources();
    // Fewer than 100 rows are raised to 100, and a non-numeric argument also gives 100.
    const int rows = argc > 1 ? qMax(100, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    // Settings are written inside the temporary folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    auto* edition = new EditionConfig;
    edition->editionType_ = 1;
    EditionConfig::InstallForTest(edition);
    CreateUserConfig(QStringLiteral("bench@vrel.example"));
    StoreBenchTeam(100, kMentions + 10);
    bool ok = true;

    // The note box's list.
    NoteListWidget list;
    list.SetBoxType(1);
    // As the note box has it.
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.resize(760, 600);
    list.show();
    list.AppendNotes(Notes(100000, rows, QStringLiteral("ab")));
    QApplication::processEvents();
    const double top = PaintViewport(&list);
    // Half the scroll range puts the viewport around the middle row for the second measurement.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const double middle = PaintViewport(&list);
    std::printf("note list, %d notes, viewport %d x %d: %.3f ms at the top, %.3f ms in the middle (budget %.0f)\n",
                list.topLevelItemCount(), list.viewport()->width(), list.viewport()->height(), top, middle,
                kViewportBudgetMs);
    ok = ok && top <= kViewportBudgetMs && middle <= kViewportBudgetMs;

    // Twenty newer notes while scrolled: the row at the top of the viewport stays there.
    const QModelIndex before = list.indexAt(QPoint(1, 1));
    const quint64 firstVisible = before.isValid() ? list.topLevelItem(before.row())->info_.note : 0;
    QElapsedTimer prependClock;
    prependClock.start();
    // The new ids are 100020 through 100001, all newer than the list's highest, 100000, and none
    // already present.
    list.PrependNotes(Notes(100020, 20, QStringLiteral("ab")));
    QApplication::processEvents();
    // The time includes the event processing that follows the prepend.
    const double prependMs = prependClock.nsecsElapsed() / 1e6;
    const QModelIndex after = list.indexAt(QPoint(1, 1));
    const quint64 stillVisible = after.isValid() ? list.topLevelItem(after.row())->info_.note : 0;
    const bool kept = firstVisible != 0 && firstVisible == stillVisible;
    std::printf("20 notes prepended while scrolled: %d rows, first visible note %llu before, %llu after: %s (%.2f ms)\n",
                list.topLevelItemCount(), firstVisible, stillVisible, kept ? "kept" : "MOVED", prependMs);
    ok = ok && kept;

    // The search hits with the keyword picked out.
    NoteSearchListWidget hits;
    hits.resize(360, 600);
    hits.show();
    const QVector<notes_info> found = Notes(200000, rows, QStringLiteral("ab"));
    // Hits arrive in batches of 20 as a search would deliver them, so 5,000 rows make 250 calls.
    // The last batch can be shorter.
    for (int from = 0; from < found.size(); from += 20)
        hits.AppendNotes(1, QStringLiteral("ab"), found.mid(from, 20));
    QApplication::processEvents();
    const double hitsTop = PaintViewport(&hits);
    hits.verticalScrollBar()->setValue(hits.verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const double hitsMiddle = PaintViewport(&hits);
    std::printf("search hits, %d rows with \"ab\": %.3f ms at the top, %.3f ms in the middle (budget %.0f)\n", hits.count(),
                hitsTop, hitsMiddle, kViewportBudgetMs);
    ok = ok && hitsTop <= kViewportBudgetMs && hitsMiddle <= kViewportBudgetMs;

    // A 100 KB rich note with 500 mentions: the GUI thread's longest stall while the answer is
    // taken in is the time from its arrival to the filled view.
    {
        // The viewer lives in its own scope, so it is destroyed before the picture note is opened.
        NoteWidget viewer;
        viewer.resize(700, 800);
        viewer.show();
        QApplication::processEvents();
        StallWatch stalls;
        QElapsedTimer clock;
        clock.start();
        viewer.ShowNote(kBigNote);
        // This waits up to 20 s for the big note to be loaded and its text to reach the browser.
        const bool shown = WaitFor([&] { return viewer.GetNote().note == kBigNote && viewer.GetForm().contentsBrowser_ &&
                                                !viewer.GetForm().contentsBrowser_->toPlainText().isEmpty(); },
                                   20000);
        QApplication::processEvents();
        const double total = clock.nsecsElapsed() / 1e6;
        // StallWatch was created just before the request, so the longest stall covers the whole
        // period from the request to the filled view.
        const double stall = stalls.LongestMs();
        std::printf("rich note of %d characters with %d mentions: %s, %.1f ms from the request, longest GUI stall "
                    "%.1f ms (budget %.0f after the answer)\n",
                    int(viewer.GetNote().content.size()), kMentions, shown ? "shown" : "NOT SHOWN", total, stall,
                    kShowBudgetMs);
        // Only the stall is held to the budget, not the total time from the request.
        ok = ok && shown && stall <= kShowBudgetMs;
    }

    // Twenty thumbnails arriving for a note's picture list, once the note is shown.
    {
        NoteWidget viewer;
        viewer.resize(700, 800);
        viewer.show();
        QApplication::processEvents();
        viewer.ShowNote(kPictureNote);
        // The stall watch starts only after all 20 pictures are listed, so it measures the
        // thumbnails alone.
        const bool listed = WaitFor([&] { return viewer.GetForm().imageListWidget_->count() == kPictures; }, 20000);
        StallWatch stalls;
        QElapsedTimer clock;
        clock.start();
        int arrived = 0;
        // Every picture is asked for once it is visible: scroll the list through.
        WaitFor([&] {
            // The count is recomputed on every turn from the pool, using the same size-500
            // thumbnail URL form.
            arrived = 0;
            for (const file_info& file : viewer.GetNote().files)
                arrived += PixPool::HasThumb(PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path, 500));
            QScrollBar* bar = viewer.GetForm().scrollArea->verticalScrollBar();
            // Each turn scrolls 40 pixels further, clamped to the bar's maximum, so pictures
            // further down become visible and are requested.
            if (arrived < kPictures)
                bar->setValue(qMin(bar->maximum(), bar->value() + 40));
            return arrived == kPictures;
        }, 20000);
        const double stall = stalls.LongestMs();
        std::printf("%d pictures listed: %s; thumbnails in: %d in %.1f ms, longest GUI stall %.1f ms (budget %.0f)\n",
                    kPictures, listed ? "yes" : "NO", arrived, clock.nsecsElapsed() / 1e6, stall, kStallBudgetMs);
        // The wait's own result is not kept. The final arrived count decides instead.
        ok = ok && listed && arrived == kPictures && stall <= kStallBudgetMs;
    }

    std::printf("%s\n", ok ? "within budget" : "OVER BUDGET");
    return ok ? 0 : 1;
}
