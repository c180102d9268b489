// The feed-group settings' member pages and cover preparation at size, offscreen, without a service.
//
// Measured, for each member count: a load answer of that many ordinary members sorted, listed and
// painted by the remove-members page and by the administrators page; one search (Enter) over the
// list, through the list's layout and paint; one full paint of the list's viewport into a picture
// of its size (with the count of pixels drawn, so that an empty paint shows); one check toggled
// (the page recounts). Without the English catalogue the tabs carry the longer source texts, so
// the window and its lists are wider than in the program. Then a cover of
// W x H pixels chosen on the name page: the time until it is prepared and the longest stall of the
// GUI thread meanwhile (decoding and encoding run on a worker thread).
//
// Usage: bench_fgconfig [members...] [--repeat N] [--cover W H] [--no-cover]
// Targets: answer to painted list <= 100 ms at 5,000; search <= 20 ms; viewport <= 4 ms; a toggle
// linear at most; cover: no GUI-thread stall over 50 ms.

#include "support/BenchFeedHost.h"
#include "support/BenchTeam.h"
#include "support/MsPerCall.h"
#include "support/StallWatch.h"

#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "feed/groupsettings/FGConfigBanishPage.h"
#include "feed/groupsettings/FGConfigChangeNamePage.h"
#include "feed/groupsettings/FGConfigDlg.h"
#include "feed/groupsettings/FGConfigSelectManagerPage.h"
#include "feed/groupsettings/FGConfigTabButton.h"
#include "feed/groupsettings/FGUserSearchRetList.h"
#include "resources/HolvikResources.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr quint64 kMe = 1;
constexpr quint64 kFirstMember = 1000;

class CoverHost : public BenchFeedHost
{
public:
    CoverHost() : BenchFeedHost(kMe) {}
    bool SelectImageFile(QWidget*, QString* path) override
    {
        *path = picture;
        return !picture.isEmpty();
    }
    QString picture;
};

feedgroup_info Group(int members)
{
    feedgroup_info info;
    info.team = 1;
    info.feedgroup = 701;
    info.groupname = QStringLiteral("Bench group");
    info.usercount = uint(members);
    info.membertype = 2;
    return info;
}

QVector<feedgroup_user_info> Members(int count)
{
    QVector<feedgroup_user_info> users;
    // Reversed, so that the sort has work to do.
    for (int i = count - 1; i >= 0; --i) {
        feedgroup_user_info user;
        user.user = kFirstMember + quint64(i);
        user.membertype = i % 50 == 0 ? 2 : 1;
        user.autojoin = i % 3 == 0 ? 1 : 0;
        users.append(user);
    }
    return users;
}

// One full paint of a viewport into a picture of its own size (the widget is shown offscreen, so
// render() runs the list's paint event and its delegate for every visible row).
struct ViewportPaint
{
    explicit ViewportPaint(QWidget* viewport)
        : viewport_(viewport), image_(viewport->size(), QImage::Format_ARGB32_Premultiplied)
    {
    }
    void operator()()
    {
        image_.fill(Qt::transparent);
        viewport_->render(&image_);
    }
    // Pixels that are neither unpainted nor white: proof that rows were really drawn.
    int InkedPixels() const
    {
        int inked = 0;
        for (int y = 0; y < image_.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            for (int x = 0; x < image_.width(); ++x)
                inked += qAlpha(line[x]) != 0 && line[x] != qRgb(255, 255, 255) ? 1 : 0;
        }
        return inked;
    }
    int UnpaintedPixels() const
    {
        int empty = 0;
        for (int y = 0; y < image_.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            for (int x = 0; x < image_.width(); ++x)
                empty += qAlpha(line[x]) == 0 ? 1 : 0;
        }
        return empty;
    }
    QWidget* viewport_;
    QImage image_;
};

double Ms(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return double(timer.nsecsElapsed()) / 1e6;
}

int VisibleRows(const QListWidget* list)
{
    int shown = 0;
    const QRect area = list->viewport()->rect();
    for (int row = 0; row < list->count(); ++row) {
        if (!list->isRowHidden(row) && list->visualItemRect(list->item(row)).intersects(area))
            ++shown;
    }
    return shown;
}

QWidget* ShowTab(FGConfigDlg& dialog, const char* tab)
{
    dialog.OnTabButtonClicked(dialog.findChild<FGConfigTabButton*>(QLatin1String(tab)));
    // The page's layout is laid out before anything is measured.
    QCoreApplication::processEvents();
    return dialog.PageOf(QLatin1String(tab));
}

void MeasureMembers(int members, int repeat)
{
    StoreBenchTeam(kFirstMember, members);
    const QVector<feedgroup_user_info> users = Members(members);
    CoverHost host;
    for (int round = 0; round < repeat; ++round) {
        FGConfigDlg dialog(Group(members), nullptr, &host);
        dialog.show();
        auto* banish = static_cast<FGConfigBanishPage*>(ShowTab(dialog, "banishButton_"));
        FGUserSearchRetList* list = banish->List();
        ViewportPaint paint(list->viewport());
        // The answer, the list's posted layout, then the paint: what the user waits for.
        const double fill = Ms([&] {
            banish->FillMembers(users);
            QCoreApplication::processEvents();
            paint();
        });
        const double search = Ms([&] {
            banish->SearchField()->setText(QStringLiteral("colleague 12"));
            banish->OnSearchUser();
            QCoreApplication::processEvents();
            paint();
        });
        banish->SearchField()->clear();
        banish->OnSearchUser();
        QCoreApplication::processEvents();
        const double viewport = MsPerCall([&] { paint(); }, 3, 500);
        const int inked = paint.InkedPixels();
        const int unpainted = paint.UnpaintedPixels();
        QListWidgetItem* middle = list->item(list->count() / 2);
        const double toggle = MsPerCall(
            [&] { middle->setCheckState(middle->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }, 3, 500);
        auto* managers = static_cast<FGConfigSelectManagerPage*>(ShowTab(dialog, "managerButton_"));
        const double adminFill = Ms([&] {
            managers->FillMembers(users);
            QCoreApplication::processEvents();
            ViewportPaint adminPaint(managers->RetList()->viewport());
            adminPaint();
        });
        std::printf("members %6d: remove page answer to painted list %7.1f ms (rows %d), search %6.2f ms, viewport %5.2f ms "
                    "(%d x %d, %d rows shown, %d pixels inked, %d unpainted), toggle %6.3f ms; administrators page %7.1f ms\n",
                    members, fill, list->count(), search, viewport, list->viewport()->width(), list->viewport()->height(),
                    VisibleRows(list), inked, unpainted, toggle, adminFill);
    }
}

void MeasureCover(int width, int height)
{
    QTemporaryDir folder;
    CoverHost host;
    host.picture = folder.filePath(QStringLiteral("cover.jpg"));
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 200));
        if (!picture.save(host.picture, "JPEG", 90)) {
            std::printf("cover: could not write the picture\n");
            return;
        }
    }
    FGConfigDlg dialog(Group(10), nullptr, &host);
    dialog.show();
    auto* page = static_cast<FGConfigChangeNamePage*>(ShowTab(dialog, "nameCoverButton_"));
    QElapsedTimer timer;
    StallWatch stalls;
    timer.start();
    QTest::mouseClick(page->ImageWidget(), Qt::LeftButton, Qt::NoModifier, page->ChangePhotoRect().center());
    const double click = double(timer.nsecsElapsed()) / 1e6;
    while (page->IsPreparingCover() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("cover %d x %d: the click returned after %.1f ms, prepared after %lld ms, longest GUI-thread stall %.1f ms\n",
                width, height, click, timer.elapsed(), stalls.LongestMs());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    CreateUserConfig(QStringLiteral("bench-fgconfig@vrel.example"));
    QVector<int> sizes;
    int repeat = 3;
    int coverWidth = 8000;
    int coverHeight = 6000;
    bool cover = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--cover") == 0 && i + 2 < argc) {
            coverWidth = std::atoi(argv[++i]);
            coverHeight = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--no-cover") == 0)
            cover = false;
        else
            sizes.append(std::atoi(argv[i]));
    }
    if (sizes.isEmpty())
        sizes = {5000, 20000};
    for (const int members : sizes)
        MeasureMembers(members, repeat);
    if (cover)
        MeasureCover(coverWidth, coverHeight);
    return 0;
}
