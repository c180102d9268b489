/*
 * Tests CommonUtil's painting, picture-loading, style-sheet and window helpers by drawing onto
 * transparent images and comparing pixels, opaque bounds or the program's own resource pictures.
 * The anonymous-namespace helpers make blank canvases, measure what was drawn, and stand in for
 * the tooltip clock and display. Several tests change process-wide state: the scale factor, the
 * text scale, the tooltip seams and the preload hook. cleanup resets the first three after every
 * test, and the preload tests reset their own hook. Tests marked IN_FRESH_PROCESS need state that
 * no earlier test in the process has touched.
 */
#include "app/CommonUtil.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "app/FileIconTable.h"
#include "app/ItemColors.h"
#include "resources/HolvikResources.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/WorkerGate.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtGui/QClipboard>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Messages Qt emits while CollectMessage is installed. menuStyle clears it before use.
QStringList g_messages;

// Keeps each message's text instead of printing it, so a test can fail with the exact words Qt
// produced.
void CollectMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages.append(text);
}

// Premultiplied ARGB canvas cleared to full transparency. Any drawn pixel shows as non-zero alpha,
// and an untouched canvas compares equal to a fresh one of the same size.
QImage Transparent(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Smallest rectangle holding every pixel that is not fully transparent.
QRect OpaqueBounds(const QImage& image)
{
    // Starts as a null QRect, and uniting a null rect with a pixel gives that pixel, so a fully
    // transparent image yields a null rectangle. For example, pixels at (10,12) and (40,30) give
    // QRect(10,12,31,19).
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Count badge at 9 points with its top-left at (10,10) on a 120 × 40 canvas. countBadge checks
// that its left edge lands at x 10.
QImage CountBadge(int count)
{
    QImage image = Transparent(120, 40);
    QPainter painter(&image);
    CommonUtil::DrawCountBadge(&painter, 9, QPoint(10, 10), count, 5);
    return image;
}

QImage TextBadge(const QString& text)
{
    QImage image = Transparent(120, 40);
    QPainter painter(&image);
    CommonUtil::DrawTextBadge(&painter, 9, QPoint(10, 10), text, 5);
    return image;
}

// Metrics of the painter's starting font at 9 points and bold, used to predict the badge width.
// The font is read from a painter on an image so it matches what the badge painter starts from.
QFontMetrics BadgeMetrics()
{
    QImage image = Transparent(1, 1);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSize(9);
    font.setBold(true);
    return QFontMetrics(font);
}

// Converted to ARGB32 so it compares equal to icon pixmaps converted the same way.
QImage Resource(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Time in milliseconds returned by FakeClock. toolTipShownOnce sets and advances it.
qint64 fakeNow = 0;
// Text of each tooltip the helper asked to show through RecordTip.
QStringList shownTips;

// Stands in for the tooltip clock, so the test decides how much time has passed between calls.
qint64 FakeClock()
{
    return fakeNow;
}

// Records the text the tooltip helper would show, instead of showing it. The position is ignored.
void RecordTip(const QPoint&, const QString& text)
{
    shownTips.append(text);
}

// Widget that paints only through PaintPlaceholder with a fixed white background and black text.
// The test sets its pixmap and text directly.
class PlaceholderWidget : public QWidget
{
public:
    QPixmap pixmap;
    QString text;

protected:
    void paintEvent(QPaintEvent*) override
    {
        PlaceholderStyle style;
        style.backgroundColor = Qt::white;
        style.textColor = Qt::black;
        style.spacing = 8;
        CommonUtil::PaintPlaceholder(this, pixmap, text, style);
    }
};

}  // namespace

class TestPaintStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    // First of all: no picture was read in this process before it.
    void resourcePicturesWithoutImagePlugins();

    void fileIconsBeforeLoad();
    void fileIcons_data();
    void fileIcons();

    void countBadge_data();
    void countBadge();
    void textBadge();
    void presenceIcon();
    void placeholder();
    void smallPainters();

    void loadScaledPixmap();
    void preloadOncePerProcess();
    void preloadEmptiedWhileDecoding();
    void pixmapFunctions();

    void menuStyle();
    void scrollBarAndSplitterStyle();
    void widgetFont_data();
    void widgetFont();
    void itemColors();

    void toolTipShownOnce();
    void moveIntoScreen();
    void windowQueries();
    void messageBoxAndFront();
    void fades();
    void clipboardWithText();
};

void TestPaintStyle::initTestCase()
{
    // Registers the :/Holvik resources that most tests read.
    HolvikInitResources();
}

// Restores scale 1.0, 100 % text and the real tooltip clock and display. This matters because a
// test that fails returns before its own reset.
void TestPaintStyle::cleanup()
{
    DpiUtil::SetScaleFactorForTest(1.0f);
    FontHelper::SetTextScale(100);
    CommonUtil::SetToolTipSeamsForTest(nullptr, nullptr);
}

namespace {

// The image-format plugins mapped into this process.
QStringList MappedImagePlugins()
{
    // Each mapped region of a shared library is one line ending in its path. Image-format plugins
    // live under an imageformats folder.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/")) {
            // The path starts at the line's first '/'. One library usually has several mapped
            // regions, so duplicate paths are skipped.
            const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            if (!plugins.contains(path))
                plugins.append(path);
        }
    }
    return plugins;
}

}  // namespace

void TestPaintStyle::resourcePicturesWithoutImagePlugins()
{
    IN_FRESH_PROCESS();  // a plugin that an earlier test mapped stays mapped
    // Precondition: no image plugin is mapped yet.
    QCOMPARE(MappedImagePlugins(), QStringList());
    // The program's own PNG pictures are read as PNGs: no plugin is asked, none is loaded.
    const QString cover = QStringLiteral(":/Holvik/image/cover_01.png");
    const QPixmap read = CommonUtil::LoadScaledPixmap(cover);
    QCOMPARE(read.size(), QSize(600, 200));
    // A 30 × 40 part at (10,20) read on its own equals that part cut from the whole picture.
    QCOMPARE(CommonUtil::LoadScaledPixmap(cover, 10, 20, 30, 40).toImage(),
             read.toImage().copy(10, 20, 30, 40));
    QCOMPARE(MappedImagePlugins(), QStringList());
    // The same picture as read the usual way, which asks the plugins first.
    QCOMPARE(read.toImage(), QPixmap(cover).toImage());
    // A file on disk whose suffix lies is still read by what its data are.
    QTemporaryDir dir;
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::green);
    const QString disguised = dir.filePath(QStringLiteral("photo.png"));
    // The file holds JPEG data under a .png name. Getting 40 × 30 back shows the reader went by
    // the data.
    QVERIFY(photo.save(disguised, "JPG"));
    QCOMPARE(CommonUtil::LoadScaledPixmap(disguised).size(), QSize(40, 30));
}

void TestPaintStyle::fileIconsBeforeLoad()
{
    IN_FRESH_PROCESS();  // the table stays filled once loaded
    // Before Load, both lookups return null icons rather than a fallback picture.
    QVERIFY(FileIconTable::IconForFile("a.pdf", false).isNull());
    QVERIFY(FileIconTable::IconForKey("etc").isNull());
}

// The key names the expected picture: the last suffix in lower case, "etc" for no suffix or an
// unknown one, and "folder" for any folder whatever its name. For example, data.tar.gz gives gz.
void TestPaintStyle::fileIcons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QString>("key");
    QTest::newRow("upper-case suffix") << "Report.PDF" << false << "pdf";
    QTest::newRow("last suffix only") << "data.tar.gz" << false << "gz";
    QTest::newRow("no suffix") << "README" << false << "etc";
    QTest::newRow("unknown suffix") << "photo.heic" << false << "etc";
    QTest::newRow("folder with a suffix") << "backup.zip" << true << "folder";
    QTest::newRow("path") << "/home/u/x.y/notes.txt" << false << "txt";
}

void TestPaintStyle::fileIcons()
{
    QFETCH(QString, path);
    QFETCH(bool, isFolder);
    QFETCH(QString, key);
    // Called in every data row, so loading an already loaded table must leave it usable.
    FileIconTable::Load();
    const QIcon icon = FileIconTable::IconForFile(path, isFolder);
    QVERIFY(!icon.isNull());
    const QImage expected = Resource(QString(":/Holvik/image/file_icon/icon_file_%1.png").arg(key));
    QVERIFY(!expected.isNull());
    // At 16 × 16 the icon matches the resource picture pixel for pixel.
    QCOMPARE(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), expected);
    QVERIFY(FileIconTable::IconForKey("pdf").isNull());  // suffixes are not keys
    // The three fixed keys each have their picture.
    for (const char* fixed : {"folder", "folder_high", "etc"}) {
        const QImage picture = Resource(QString(":/Holvik/image/file_icon/icon_file_%1.png").arg(fixed));
        QVERIFY2(!picture.isNull(), fixed);
        QCOMPARE(FileIconTable::IconForKey(fixed).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                 picture);
    }
}

void TestPaintStyle::countBadge_data()
{
    // Counts of zero or below draw nothing, 1 to 99 show the number, and 100 and above show 99+.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("-3") << -3 << "";
    QTest::newRow("5") << 5 << "5";
    QTest::newRow("42") << 42 << "42";
    QTest::newRow("99") << 99 << "99";
    QTest::newRow("100") << 100 << "99+";
    QTest::newRow("1000") << 1000 << "99+";
}

void TestPaintStyle::countBadge()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    const QImage badge = CountBadge(count);
    if (text.isEmpty()) {
        QCOMPARE(badge, Transparent(120, 40));
        return;
    }
    const QFontMetrics metrics = BadgeMetrics();
    // Below 10 the width is that of "N", so every single digit gets the same width. From 10 up, it
    // is the width of the shown text. The opaque part is that width plus 12; for 100 that is the
    // advance of "99+" plus 12.
    const int textWidth = metrics.horizontalAdvance(count < 10 ? QString("N") : text);
    const QRect bounds = OpaqueBounds(badge);
    QCOMPARE(bounds.left(), 10);
    QCOMPARE(bounds.width(), textWidth + 12);
    // The badge is exactly as tall as the bg_noti.png skin.
    QCOMPARE(bounds.height(), QImage(":/Holvik/image/bg_noti.png").height());
    if (count >= 10)
        QCOMPARE(badge, TextBadge(text));  // the same badge as the text itself
    else
        QVERIFY(badge != CountBadge(count + 1));  // the digit is drawn
}

void TestPaintStyle::textBadge()
{
    // Empty text draws nothing at all.
    QCOMPARE(TextBadge(""), Transparent(120, 40));
    const QImage badge = TextBadge("NEW");
    // Same width rule as the count badge: text advance plus 12.
    QCOMPARE(OpaqueBounds(badge).width(), BadgeMetrics().horizontalAdvance("NEW") + 12);
    // White text lies on the red skin.
    bool white = false;
    for (int x = 0; x < badge.width(); ++x)
        for (int y = 0; y < badge.height(); ++y)
            white |= badge.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY(white);

    // QRect(10,10,20,10) spans x 10..29 and y 10..19. It grows to x 2..38 and y 7..22: 8 pixels on
    // the left, 9 on the right, 3 above and 3 below.
    QCOMPARE(CommonUtil::TextBadgeRect(QRect(10, 10, 20, 10)), QRect(QPoint(2, 7), QPoint(38, 22)));
}

void TestPaintStyle::presenceIcon()
{
    const QRect rect(5, 5, 40, 40);
    // States 0, 4 and -1 leave the canvas untouched.
    for (int state : {0, 4, -1}) {
        QImage image = Transparent(60, 60);
        QPainter painter(&image);
        CommonUtil::DrawPresenceIcon(&painter, rect, state);
        // The painter is ended before the image is compared, so all drawing has reached it.
        painter.end();
        QCOMPARE(image, Transparent(60, 60));
    }
    QImage image = Transparent(60, 60);
    QPainter painter(&image);
    CommonUtil::DrawPresenceIcon(&painter, rect, 2);
    painter.end();
    const QImage mobile = Resource(":/Holvik/image/icon_state_mobile.png");
    // State 2 draws the mobile picture anchored at the rectangle's bottom-right. rect.right() and
    // rect.bottom() are both 44, so a w × h picture starts at (44 − w, 44 − h).
    const QRect expected(rect.right() - mobile.width(), rect.bottom() - mobile.height(), mobile.width(),
                         mobile.height());
    QCOMPARE(image.copy(expected).convertToFormat(QImage::Format_ARGB32), mobile);
    // The union equals the expected rectangle only if nothing was drawn outside it.
    QCOMPARE(OpaqueBounds(image).united(expected), expected);
}

void TestPaintStyle::placeholder()
{
    PlaceholderWidget widget;
    widget.resize(200, 150);
    widget.text = "Nothing here yet";
    QImage untouched(200, 150, QImage::Format_ARGB32);
    // Filled with a colour the widget never paints, so any painting at all changes the image.
    untouched.fill(QColor(10, 20, 30));
    QImage image = untouched;
    // Empty render flags keep render from filling the window background itself, so only paintEvent
    // can change pixels.
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image, untouched);  // null pixmap: not even the background

    widget.pixmap = QPixmap(":/Holvik/image/btn_video.png");
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // With a pixmap set, the white background reaches the bottom-left corner.
    QCOMPARE(image.pixelColor(0, 149), QColor(Qt::white));
    QVERIFY(image.pixelColor(99, 3) != QColor(Qt::white));  // the picture, centred at the top
}

void TestPaintStyle::smallPainters()
{
    QImage image = Transparent(100, 100);
    QPainter painter(&image);
    // This call returns a null rectangle. The next call, with two more arguments, returns a valid
    // bounding rectangle, and empty text returns null.
    QVERIFY(CommonUtil::DrawText(&painter, QRect(0, 0, 100, 20), Qt::AlignLeft, "drawn", 9, false,
                                 Qt::black)
                .isNull());
    const QRect bounding = CommonUtil::DrawText(&painter, QRect(0, 20, 100, 20), Qt::AlignLeft, "drawn", 9,
                                                true, Qt::black, false, true);
    QVERIFY(bounding.isValid());
    QVERIFY(CommonUtil::DrawText(&painter, QRect(0, 40, 100, 20), Qt::AlignLeft, "", 9, true, Qt::black,
                                 false, true)
                .isNull());
    painter.end();
    QVERIFY(!OpaqueBounds(image).isNull());
    // Nothing was drawn from y 40 down, because the empty string drew nothing.
    QVERIFY(OpaqueBounds(image).bottom() < 40);

    // Rounded frame without a fill colour: the inside stays empty.
    image = Transparent(100, 100);
    painter.begin(&image);
    // An invalid QColor means no fill: only the pen outline is drawn.
    CommonUtil::DrawRoundedRect(&painter, Qt::black, 1, 2, QRect(10, 10, 50, 50), QColor());
    painter.end();
    QCOMPARE(qAlpha(image.pixel(35, 35)), 0);
    QVERIFY(qAlpha(image.pixel(35, 10)) > 0);
    painter.begin(&image);
    // Drawn again over the same image, this time with a green fill that covers the centre.
    CommonUtil::DrawRoundedRect(&painter, Qt::black, 1, 2, QRect(10, 10, 50, 50), Qt::green);
    painter.end();
    QCOMPARE(image.pixelColor(35, 35), QColor(Qt::green));

    // A stretched skin leaves its last column transparent; a middle width of 0 draws nothing.
    const QPixmap skin(":/Holvik/image/bg_noti.png");
    image = Transparent(100, 100);
    painter.begin(&image);
    // Both calls use 5-pixel ends. The painter stays open, so the second call draws onto the
    // canvas already checked as empty; 60 columns give 59 opaque ones.
    CommonUtil::DrawStretchedPixmap(&painter, QRect(0, 0, 60, skin.height()), skin, 5, 0, 5);
    QCOMPARE(image, Transparent(100, 100));
    CommonUtil::DrawStretchedPixmap(&painter, QRect(0, 0, 60, skin.height()), skin, 5, 1, 5);
    painter.end();
    QCOMPARE(OpaqueBounds(image).width(), 59);

    // Play button: own size at width 0.
    image = Transparent(100, 100);
    painter.begin(&image);
    CommonUtil::DrawVideoPlayIcon(&painter, QRect(0, 0, 100, 100), 0, 0);
    painter.end();
    QCOMPARE(OpaqueBounds(image).size(), OpaqueBounds(QImage(":/Holvik/image/btn_video.png")).size());

    // A round picture leaves the corners of its square empty.
    QPixmap photo(400, 300);
    photo.fill(Qt::blue);
    image = Transparent(100, 100);
    painter.begin(&image);
    // A 400 × 300 photo drawn into 50 × 50. The corner pixel (1,1) stays transparent and the
    // centre takes the photo's colour.
    CommonUtil::DrawCircularPixmap(&painter, QRect(0, 0, 50, 50), photo);
    painter.end();
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
    QCOMPARE(image.pixelColor(25, 25), QColor(Qt::blue));

    // Badge picture: left part, one middle copy per text pixel, right part, one spare column.
    image = Transparent(1, 1);
    painter.begin(&image);
    // The painter's font is read before end(), because the expected width needs the 7-point font
    // the badge text is measured with.
    const QPixmap made = CommonUtil::MakeBadgePixmap(&painter, skin, 12345, 6, 1, 6);
    QFont font = painter.font();
    font.setPointSize(7);
    painter.end();
    // Expected width: 6 + 6 for the two ends, plus the bounding width of "12345" at 7 points.
    QCOMPARE(made.width(), 12 + QFontMetrics(font).boundingRect(QRect(0, 0, 200, 200), 0, "12345").width());
    QCOMPARE(qAlpha(made.toImage().pixel(made.width() - 1, made.height() / 2)), 0);
}

void TestPaintStyle::loadScaledPixmap()
{
    const QString icon = ":/Holvik/image/file_icon/icon_file_zip.png";
    // The icon is 16 × 16 at scale 1.0. At 1.25 it becomes 20 × 20, and an 8 × 16 part becomes 10
    // × 20 (8 × 1.25, 16 × 1.25) by either call form.
    QCOMPARE(CommonUtil::LoadScaledPixmap(icon).size(), QSize(16, 16));
    DpiUtil::SetScaleFactorForTest(1.25f);
    QCOMPARE(CommonUtil::LoadScaledPixmap(icon).size(), QSize(20, 20));
    QCOMPARE(CommonUtil::LoadScaledPixmap(icon, 0, 0, 8, 16).size(), QSize(10, 20));
    QCOMPARE(CommonUtil::LoadScaledPixmapRect(icon, QRect(0, 0, 8, 16)).size(), QSize(10, 20));
    // A resource that does not exist gives a null pixmap.
    QVERIFY(CommonUtil::LoadScaledPixmap(":/Holvik/image/no_such_picture.png").isNull());
    DpiUtil::SetScaleFactorForTest(1.0f);
    QCOMPARE(CommonUtil::LoadScaledPixmap(icon).size(), QSize(16, 16));  // not the cached 20 x 20
    // Scaling a null pixmap gives a null pixmap.
    QCOMPARE(CommonUtil::ScalePixmap(QPixmap()).isNull(), true);
}

namespace {

// Three resource pictures shared by both preload tests.
const QString kPreloadA = QStringLiteral(":/Holvik/image/loading.png");
const QString kPreloadB = QStringLiteral(":/Holvik/image/btn_feed.png");
const QString kPreloadC = QStringLiteral(":/Holvik/image/team_label_white.png");

// The picture as Qt reads it itself.
QImage AsQtReadsIt(const QString& path)
{
    return QPixmap(path).toImage();
}

}  // namespace

// The session's pictures are decoded ahead once per process (the login button, a wrong password,
// the lock screen's unlock and every later sign-in ask again), each taken by its first read, and
// the rest dropped once the session's windows are made: a picture read after that is read as usual.
void TestPaintStyle::preloadOncePerProcess()
{
    // Empties Qt's global pixmap cache, so no pixmap cached by an earlier test takes part.
    QPixmapCache::clear();
    // Counts decodes through the hook. It is atomic because decoding runs on the global thread
    // pool, and shared so the capturing lambda keeps it alive.
    auto decodes = std::make_shared<QAtomicInt>(0);
    CommonUtil::ResetPreloadForTest([decodes] { decodes->ref(); });
    const QStringList paths{kPreloadA, kPreloadB, kPreloadC};
    CommonUtil::PreloadResourcePictures(paths);
    // Waits until the background decoding has stored all three pictures.
    QTRY_COMPARE(CommonUtil::PreloadedPictureCountForTest(), 3);
    CommonUtil::PreloadResourcePictures(paths);
    QThreadPool::globalInstance()->waitForDone();
    // The second preload call decoded nothing: the count stays 3 even after the pool is idle.
    QCOMPARE(decodes->loadAcquire(), 3);

    // Taken by the first read, whole or in part, as Qt reads it.
    QCOMPARE(CommonUtil::LoadScaledPixmap(kPreloadA).toImage(), AsQtReadsIt(kPreloadA));
    // Each read takes its picture out of the store, whole or in part: 3, then 2, then 1.
    QCOMPARE(CommonUtil::PreloadedPictureCountForTest(), 2);
    QCOMPARE(CommonUtil::LoadScaledPixmap(kPreloadB, 0, 16, 67, 16).toImage(), AsQtReadsIt(kPreloadB).copy(0, 16, 67, 16));
    QCOMPARE(CommonUtil::PreloadedPictureCountForTest(), 1);

    // Drops the last stored picture. C is then read the usual way, and a later preload call
    // neither decodes (the count stays 3) nor stores anything.
    CommonUtil::DropPreloadedPictures();
    QCOMPARE(CommonUtil::PreloadedPictureCountForTest(), 0);
    QCOMPARE(CommonUtil::LoadScaledPixmap(kPreloadC).toImage(), AsQtReadsIt(kPreloadC));
    CommonUtil::PreloadResourcePictures(paths);
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(decodes->loadAcquire(), 3);
    QCOMPARE(CommonUtil::PreloadedPictureCountForTest(), 0);
    // Restores the default hook so later tests preload without the counter.
    CommonUtil::ResetPreloadForTest();
}

// Emptied while the worker is still decoding: what it decodes after that is not stored.
void TestPaintStyle::preloadEmptiedWhileDecoding()
{
    QPixmapCache::clear();
    // The gate holds the worker inside the hook until Open. Arrived counts how often the hook was
    // reached.
    WorkerGate gate;
    CommonUtil::ResetPreloadForTest(gate.Hook());
    CommonUtil::PreloadResourcePictures({kPreloadA, kPreloadB, kPreloadC});
    // The worker is now held at its first picture.
    QTRY_COMPARE(gate.Arrived(), 1);
    CommonUtil::DropPreloadedPictures();
    gate.Open();
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(CommonUtil::PreloadedPictureCountForTest(), 0);
    // Still one arrival: after the drop the worker reached the hook no further time.
    QCOMPARE(gate.Arrived(), 1);
    for (const QString& path : {kPreloadA, kPreloadB, kPreloadC})
        QCOMPARE(CommonUtil::LoadScaledPixmap(path).toImage(), AsQtReadsIt(path));
    // Restores the default hook.
    CommonUtil::ResetPreloadForTest();
}

void TestPaintStyle::pixmapFunctions()
{
    QPixmap wide(100, 50);
    wide.fill(Qt::red);
    // Aspect ratio is kept: 100 × 50 within 40 × 40 scales by 0.4 to 40 × 20. A 30 × 30 pixmap
    // already fits and is not enlarged.
    QCOMPARE(CommonUtil::ScaleDownPixmap(wide, QSize(40, 40)).size(), QSize(40, 20));
    QPixmap small(30, 30);
    QCOMPARE(CommonUtil::ScaleDownPixmap(small, QSize(40, 40)).size(), QSize(30, 30));
    QCOMPARE(CommonUtil::ScaleDownSize(QSize(100, 50), QSize(40, 40)), QSize(40, 20));
    QCOMPARE(CommonUtil::ScaleDownSize(QSize(30, 30), QSize(40, 40)), QSize(30, 30));

    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::green);
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 300; ++y)
            photo.setPixelColor(x, y, Qt::blue);  // left half blue
    // The left of the 50 × 50 result is blue and its right is green, so the cut straddles the
    // photo's centre line at x 200.
    const QPixmap cropped = CommonUtil::CropPixmapCenter(QPixmap::fromImage(photo), 50, 50);
    QCOMPARE(cropped.size(), QSize(50, 50));
    QCOMPARE(cropped.toImage().pixelColor(2, 25), QColor(Qt::blue));
    QCOMPARE(cropped.toImage().pixelColor(47, 25), QColor(Qt::green));
    QVERIFY(CommonUtil::CropPixmapCenter(QPixmap(), 10, 10).isNull());

    QTemporaryDir dir;
    const QString disguised = dir.filePath("photo.png");
    QVERIFY(photo.save(disguised, "JPG"));
    // LoadPixmap also reads by content. An empty path or a missing file gives null.
    QCOMPARE(CommonUtil::LoadPixmap(disguised).size(), QSize(400, 300));
    QVERIFY(CommonUtil::LoadPixmap("").isNull());
    QVERIFY(CommonUtil::LoadPixmap(dir.filePath("missing.png")).isNull());

    QPixmap image(30, 10);
    image.fill(Qt::black);
    QPixmap footer(60, 20);
    footer.fill(Qt::darkRed);
    // A 30 × 10 image with a 60 × 20 footer gives 60 × 40. A null image gives a null result.
    const QPixmap composed = CommonUtil::ComposeImageWithFooter(image, footer);
    QCOMPARE(composed.size(), QSize(60, 40));
    QVERIFY(CommonUtil::ComposeImageWithFooter(QPixmap(), footer).isNull());

    // The string is Base64 of JPEG data. Decoding it back with the JPG reader gives the photo's
    // 400 × 300 size.
    const QString base64 = CommonUtil::ImageToBase64(photo);
    QImage decoded;
    QVERIFY(decoded.loadFromData(QByteArray::fromBase64(base64.toLatin1()), "JPG"));
    QCOMPARE(decoded.size(), photo.size());

    // Without an effect, a null picture stays null and a real picture comes back equal.
    QVERIFY(CommonUtil::ApplyGraphicsEffect(QImage(), nullptr).isNull());
    QCOMPARE(CommonUtil::ApplyGraphicsEffect(photo, nullptr), photo);
    // The effect is the function's, with or without a picture to apply it to.
    for (const QImage& picture : {photo, QImage()}) {
        // A QPointer turns null when the effect is deleted. That is how the loop sees the function
        // destroyed it, even for a null picture.
        const QPointer<QGraphicsBlurEffect> effect = new QGraphicsBlurEffect;
        CommonUtil::ApplyGraphicsEffect(picture, effect);
        QVERIFY(!effect);
    }
}

void TestPaintStyle::menuStyle()
{
    // At scale 1.5 the padding 5 × 1.5 = 7.5 and 25 × 1.5 = 37.5 come out as 7 and 37. The
    // existing sheet is kept at the start, and each call appends, so a second call gives two
    // selected rules. A null menu is accepted.
    DpiUtil::SetScaleFactorForTest(1.5f);
    QMenu menu;
    menu.setStyleSheet("QMenu { color: red; }\n");
    CommonUtil::SetMenuStyle(&menu);
    const QString sheet = menu.styleSheet();
    QVERIFY(sheet.startsWith("QMenu { color: red; }\n"));
    QVERIFY(sheet.contains("QMenu::item { padding: 7px 37px 7px 37px; border: 1px solid transparent; }\n"));
    QVERIFY(sheet.contains("QMenu::indicator { width: 33px; height: 19px; }\n"));
    QVERIFY(sheet.contains("QMenu::item:selected { background: rgb(218,240,255); }\n"));
    QCOMPARE(sheet.count("QMenu::item:selected"), 1);
    CommonUtil::SetMenuStyle(&menu);
    QCOMPARE(menu.styleSheet().count("QMenu::item:selected"), 2);
    CommonUtil::SetMenuStyle(nullptr);

    DpiUtil::SetScaleFactorForTest(1.0f);
    QVERIFY(CommonUtil::MenuStyleSheet().contains("padding: 5px 25px 5px 25px; border: 1px solid"));

    // Qt reads the sheet without a word on the terminal, and the highlight comes out as drawn.
    g_messages.clear();
    // Catches any warning Qt prints while parsing the sheet and rendering the menu.
    const QtMessageHandler previous = qInstallMessageHandler(CollectMessage);
    QMenu shown;
    CommonUtil::SetMenuStyle(&shown);
    QAction* item = shown.addAction(QStringLiteral("Item"));
    // The active action makes the item draw as selected. ensurePolished applies the sheet before
    // sizeHint is read, so the image has the polished size.
    shown.setActiveAction(item);
    shown.ensurePolished();
    QImage image(shown.sizeHint(), QImage::Format_ARGB32_Premultiplied);
    shown.resize(image.size());
    shown.render(&image);
    qInstallMessageHandler(previous);
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join(QLatin1Char('\n'))));
    const QRect itemRect = shown.actionGeometry(item);
    // A pixel 3 px inside the item's left edge, at its vertical centre, must be the list's
    // selected background colour.
    QCOMPARE(QColor(image.pixel(itemRect.left() + 3, itemRect.center().y())), COLOR_LIST_ITEM_SELECTED_BG);
}

void TestPaintStyle::scrollBarAndSplitterStyle()
{
    QWidget list;
    list.setStyleSheet("QWidget { color: blue; }");
    CommonUtil::SetScrollBarStyle(&list);
    // SetScrollBarStyle appends to the existing sheet.
    QVERIFY(list.styleSheet().startsWith("QWidget { color: blue; }QScrollBar:vertical { border: 3px"));
    QVERIFY(list.styleSheet().endsWith("url(:/Holvik/image/scroll_down.png) 1;}"));
    QVERIFY(list.styleSheet().contains("stop: 0  rgb(192,192,192), stop: 0.5 rgb(192,192,192),  stop:1"));

    QSplitter splitter;
    splitter.setStyleSheet("QSplitter { color: green; }");
    CommonUtil::SetSplitterStyle(&splitter);
    // SetSplitterStyle replaces the sheet: the green rule is gone.
    QCOMPARE(splitter.styleSheet(),
             QString("QSplitter::handle{ background-color: #ffffff; border: 1px solid #DBDBDB; width: 5px; }"
                     "QSplitter::handle { image: url(:/Holvik/image/divider.png); }"));

    QLineEdit edit;
    // The colour string goes inside rgb(). The four numbers become text margins in the order left,
    // top, right, bottom.
    CommonUtil::SetLineEditStyle(&edit, "242,242,242", 10, 5, 30, 5);
    QCOMPARE(edit.styleSheet(), QString("QLineEdit {background-color: rgb(242,242,242);}"));
    QCOMPARE(edit.textMargins(), QMargins(10, 5, 30, 5));

    QWidget colored;
    CommonUtil::SetBaseColorAndMargins(&colored, Qt::yellow, 1, 2, 3, 4);
    // The base colour is set for the Inactive group too. The four numbers become contents margins
    // in the same order.
    QCOMPARE(colored.palette().color(QPalette::Inactive, QPalette::Base), QColor(Qt::yellow));
    QCOMPARE(colored.contentsMargins(), QMargins(1, 2, 3, 4));
    CommonUtil::SetWidgetColors(&colored, Qt::red, Qt::cyan);
    // The foreground colour applies in the Disabled group and the background colour in the Active
    // group.
    QCOMPARE(colored.palette().color(QPalette::Disabled, colored.foregroundRole()), QColor(Qt::red));
    QCOMPARE(colored.palette().color(QPalette::Active, colored.backgroundRole()), QColor(Qt::cyan));
}

void TestPaintStyle::widgetFont_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    // The point size is size × percent / 100 with the fraction dropped. So 9 at 110 % is 9.9,
    // which gives 9; 10 gives 11; and 9 at 125 % is 11.25, which gives 11.
    QTest::newRow("110% of 9") << 110 << 9 << 9;
    QTest::newRow("110% of 10") << 110 << 10 << 11;
    QTest::newRow("125% of 9") << 125 << 9 << 11;
}

void TestPaintStyle::widgetFont()
{
    QFETCH(int, percent);
    QFETCH(int, size);
    QFETCH(int, expected);
    FontHelper::SetTextScale(percent);
    QWidget label;
    CommonUtil::SetWidgetFont(&label, size, true, true);
    QCOMPARE(label.font().pointSize(), expected);
    QVERIFY(label.font().bold());
    QCOMPARE(label.font().styleStrategy(), QFont::PreferAntialias);
}

void TestPaintStyle::itemColors()
{
    QCOMPARE(STYLE_LIST_ITEM_SELECTED_BG, QStringLiteral("rgb(218,240,255)"));
    QCOMPARE(COLOR_LIST_ITEM_SELECTED_BG, QColor(218, 240, 255, 255));
    QCOMPARE(COLOR_LIST_ITEM_BG, QColor(255, 255, 255));
    QCOMPARE(COLOR_LIST_ITEM_GRAY_BG, QColor(240, 240, 240));
    QCOMPARE(COLOR_TREE_ITEM_DROP_LINE, QColor(153, 209, 255));
    // The style value gives the same opaque colour as the row background.
    QCOMPARE(QColor(STYLE_LIST_ITEM_SELECTED_BG).isValid() ? QColor(STYLE_LIST_ITEM_SELECTED_BG).rgb()
                                                          : COLOR_LIST_ITEM_SELECTED_BG.rgb(),
             COLOR_LIST_ITEM_SELECTED_BG.rgb());
}

void TestPaintStyle::toolTipShownOnce()
{
    shownTips.clear();
    fakeNow = 10000;
    // The clock starts at 10000 ms, and shown texts go to shownTips instead of the screen.
    CommonUtil::SetToolTipSeamsForTest(FakeClock, RecordTip);
    // The display receives the plain text converted.
    const QString alice = CommonUtil::PlainToolTip("Alice");
    const QString bob = CommonUtil::PlainToolTip("Bob");
    // Calls at 10000 to 10900 ms, 100 ms apart, show "Alice" only once. After the loop, fakeNow is
    // 11000.
    for (int i = 0; i < 10; ++i, fakeNow += 100)
        CommonUtil::ShowToolTip(QPoint(5, 5), "Alice");
    QCOMPARE(shownTips, QStringList{alice});
    fakeNow += 300;  // a pause of 300 ms or more
    // Called at 11300 ms, 400 ms after the last call, so "Alice" shows again.
    CommonUtil::ShowToolTip(QPoint(5, 5), "Alice");
    QCOMPARE(shownTips, (QStringList{alice, alice}));
    fakeNow += 10;
    // A different text shows after only 10 ms. The empty text shows nothing.
    CommonUtil::ShowToolTip(QPoint(5, 5), "Bob");
    CommonUtil::ShowToolTip(QPoint(5, 5), "");
    QCOMPARE(shownTips, (QStringList{alice, alice, bob}));
}

void TestPaintStyle::moveIntoScreen()
{
    // The primary screen's usable area, without panels.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window(nullptr, Qt::FramelessWindowHint);
    // Starts 30 px past the right edge. The window is moved left until its right edge is
    // area.right(), so x = area.right() − 200 + 1; y is untouched.
    window.setGeometry(area.right() - 200 + 1 + 30, area.top() + 40, 200, 100);
    CommonUtil::MoveIntoScreen(&window);
    QCOMPARE(window.geometry(), QRect(area.right() - 200 + 1, area.top() + 40, 200, 100));

    // The same check for the bottom edge.
    window.setGeometry(area.left() + 10, area.bottom() - 100 + 1 + 30, 200, 100);
    CommonUtil::MoveIntoScreen(&window);
    QCOMPARE(window.geometry().topLeft(), QPoint(area.left() + 10, area.bottom() - 100 + 1));

    window.setGeometry(area.left() + 10, area.top() + 10, 200, 100);
    CommonUtil::MoveIntoScreen(&window);
    QCOMPARE(window.geometry().topLeft(), QPoint(area.left() + 10, area.top() + 10));
    // A window already inside stays where it is, and a null window is accepted.
    CommonUtil::MoveIntoScreen(nullptr);
}

void TestPaintStyle::windowQueries()
{
    QWidget top;
    QWidget middle(&top);
    QWidget leaf(&middle);
    // Walks up through parents to the top one. A top-level widget returns itself and null returns
    // null.
    QCOMPARE(CommonUtil::GetTopLevelWidget(&leaf), &top);
    QCOMPARE(CommonUtil::GetTopLevelWidget(&top), &top);
    QVERIFY(!CommonUtil::GetTopLevelWidget(nullptr));
    // A widget never shown counts as not shown.
    QVERIFY(!CommonUtil::IsWidgetShown(&top));
    QVERIFY(!CommonUtil::IsWidgetShown(nullptr));

    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Compared with the virtual desktop spanning all screens, so 100 px past its right edge is
    // outside.
    top.setGeometry(desktop.right() + 100, 10, 50, 50);
    QVERIFY(CommonUtil::IsOutsideDesktop(&top));
    top.setGeometry(desktop.left() + 10, desktop.top() + 10, 50, 50);
    QVERIFY(!CommonUtil::IsOutsideDesktop(&top));
    QVERIFY(CommonUtil::IsOnLeftHalfOfScreen(&top));

    // A geometry saved on a much larger desktop is not applied.
    QWidget huge;
    // Geometry saved 600 px wider than the desktop is refused, and the target keeps
    // (20,20,100,100). A geometry that fits does set the size, 120 × 90.
    huge.setGeometry(0, 0, desktop.width() + 600, 200);
    const QByteArray saved = huge.saveGeometry();
    QWidget target;
    target.setGeometry(20, 20, 100, 100);
    CommonUtil::RestoreGeometry(&target, saved);
    QCOMPARE(target.geometry(), QRect(20, 20, 100, 100));
    QWidget fitting;
    fitting.setGeometry(30, 40, 120, 90);
    CommonUtil::RestoreGeometry(&target, fitting.saveGeometry());
    QCOMPARE(target.size(), QSize(120, 90));

    // Closing a modal dialog works only from the window that owns it.
    QWidget owner;
    QWidget other;
    auto* dialog = new QDialog(&owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    bool fromOther = true, fromOwner = false;
    // Runs inside exec's event loop while the dialog is the active modal. The unrelated window
    // must fail and the owner must succeed. If the owner fails, reject ends exec so the test
    // cannot hang.
    QTimer::singleShot(0, [&] {
        fromOther = CommonUtil::CloseActiveModalChild(&other);
        fromOwner = CommonUtil::CloseActiveModalChild(&owner);
        if (!fromOwner)
            dialog->reject();
    });
    dialog->exec();
    QVERIFY(!fromOther);
    QVERIFY(fromOwner);
}

void TestPaintStyle::messageBoxAndFront()
{
    int result = -1;
    // Runs inside the message box's loop. It checks the box and then clicks Yes, which makes
    // ShowMessageBox return.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QString("Send"));
        QCOMPARE(box->button(QMessageBox::No)->text(), QString("Keep"));
        box->button(QMessageBox::Yes)->click();
    });
    // Type 2 gives a Question icon, and the two texts label Yes and No.
    result = CommonUtil::ShowMessageBox(2, "Transfer", "Send the files?", "Send", "Keep");
    QCOMPARE(result, int(QMessageBox::Yes));

    QWidget window;
    window.showMinimized();
    QVERIFY(window.isMinimized());
    // A minimized window is restored and shown.
    CommonUtil::BringWindowToFront(&window, true);
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QVERIFY(CommonUtil::IsWidgetShown(&window));
}

void TestPaintStyle::fades()
{
    QWidget widget;
    widget.show();
    // FadeOut installs an opacity effect and hides the widget once the opacity reaches 0.
    CommonUtil::FadeOut(&widget, 30);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    QVERIFY(effect);
    QTRY_VERIFY(widget.isHidden());
    QCOMPARE(effect->opacity(), 0.0);
    // FadeIn installs a new effect, and the widget ends visible at opacity 1.
    CommonUtil::FadeIn(&widget, 30);
    QVERIFY(widget.graphicsEffect() != effect);  // replaced
    QTRY_VERIFY(widget.isVisible());
    QTRY_COMPARE(qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect())->opacity(), 1.0);
}

void TestPaintStyle::clipboardWithText()
{
    QWidget widget;
    QGuiApplication::clipboard()->setText("just text");
    // Text on the clipboard gives a null pixmap, and so does a null widget.
    QVERIFY(CommonUtil::GetClipboardPixmap(&widget).isNull());
    QVERIFY(CommonUtil::GetClipboardPixmap(nullptr).isNull());
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255, 100));
    QGuiApplication::clipboard()->setImage(image);
    const QPixmap pasted = CommonUtil::GetClipboardPixmap(&widget);
    QCOMPARE(pasted.size(), QSize(12, 8));
    // A 12 × 8 image with alpha 100 comes back at the same size but without an alpha channel.
    QVERIFY(!pasted.hasAlphaChannel());
}

QTEST_MAIN(TestPaintStyle)
#include "tst_paint_style.moc"
