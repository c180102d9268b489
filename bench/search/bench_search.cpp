// What the search windows make the user feel. Budgets: a viewport of the message hits holding
// 5,000 rows with the keyword picked out paints in 4 ms; in a read view holding 2,000 rows, a page of
// 15 older messages arrives with no GUI-thread stall over 50 ms and the row that was on top stays
// on top. The service runs in this process on loopback. Prints its figures; run it offscreen.
// The first argument sets the hit count (5000), the second the read view's rows (2000).

#include "app/EditionConfig.h"
#include "bench/support/MsPerCall.h"
#include "bench/support/SpinUntil.h"
#include "bench/support/StallWatch.h"
#include "chat/MsgListView.h"
#include "localservice/LocalService.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "rooms/MsgListModel.h"
#include "search/MsgReadView.h"
#include "search/SearchRetMsgList.h"
#include "search/SearchRetMsgListItem.h"
#include "tests/support/ServiceHosts.h"
#include "widgets/MsgButton.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <cstdio>

namespace {

// The per-viewport paint budget, checked against the steady figure rather than the first paint.
const double kViewportBudgetMs = 4.0;
// The limit on any single gap of the GUI thread while the older page arrives.
const double kStallBudgetMs = 50.0;

// Ids are spaced ten minutes apart, so a larger id is always a later message; `len` is a fixed 50
// whatever the content's length.
QJsonObject Message(quint64 id)
{
    return QJsonObject{{QStringLiteral("msg"), qint64(id)},
                       {QStringLiteral("user"), 102},
                       {QStringLiteral("type"), 1},
                       {QStringLiteral("content"), QStringLiteral("Field note %1 about the kestrel nest by the ridge").arg(id)},
                       {QStringLiteral("len"), 50},
                       {QStringLiteral("created"), 1772366400 + qint64(id) * 600}};
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HolvikInitResources();
    // Text that is not a number gives 0.
    const int hits = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int rows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 2000;
    auto* edition = new EditionConfig;
    EditionConfig::InstallForTest(edition);
    TeamPool::Clear();
    TeamPool::InitUnknownNames();
    bool ok = true;

    // ---- 5,000 message hits, one viewport painted in the middle of the list
    {
        SearchRetMsgList list;
        list.resize(320, 600);
        // Hit ids fall from 100000, each hit is one minute older than the one before, and the
        // users cycle through 102 to 110 (i % 9).
        for (int i = 0; i < hits; ++i) {
            msg_search_info hit;
            hit.team = 1;
            hit.room = 5;
            hit.msg = quint64(100000 - i);
            hit.user = 102 + quint64(i % 9);
            hit.content = QStringLiteral("Spotted the kestrel again near post %1, bring the long lens").arg(i);
            hit.created = 1772366400 - quint64(i) * 60;
            list.insertItem(i, new SearchRetMsgListItem(hit));
        }
        list.SetKeyword(QStringLiteral("kestrel"));
        list.show();
        QCoreApplication::processEvents();
        // Scrolling to the middle makes the measured viewport show rows from the middle of the
        // list rather than the first ones.
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
        // The canvas takes the viewport's size, so each render covers exactly one viewport.
        QImage canvas(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        // A single first render, which carries any one-time cost; only the second figure decides
        // `ok`.
        const double first = MsPerCall([&] { list.viewport()->render(&canvas); }, 0, 1);
        const double ms = MsPerCall([&] { list.viewport()->render(&canvas); }, 5, 1000);
        std::printf("%d message hits: one viewport of %dx%d painted in %.2f ms (first paint %.2f ms; budget %.0f)\n", hits,
                    canvas.width(), canvas.height(), ms, first, kViewportBudgetMs);
        ok = ok && ms <= kViewportBudgetMs;
    }

    // ---- a read view of 2,000 rows; 15 older messages prepended
    LocalService service;
    if (!StartService(service)) {
        std::printf("service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    SignIn(service, 101);
    const quint64 hit = 100000;
    // With the default 2,000 rows, the oldest id is 98000.
    const quint64 oldest = hit - quint64(rows);
    // The first answer brings every row before the hit at once; "See More" pages of 15 after it.
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/messages/77/([0-9]+)/([0-9]+)/([0-9]+)"),
                   [oldest, hit](const LocalService::Request& request, ServiceState&) {
                       // The three captures, in order, are the count, the direction and the base
                       // id from the path.
                       const int count = request.captures.value(0).toInt();
                       const int direction = request.captures.value(1).toInt();
                       const quint64 base = request.captures.value(2).toULongLong();
                       QJsonArray msgs;
                       if (direction == 1) {
                           // A count of 10 returns every id from base - 1 down to the oldest with
                           // no cap. Any other count stops at `count` messages, no lower than
                           // oldest - 1000; for example, base 98000 with count 15 gives ids 97999
                           // to 97985.
                           const quint64 floor = count == 10 ? oldest : oldest - 1000;
                           for (quint64 id = base - 1; id >= floor && (count == 10 || msgs.size() < count); --id)
                               msgs.append(Message(id));
                       } else {
                           // In the other direction it returns newer ids up to the hit, capped at
                           // `count`.
                           for (quint64 id = base + 1; id <= hit && msgs.size() < count; ++id)
                               msgs.append(Message(id));
                       }
                       return LocalService::Response::Json(QJsonObject{{QStringLiteral("msgs"), msgs}});
                   });
    room_info room;
    room.team = 1;
    // Room 77 matches the route scripted above.
    room.room = 77;
    room.users = {101, 102};
    MsgReadView view;
    view.resize(480, 600);
    view.SetSearchHit(room, hit);
    QElapsedTimer loading;
    loading.start();
    view.show();
    MsgListModel* model = view.GetListView()->GetModel();
    // Loading is done only when the hit's row exists and the past button has appeared, within 60
    // s.
    if (!SpinUntil([&] { return model->FindIndex(hit).isValid() && view.PastButton(); }, 60000)) {
        std::printf("read view: not loaded\n");
        return 1;
    }
    std::printf("read view of %d rows loaded in %lld ms\n", model->rowCount(), loading.elapsed());
    MsgListView* list = view.GetListView();
    // Scrolling to the top means rows prepended without anchoring would push the former first row
    // down, which the check below would catch.
    list->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    const quint64 topBefore = model->FirstMessageId(false);
    const int before = model->rowCount();
    StallWatch stalls;
    QElapsedTimer paging;
    paging.start();
    view.PastButton()->click();
    // Arrival means only that the row count grew, not that exactly 15 rows were added.
    const bool arrived = SpinUntil([&] { return model->rowCount() > before; }, 10000);
    const qint64 pageMs = paging.elapsed();
    // The 200 ms pause keeps the stall watch running through the layout and paint work that follow
    // the arrival.
    SpinUntil([] { return false; }, 200);
    const double stall = stalls.LongestMs();
    // A top of 0 means the former first message is still at the top edge of the viewport.
    const QRect top = list->visualRect(model->FindIndex(topBefore));
    std::printf("15 older messages before %d rows: %s in %lld ms, longest GUI stall %.1f ms (budget %.0f); the former "
                "first message at y=%d of the viewport (kept on top: %s)\n",
                before, arrived ? "shown" : "NOT SHOWN", pageMs, stall, kStallBudgetMs, top.top(),
                top.top() == 0 ? "yes" : "no");
    ok = ok && arrived && stall <= kStallBudgetMs && top.top() == 0;
    std::printf("%s\n", ok ? "all within budget" : "SOME FIGURES OVER BUDGET");
    // The exit status is 0 even when figures are over budget; only a failed service start or a
    // read view that never loads returns 1.
    return 0;
}
