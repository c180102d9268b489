// What the attached-files manager's list makes the user feel. Budgets: a viewport of 5,000 rows
// paints in 4 ms in list and in icon mode (pictures come from memory, cropped once); merging pages
// up to 10,000 rows, and removing 1,000 of them in ten runs, stall the GUI thread at most 50 ms a
// call. Prints its figures; run it offscreen. "--rows N" sizes it down.

#include "api/FileRecords.h"
#include "app/DpiUtil.h"
#include "bench/support/MsPerCall.h"
#include "resources/HolvikResources.h"
#include "storage/AttachFileListHeaderView.h"
#include "storage/AttachFileListView.h"
#include "storage/AttachFileModel.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

namespace {

const double kViewportBudgetMs = 4.0;
const double kStallBudgetMs = 50.0;

file_info Row(int i)
{
    file_info file;
    file.id = QStringLiteral("f%1").arg(i);
    file.owner = 101;
    file.type = 1 + i % 3;
    file.name = QStringLiteral("quarterly report %1.%2").arg(i).arg(file.type == 1 ? QStringLiteral("pdf")
                                                                                     : QStringLiteral("png"));
    file.size = quint64(i) * 1031;
    file.created = 1765000000 + quint64(i) * 60;
    file.feedcount = i % 2;
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--rows"));
    const int rows = at >= 0 ? args.value(at + 1).toInt() : 10000;
    const int shown = std::min(rows, 5000);
    bool ok = true;

    AttachFileModel model;
    AttachFileListHeaderView header;
    AttachFileListView view;
    view.setModel(&model);
    header.setModel(&model);
    view.SetHeaderView(&header);
    header.resize(900, 40);
    header.setSectionResizeMode(QHeaderView::Fixed);
    header.resizeSection(1, 150);
    header.resizeSection(2, 200);
    header.resizeSection(3, 100);
    header.setSectionResizeMode(0, QHeaderView::Stretch);
    view.resize(900, 600);
    view.show();
    view.SetDisplayState(2);

    // Pages of 100 merged while the list is on screen, up to `rows`.
    double worstAdd = 0;
    for (int first = 0; first < rows; first += 100) {
        QVector<file_info> page;
        for (int i = first; i < std::min(first + 100, rows); ++i)
            page << Row(i);
        QElapsedTimer timer;
        timer.start();
        model.AddFiles(page);
        QApplication::processEvents();
        worstAdd = std::max(worstAdd, double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("AddFiles up to %d rows: worst page %.2f ms (budget %.0f)\n", rows, worstAdd, kStallBudgetMs);
    ok = ok && worstAdd <= kStallBudgetMs;

    header.UpdateSectionRects();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.scrollTo(model.index(shown / 2, 0));
    for (int mode : {0, 1}) {
        view.setViewMode(mode == 0 ? QListView::ListMode : QListView::IconMode);
        view.setGridSize(mode == 0 ? QSize(1, 60) : QSize(190, 190));
        view.doItemsLayout();
        QApplication::processEvents();
        const double ms = MsPerCall([&] { view.viewport()->render(&image); }, 5, 800);
        std::printf("%s mode viewport of %d rows: %.2f ms (budget %.0f)\n", mode == 0 ? "list" : "icon", rows, ms,
                    kViewportBudgetMs);
        ok = ok && ms <= kViewportBudgetMs;
    }

    // 1,000 rows leave in ten runs of 100.
    QVector<file_info> gone;
    for (int run = 0; run < 10; ++run) {
        for (int i = 0; i < std::min(100, rows / 20); ++i)
            gone << Row(run * (rows / 10) + i);
    }
    QElapsedTimer timer;
    timer.start();
    model.RemoveFiles(gone);
    QApplication::processEvents();
    const double removeMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("RemoveFiles of %d rows in 10 runs: %.2f ms (budget %.0f)\n", int(gone.size()), removeMs,
                kStallBudgetMs);
    ok = ok && removeMs <= kStallBudgetMs;
    return ok ? 0 : 1;
}
