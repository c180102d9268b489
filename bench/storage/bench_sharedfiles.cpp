// What the shared-files window makes the user feel. Budgets: a viewport of 5,000 rows paints in
// 4 ms in list and in icon mode; a first page is on screen 100 ms after its answer; scrolling
// through 2,000 pictures keeps the thumbnails held (and the memory) flat; selecting all of 5,000
// rows and a grouped save of 2,000 files stall the GUI thread at most 50 ms. Prints its figures;
// run it offscreen. "--rows N" sizes it down.

#include "api/FileRecords.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "bench/support/MsPerCall.h"
#include "image/PixPool.h"
#include "resources/HolvikResources.h"
#include "storage/StorageFileListView.h"
#include "storage/StorageFileModel.h"
#include "storage/StorageFileView.h"
#include "widgets/MsgBox.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

namespace {

const double kViewportBudgetMs = 4.0;
const double kFirstPageBudgetMs = 100.0;
const double kStallBudgetMs = 50.0;

file_info Row(int i, int type = 0)
{
    file_info file;
    file.id = QStringLiteral("f%1").arg(i);
    file.owner = 104;
    file.type = type != 0 ? type : 1 + i % 3;
    file.name = QStringLiteral("design review %1.%2").arg(i).arg(file.type == 1 ? QStringLiteral("pdf")
                                                                                 : QStringLiteral("png"));
    file.size = quint64(i) * 1031;
    file.created = 1765000000 + quint64(i) * 60;
    file.feed = 9000 + quint64(i) / 3;
    file.feedgroup = 703 + quint64(i % 7);
    return file;
}

// Resident memory in kilobytes (Linux).
long ResidentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * 4;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    MsgBox::SetHookForTest([](const msgbox_call&) { return QMessageBox::Ok; });
    auto* edition = new EditionConfig;
    edition->personalCloud_ = true;
    EditionConfig::InstallForTest(edition);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--rows"));
    const int rows = at >= 0 ? args.value(at + 1).toInt() : 5000;
    bool ok = true;

    StorageFileView window;
    window.resize(1005, 580);
    window.show();
    QApplication::processEvents();
    StorageFileModel* model = window.Model();
    StorageFileListView* view = window.Form().fileList_;
    model->feedGroupId_ = 703;
    model->teamId_ = 1;

    // The first page: answer to pixels.
    {
        QVector<file_info> page;
        for (int i = 0; i < 20; ++i)
            page << Row(i);
        QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer timer;
        timer.start();
        model->AppendFiles(0, page, rows);
        view->loadState_ = 3;
        QApplication::processEvents();
        view->viewport()->render(&image);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        std::printf("first page on screen: %.2f ms (budget %.0f)\n", ms, kFirstPageBudgetMs);
        ok = ok && ms <= kFirstPageBudgetMs;
    }
    for (int first = 20; first < rows; first += 100) {
        QVector<file_info> page;
        for (int i = first; i < std::min(first + 100, rows); ++i)
            page << Row(i);
        model->AppendFiles(first, page, rows);
    }
    QApplication::processEvents();

    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view->scrollTo(model->index(rows / 2, 0));
    for (int mode : {0, 1}) {
        view->SetViewMode(mode);
        QApplication::processEvents();
        const double ms = MsPerCall([&] { view->viewport()->render(&image); }, 5, 800);
        std::printf("%s mode viewport of %d rows: %.2f ms (budget %.0f)\n", mode == 0 ? "list" : "icon", rows, ms,
                    kViewportBudgetMs);
        ok = ok && ms <= kViewportBudgetMs;
    }
    view->SetViewMode(0);

    // Select all, then a grouped save of 2,000 of them (the walk and the request record; without a
    // session the library refuses the call, which is answered by the hook).
    {
        QElapsedTimer timer;
        timer.start();
        view->selectAll();
        QApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        std::printf("select all of %d rows: %.2f ms (budget %.0f)\n", rows, ms, kStallBudgetMs);
        ok = ok && ms <= kStallBudgetMs;
        QModelIndexList some;
        for (int i = 0; i < std::min(2000, rows); ++i)
            some << model->index(i, 0);
        timer.restart();
        window.SaveFilesToCloud(some);
        QApplication::processEvents();
        const double save = double(timer.nsecsElapsed()) / 1e6;
        std::printf("grouped save of %d files: %.2f ms (budget %.0f)\n", int(some.size()), save, kStallBudgetMs);
        ok = ok && save <= kStallBudgetMs;
        view->clearSelection();
    }

    // 2,000 pictures scrolled twice, 24 rows at a time; their thumbnails are in the pool, so each
    // range fills at once. The model holds at most its limit, and the second pass adds nothing.
    {
        StorageFileModel pictures;
        QVector<file_info> page;
        const int count = std::min(2000, rows);
        for (int i = 0; i < count; ++i) {
            file_info file = Row(i, 2);
            file.thumbnail.host = QStringLiteral("files.example");
            file.thumbnail.path = QStringLiteral("/bench/%1.png").arg(i);
            QPixmap thumb(250, 250);
            thumb.fill(QColor::fromHsv(i % 360, 120, 200));
            PixPool::StorePixmap(pictures.ThumbUrl(file), thumb, false, true);
            page << file;
        }
        pictures.AppendFiles(0, page, count);
        long afterFirst = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (int first = 0; first < count; first += 24) {
                pictures.SetVisibleRange(first, 24, nullptr);
                QElapsedTimer wait;
                wait.start();
                while (wait.elapsed() < 12)
                    QApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            if (pass == 0)
                afterFirst = ResidentKb();
        }
        const long grown = ResidentKb() - afterFirst;
        std::printf("2,000 pictures scrolled twice: %d thumbnails held (limit %d), memory of the second pass %+ld kB\n",
                    pictures.ThumbCount(), StorageFileModel::kThumbLimit, grown);
        ok = ok && pictures.ThumbCount() <= StorageFileModel::kThumbLimit && grown < 20 * 1024;
    }
    return ok ? 0 : 1;
}
