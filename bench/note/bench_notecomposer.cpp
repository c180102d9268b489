// What the note composer makes the user feel. Budgets: a resize of a composer with 1,000
// recipients and the export of a 1 MB body holding 500 mentions each stall the GUI thread at most
// 50 ms; a viewport of the content image list (50 rows, two cells on screen) paints in 4 ms.
// Prints its figures; run it offscreen.

#include "api/FileRecords.h"
#include "api/TeamRecords.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "bench/support/BenchTeam.h"
#include "bench/support/MsPerCall.h"
#include "image/PixPool.h"
#include "note/ContentImageListWidget.h"
#include "note/NewNoteWidget.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "widgets/ContentsEdit.h"
#include "platform/HeapSettings.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>

#include <cstdio>

namespace {

const double kStallBudgetMs = 50.0;
const double kViewportBudgetMs = 4.0;

}  // namespace

int main(int argc, char** argv)
{
    HeapSettings::Apply();  // as the program does at start
    QApplication app(argc, argv);
    HolvikInitResources();
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    auto* edition = new EditionConfig;
    edition->editionType_ = 1;
    EditionConfig::InstallForTest(edition);
    CreateUserConfig(QStringLiteral("bench@vrel.example"));
    StoreBenchTeam(10000, 1000);
    bool ok = true;

    // A composer with 1,000 recipients, resized back and forth.
    QVector<quint64> users;
    for (int i = 0; i < 1000; ++i)
        users << 10000 + quint64(i);
    auto* composer = new NewNoteWidget;
    composer->SetTeam(1);
    composer->AddRecipients(users);
    composer->show();
    QApplication::processEvents();
    double worstResize = 0;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        composer->resize(445 + (i % 2) * 300, 455);
        QApplication::processEvents();
        worstResize = qMax(worstResize, timer.nsecsElapsed() / 1e6);
    }
    std::printf("resize with 1000 recipients: worst %.2f ms (budget %.0f)\n", worstResize, kStallBudgetMs);
    ok = ok && worstResize <= kStallBudgetMs;

    // A 1 MB body with 500 mentions, exported.
    QString body;
    for (int i = 0; i < 500; ++i)
        body += QStringLiteral("@{%1,Colleague %2} ").arg(10000 + i).arg(i) + QString(2000, QLatin1Char('x')) + QLatin1Char('\n');
    ContentsEdit* edit = composer->GetForm().inputEdit_;
    edit->SetPlainContents(body, {}, true);
    double worstExport = 0;
    for (int i = 0; i < 5; ++i) {
        bool html = false;
        QVector<TagRange> tags;
        QElapsedTimer timer;
        timer.start();
        const QString exported = edit->GetContents(html, tags);
        worstExport = qMax(worstExport, timer.nsecsElapsed() / 1e6);
        if (exported.size() < 1000000)
            std::printf("the body exported short: %d characters\n", int(exported.size()));
    }
    std::printf("GetContents of %d characters with 500 mentions: worst %.2f ms (budget %.0f)\n", int(body.size()),
                worstExport, kStallBudgetMs);
    ok = ok && worstExport <= kStallBudgetMs;
    delete composer;

    // The content image list: 50 images in the pool's memory, a viewport of two cells.
    ContentImageListWidget list;
    list.setFrameShape(QFrame::NoFrame);
    list.setSpacing(3);
    for (int i = 0; i < 50; ++i) {
        file_info file;
        file.id = QString::number(i);
        file.type = i % 5 == 0 ? 3 : 2;
        file.owner = 101;
        file.thumbnail.host = QStringLiteral("files.example");
        file.thumbnail.path = QStringLiteral("/bench/%1.jpg").arg(i);
        QImage picture(i % 2 ? 700 : 500, i % 2 ? 350 : 500, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 7 % 360, 180, 200));
        PixPool::StorePixmap(PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path, 500),
                             QPixmap::fromImage(picture), false, true);
        list.AddImageItem(file);
    }
    list.resize(350, 710);
    list.show();
    QApplication::processEvents();
    QImage canvas(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const double viewport = MsPerCall([&] { list.viewport()->render(&canvas); }, 5, 1000);
    std::printf("content image list viewport (2 cells of 350 x 350): %.3f ms (budget %.0f)\n", viewport,
                kViewportBudgetMs);
    ok = ok && viewport <= kViewportBudgetMs;
    std::printf("%s\n", ok ? "within budget" : "OVER BUDGET");
    return ok ? 0 : 1;
}
