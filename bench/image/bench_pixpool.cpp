// The picture pool as users feel it: an organisation tree viewport of 30 colleague rows painting
// their profile pictures from memory (also while 200 picture downloads are pending on a local
// service that holds them), the first paint of that viewport from a warm disk cache, the memory
// that 10,000 thumbnails take, and loading an emoji set of 1,800 pictures at start.
//
// Usage: bench_pixpool            Targets: viewport paint <= 4 ms (both cases); emoji load well
//                                  inside the 300 ms from process start to the login window;
//                                  10,000 thumbnails within the pool's memory bound and 8 MB.

#include "api/ApiReply.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "bench/support/ProcessStatus.h"
#include "image/PixPool.h"
#include "localservice/LocalService.h"
#include "org/DepartmentTree.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

namespace {

const quint64 kTeam = 1;
const quint64 kDepartment = 10;
const int kUsers = 1000;
const int kRows = 30;

QPixmap Photo(int index, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 160, 200));
    for (int y = 0; y < side; y += 8)
        for (int x = (y / 8) % 2 * 8; x < side; x += 16)
            image.setPixel(x, y, qRgb(255, 255, 255));
    return QPixmap::fromImage(image);
}

void StoreOrganisation(const QString& pictureHost)
{
    team_info team;
    team.index = kTeam;
    team.name = QStringLiteral("Vrel Works");
    team.state = 1;
    TeamPool::InsertTeam(team);
    department_info department;
    department.team = kTeam;
    department.index = kDepartment;
    department.name = QStringLiteral("Everyone");
    QVector<user_info> users;
    for (int i = 0; i < kUsers; ++i) {
        user_info user;
        user.team = kTeam;
        user.index = quint64(1000 + i);
        user.name = QStringLiteral("Colleague %1").arg(i, 4, 10, QLatin1Char('0'));
        user.status = QStringLiteral("approval");
        user.department.index = kDepartment;
        user.message = QStringLiteral("Working on release %1").arg(i % 7);
        user.profile_image = QStringLiteral("%1/profile/%2.png?v=1").arg(pictureHost).arg(user.index);
        users.append(user);
    }
    TeamPool::SetTeamAll(kTeam, team.name, 1, users, {department});
}

// Mean and worst of synchronous repaints of the viewport, in milliseconds.
void PaintTimes(DepartmentTree& tree, int rounds, double* mean, double* worst)
{
    for (int i = 0; i < 10; ++i)
        tree.viewport()->repaint();
    QElapsedTimer timer;
    qint64 total = 0;
    qint64 most = 0;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        tree.viewport()->repaint();
        const qint64 ns = timer.nsecsElapsed();
        total += ns;
        most = std::max(most, ns);
    }
    *mean = total / 1e6 / rounds;
    *worst = most / 1e6;
}

int VisibleUserRows(DepartmentTree& tree)
{
    int rows = 0;
    for (int i = 0; i < kUsers; ++i) {
        QTreeWidgetItem* item = tree.FindUserItem(kTeam, quint64(1000 + i), 0);
        if (item && tree.viewport()->rect().contains(tree.visualItemRect(item)))
            ++rows;
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HolvikInitResources();

    LocalService service;
    if (!service.Start({})) {
        std::fprintf(stderr, "cannot start the local service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    server_info file;
    file.host = service.Host(LocalService::Role::File);
    file.type = QStringLiteral("file");
    file.scheme = 2;
    Holvikapi::SetServerInfo(file, file, file, file);
    Holvikapi::SetExtraCaFile(service.CaCertificatePath());
    Holvikapi::SetAccessToken(service.State().IssueToken(101).accessToken);
    Holvikapi::SetTokenType(QStringLiteral("bearer"));
    StoreOrganisation(service.BaseUrl(LocalService::Role::File));

    PixPool* pool = PixPool::GetInstance();
    ProfilePictureSource::Install(pool);
    DepartmentTree tree;
    tree.setHeaderHidden(true);
    tree.resize(420, 200);
    tree.show();
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    tree.InitAllDepartment(teams);
    // Pictures first, so that expanding requests nothing: the first case has them all in memory.
    for (int i = 0; i < kUsers; ++i)
        pool->StorePixmap(pool->GetProfileThumbUrl(kTeam, quint64(1000 + i), 80), Photo(i, 80), false, true);
    tree.FindDepartmentItem(kTeam, kDepartment)->setExpanded(true);
    QCoreApplication::processEvents();
    const int rowHeight = tree.visualItemRect(tree.FindUserItem(kTeam, 1000, 0)).height();
    tree.resize(420, rowHeight * kRows + 2 * tree.frameWidth());
    tree.scrollToItem(tree.FindUserItem(kTeam, 1000, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    std::printf("viewport: %d colleague rows of %d px (%d x %d)\n", VisibleUserRows(tree), rowHeight,
                tree.viewport()->width(), tree.viewport()->height());

    double mean = 0;
    double worst = 0;
    PaintTimes(tree, 300, &mean, &worst);
    std::printf("paint   pictures in memory: %.2f ms mean, %.2f ms worst (target 4)\n", mean, worst);

    // 200 downloads that the service holds; the visible rows keep their pictures in memory.
    LocalService::ScriptedAnswer held(LocalService::Response::Text(QByteArray(), 200, "image/png"));
    held.mode = LocalService::Response::Hold;
    service.Script(LocalService::Role::File, "GET", QStringLiteral("/r80x80/.*"), held);
    Holvikapi api;
    PixPool::ClearAll();
    for (int i = 0; i < kRows + 2; ++i)
        pool->StorePixmap(pool->GetProfileThumbUrl(kTeam, quint64(1000 + i), 80), Photo(i, 80), false, true);
    for (int i = 100; i < 300; ++i)
        pool->RequestProfileThumb(&api, kTeam, quint64(1000 + i), 80, tree.viewport());
    service.WaitForRequests(LocalService::Role::File, 6, 10000);
    PaintTimes(tree, 300, &mean, &worst);
    std::printf("paint   while %d picture requests are pending (%d reached the service): %.2f ms mean, "
                "%.2f ms worst (target 4)\n",
                api.GetRequestCount(), service.RequestCount(LocalService::Role::File), mean, worst);
    // The visible rows themselves waiting: each paint looks for a cache file that is not there.
    PixPool::ClearAll();
    for (int i = 0; i < kRows + 2; ++i)
        pool->RequestProfileThumb(&api, kTeam, quint64(1000 + i), 80, tree.viewport());
    PaintTimes(tree, 300, &mean, &worst);
    std::printf("paint   visible rows waiting for their pictures (no file yet): %.2f ms mean, %.2f ms worst\n", mean,
                worst);
    api.Clear();
    service.ClearScripts();
    service.ReleaseHeld();

    // Warm disk cache: the files are written, the memory is empty (a new session).
    PixPool::ClearAll();
    for (int i = 0; i < kRows + 2; ++i)
        pool->StorePixmap(pool->GetProfileThumbUrl(kTeam, quint64(1000 + i), 80), Photo(i, 80), true, false);
    QElapsedTimer timer;
    timer.start();
    tree.viewport()->repaint();
    const double firstPaint = timer.nsecsElapsed() / 1e6;
    PaintTimes(tree, 100, &mean, &worst);
    std::printf("paint   first from the disk cache: %.2f ms (%d files read and decoded); then %.2f ms mean\n",
                firstPaint, kRows, mean);

    // Memory of 10,000 thumbnails of 80 px held for painting.
    PixPool::ClearAll();
    tree.hide();
    QCoreApplication::processEvents();
    const long before = StatusKb("VmRSS:");
    for (int i = 0; i < 10000; ++i)
        pool->StorePixmap(QStringLiteral("https://img.test/r80x80/p/%1.png").arg(i), Photo(i, 80), false, true);
    const long after = StatusKb("VmRSS:");
    // Memory keeps at most the pool's bound of pictures; a few MB more for keys and the allocator.
    const double budgetMb = PixPool::kThumbMemoryKb / 1024.0 + 8.0;
    std::printf("memory  10,000 thumbnails of 80 x 80 stored for memory: %.1f MB more resident (budget %.0f MB: the "
                "pool's bound of %d MB and 8 MB), %s\n",
                (after - before) / 1024.0, budgetMb, PixPool::kThumbMemoryKb / 1024,
                (after - before) / 1024.0 <= budgetMb ? "within budget" : "OVER BUDGET");
    PixPool::ClearAll();

    // An emoji set of 1,800 pictures of 72 px, read at start.
    QTemporaryDir emoji;
    QFile list(emoji.filePath(QStringLiteral("emoji.dat")));
    list.open(QIODevice::WriteOnly);
    for (int i = 0; i < 1800; ++i) {
        const uint code = 0x1F300 + uint(i);
        if (i % 300 == 0)
            list.write("[" + QByteArray::number(i / 300 + 1) + "]\n");
        list.write(QByteArray::number(code, 16) + '\n');
        QImage picture(72, 72, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 8; y < 64; ++y)
            for (int x = 8; x < 64; ++x)
                picture.setPixel(x, y, QColor::fromHsv((i * 13 + x) % 360, 200, 120 + y * 2).rgba());
        picture.save(emoji.filePath(QString::number(code, 16) + QStringLiteral(".png")));
    }
    list.close();
    timer.start();
    pool->LoadEmojiFolder(emoji.path());
    const double emojiMs = timer.nsecsElapsed() / 1e6;
    const int decoded = PixPool::EmojiImages().size();
    const double decodedMs = timer.nsecsElapsed() / 1e6;
    std::printf("emoji   %d pictures in %d categories: %.1f ms on the GUI thread (budget: start to login window "
                "300 ms), decoded beside it by %.1f ms\n",
                decoded, PixPool::emojiCategories_.uniqueKeys().size(), emojiMs, decodedMs);
    ProfilePictureSource::Install(nullptr);
    return 0;
}
