// The image viewer window and the profile picture viewer: cards and notices, progress, placing,
// zoom limits, the wheel, the "Open" link, the stored layout and tool box, copying; the profile
// viewer's caption, menu and absent paging.

#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "image/PictureReductions.h"
#include "image/ProfileImageViewer.h"
#include "tests/image/ViewerFixture.h"
#include "tests/org/OrgFixture.h"

#include <QtCore/QDir>
#include <QtCore/QTranslator>
#include <QtGui/QClipboard>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtTest/QtTest>

#include <memory>

using namespace ViewerFixture;

// Tests for the image viewer window, the reduced copies of large pictures, and the profile viewer.
// Each test drives a fresh RecordingViewer through ShowImage, the zoom, rotate and copy slots, and
// mouse, wheel and key events. It then checks the placed geometry, the card text, the calls the
// viewer recorded and the values written to UserConfig. init rebuilds the user settings before
// every test and cleanup drops the viewer, so no zoom state, recorded call or stored geometry
// passes from one test to the next. Each viewer test shows the window and waits for it before
// showing a picture, so placing works against the real window size.
class TestImageViewer : public QObject
{
    Q_OBJECT

private slots:
    // Installed once for the whole run, so every compared caption, notice and menu text is the
    // English one. A scale factor of 1.0 keeps the compared widget sizes equal to the picture
    // sizes in pixels.
    void initTestCase()
    {
        QVERIFY(OrgFixture::InstallEnglish(english_));
        DpiUtil::SetScaleFactorForTest(1.0f);
    }

    // Every test starts from the same settings: layout kept, no stored geometry and the tool box
    // shown. The escape and tool box tests read these values back, and the wheel and zoom tests
    // rely on the recorded call list of a new viewer being empty.
    void init()
    {
        CreateUserConfig(QStringLiteral("viewer@vrel.example"));
        UserConfig::GetInstance()->SetMaintainLayout(true);
        UserConfig::GetInstance()->SetImageViewGeometry(QByteArray());
        UserConfig::GetInstance()->SetImageViewShowToolBox(true);
        viewer_ = std::make_unique<RecordingViewer>();
    }

    void cleanup()
    {
        // The viewer is destroyed after each test, so the next init builds a new one under that
        // test's fresh settings.
        viewer_.reset();
    }

    // ---- cards and notices

    void cardsAndNotices_data()
    {
        // The rows expect the deleted notice whenever the owner is kAllOnesId, and the expired
        // notice for id "AA" with owner 104, for both type 1 and type 2. Type 3 always gets the
        // player notice. Only a plain type 1 file shows its name with the Open link, and a plain
        // type 2 picture shows no card text at all.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<quint64>("owner");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("link");
        const QString deleted = QStringLiteral("The original file is deleted or unavailable.");
        const QString expired = QStringLiteral("The original file has expired and cannot be loaded.");
        QTest::newRow("file, owner gone") << 1 << "F1" << kAllOnesId << deleted << false;
        QTest::newRow("picture, owner gone") << 2 << "F1" << kAllOnesId << deleted << false;
        QTest::newRow("file, expired") << 1 << "AA" << quint64(104) << expired << false;
        QTest::newRow("picture, expired") << 2 << "AA" << quint64(104) << expired << false;
        QTest::newRow("video") << 3 << "F1" << quint64(104)
                               << "To watch, please play in a separate player after you save the file." << false;
        QTest::newRow("file") << 1 << "F1" << quint64(104) << "report.pdf" << true;
        QTest::newRow("picture") << 2 << "F1" << quint64(104) << "" << false;
    }
    void cardsAndNotices()
    {
        QFETCH(int, type);
        QFETCH(QString, id);
        QFETCH(quint64, owner);
        QFETCH(QString, text);
        QFETCH(bool, link);
        // The window is shown and exposed first, so the card is laid out in a real window.
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        file_info file = File(id, type, QStringLiteral("report.pdf"), owner);
        viewer_->ShowImage(file, Picture(80, 80));
        // Painted at once, so the card text and link rectangle read below belong to this picture.
        viewer_->repaint();
        QCOMPARE(viewer_->CardText(), text);
        // Card or not, every row leaves a non-null image.
        QVERIFY(!viewer_->Image().isNull());
        QCOMPARE(!viewer_->OpenLinkRect().isNull(), link);
        // Only the plain picture is shown as it is, at its own 80 x 80 size; the size of a card's
        // image is not checked.
        if (type == 2 && text.isEmpty())
            QCOMPARE(viewer_->Image().size(), QSize(80, 80));
    }

    void progressWhileNothingArrived()
    {
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        // A null pixmap stands for a download with nothing arrived yet: the image stays null and
        // progress starts at 0.
        viewer_->ShowImage(File(QStringLiteral("F1"), 2, QStringLiteral("a.png")), QPixmap());
        QVERIFY(viewer_->Image().isNull());
        QCOMPARE(viewer_->Progress(), 0);
        bool cancel = false;
        // Progress is a percentage of received over total: 50 of 200 gives 25.
        ImageViewer::OnDownloadProgress(viewer_.get(), QString(), 50, 200, cancel);
        QCOMPARE(viewer_->Progress(), 25);
        // A total of 0 leaves the last percentage as it was (25) rather than dividing by zero.
        ImageViewer::OnDownloadProgress(viewer_.get(), QString(), 70, 0, cancel);
        QCOMPARE(viewer_->Progress(), 25);
        // Progress reports never set the cancel flag.
        QVERIFY(!cancel);
        // The loading picture is placed like an image.
        QCOMPARE(viewer_->ImageWidget()->size(), QSize(100, 100).boundedTo(viewer_->ImageWidget()->size()));
    }

    // ---- placing and zoom

    void fitPlacesSmallCentredAndLargeAtTheMargin()
    {
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        // Read before any picture is shown, so the expected geometries below are relative to the
        // window itself.
        const QSize window = viewer_->size();
        viewer_->ShowImage(File(QStringLiteral("F1"), 2, QStringLiteral("a.png")), Picture(100, 80));
        // A picture smaller than the window is centred at its own size. In a W x H window, 100 x
        // 80 lands at (W/2 - 50, H/2 - 40).
        QCOMPARE(viewer_->ImageWidget()->geometry(),
                 QRect(window.width() / 2 - 50, window.height() / 2 - 40, 100, 80));
        // Fully inside the window, the picture cannot be dragged.
        QVERIFY(!viewer_->IsDraggable());
        viewer_->ShowImage(File(QStringLiteral("F2"), 2, QStringLiteral("b.png")), Picture(2000, 1000));
        // A picture larger than the window gets an image widget covering the window less a 2-pixel
        // margin on each side.
        QCOMPARE(viewer_->ImageWidget()->geometry(), QRect(2, 2, window.width() - 4, window.height() - 4));
        // At its own size it is larger than the window: it can be dragged.
        viewer_->OnButtonViewOriginal();
        QCOMPARE(viewer_->ImageWidget()->size(), QSize(2000, 1000));
        QVERIFY(viewer_->IsDraggable());
    }

    void zoomStopsAtItsLimits()
    {
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        viewer_->ShowImage(File(QStringLiteral("F1"), 2, QStringLiteral("a.png")), Picture(100, 80));
        // One step in from 100 x 80 gives 240 x 220: both sides grow by 140. That is the same
        // growth the Ctrl wheel rows expect.
        viewer_->OnImageZoomIn();
        QCOMPARE(viewer_->ImageWidget()->size(), QSize(240, 220));
        QVERIFY(viewer_->ZoomFactor() > 2.0);
        // Above twice its size: refused.
        viewer_->OnImageZoomIn();
        // The refused step leaves the size exactly as it was.
        QCOMPARE(viewer_->ImageWidget()->size(), QSize(240, 220));

        viewer_->ShowImage(File(QStringLiteral("F2"), 2, QStringLiteral("b.png")), Picture(2000, 1000));
        QRect last;
        // Three steps out from a 2000 x 1000 picture bring the factor under 0.1. The geometry
        // after the last accepted step is kept for comparison.
        for (int i = 0; i < 3; ++i) {
            viewer_->OnImageZoomOut();
            last = viewer_->ImageWidget()->geometry();
        }
        QVERIFY(viewer_->ZoomFactor() < 0.1);
        viewer_->OnImageZoomOut();
        // A fourth step out is refused, so the geometry matches the third step's.
        QCOMPARE(viewer_->ImageWidget()->geometry(), last);

        // Not a picture: no zoom at all.
        viewer_->ShowImage(File(QStringLiteral("F3"), 3, QStringLiteral("c.mp4")), Picture(100, 80));
        const QRect video = viewer_->ImageWidget()->geometry();
        viewer_->OnImageZoomIn();
        // The geometry of a type 3 card is unchanged by a zoom step.
        QCOMPARE(viewer_->ImageWidget()->geometry(), video);
    }

    void wheel_data()
    {
        // Without modifiers, a positive delta pages to the previous picture and a negative one to
        // the next, and each records one call. Ctrl changes the width by 140 either way and
        // records nothing. Shift, alone or with Ctrl, does neither.
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("growth");
        QTest::newRow("plain, away") << 120 << int(Qt::NoModifier) << "GoPrevious" << 0;
        QTest::newRow("plain, towards") << -120 << int(Qt::NoModifier) << "GoNext" << 0;
        QTest::newRow("ctrl, away") << 120 << int(Qt::ControlModifier) << "" << 140;
        QTest::newRow("ctrl, towards") << -120 << int(Qt::ControlModifier) << "" << -140;
        QTest::newRow("shift") << 120 << int(Qt::ShiftModifier) << "" << 0;
        QTest::newRow("ctrl and shift") << 120 << int(Qt::ControlModifier | Qt::ShiftModifier) << "" << 0;
    }
    void wheel()
    {
        QFETCH(int, delta);
        QFETCH(int, modifiers);
        QFETCH(QString, call);
        QFETCH(int, growth);
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        viewer_->ShowImage(File(QStringLiteral("F1"), 2, QStringLiteral("a.png")), Picture(400, 300));
        // Taken after placing, so growth is measured against the picture's fitted size.
        const QSize before = viewer_->ImageWidget()->size();
        Wheel(viewer_.get(), delta, Qt::KeyboardModifiers(modifiers));
        // The recorded calls are compared whole: a paging row must record exactly one call, and a
        // zoom or ignored row none.
        QCOMPARE(viewer_->calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(viewer_->ImageWidget()->width(), before.width() + growth);
    }

    // ---- the "Open" link

    void openLinkClicks_data()
    {
        // Both offsets are added to the link's centre. Press and release about 3 pixels apart
        // opens the file; 6 or 25 pixels apart does not, even with both ends on the link. A press
        // outside the link never opens it.
        QTest::addColumn<QPoint>("pressOffset");
        QTest::addColumn<QPoint>("releaseOffset");
        QTest::addColumn<bool>("opens");
        QTest::newRow("press and release on it") << QPoint(0, 0) << QPoint(3, 1) << true;
        QTest::newRow("released 25 pixels away") << QPoint(0, 0) << QPoint(25, 0) << false;
        QTest::newRow("released 6 pixels away, still on it") << QPoint(-3, 0) << QPoint(3, 0) << false;
        QTest::newRow("pressed outside, released on it") << QPoint(0, 40) << QPoint(0, 0) << false;
    }
    void openLinkClicks()
    {
        QFETCH(QPoint, pressOffset);
        QFETCH(QPoint, releaseOffset);
        QFETCH(bool, opens);
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        viewer_->ShowImage(File(QStringLiteral("F1"), 1, QStringLiteral("report.pdf")), Picture(80, 80));
        viewer_->repaint();
        // Read after the repaint; the check below makes sure the type 1 file really has a link.
        const QRect link = viewer_->OpenLinkRect();
        QVERIFY(!link.isNull());
        QTest::mousePress(viewer_.get(), Qt::LeftButton, Qt::NoModifier, link.center() + pressOffset);
        QTest::mouseRelease(viewer_.get(), Qt::LeftButton, Qt::NoModifier, link.center() + releaseOffset);
        // Opening is recorded as the single call OpenFile; every other row records nothing.
        QCOMPARE(viewer_->calls, opens ? QStringList{QStringLiteral("OpenFile")} : QStringList());
    }

    // ---- layout and tool box

    void escapeStoresTheGeometry_data()
    {
        // init cleared the stored geometry, so a non-empty value afterwards can only come from
        // Escape. Geometry is stored only when the layout is kept.
        QTest::addColumn<bool>("maintain");
        QTest::newRow("layout kept") << true;
        QTest::newRow("layout not kept") << false;
    }
    void escapeStoresTheGeometry()
    {
        QFETCH(bool, maintain);
        UserConfig::GetInstance()->SetMaintainLayout(maintain);
        // Shown active, so the Escape key click reaches the window.
        QVERIFY(ShowActive(Shown()));
        QTest::keyClick(viewer_.get(), Qt::Key_Escape);
        // Escape hides the window.
        QVERIFY(!viewer_->isVisible());
        QCOMPARE(!UserConfig::GetInstance()->ImageViewGeometry().isEmpty(), maintain);
    }

    void showAlwaysIsStored()
    {
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        // Checked on opening because init set the tool box setting to true.
        QAbstractButton* box = Button(viewer_.get(), "showCheckBox_");
        QVERIFY(box->isChecked());
        // One click writes the setting at once; nothing else needs to happen first.
        box->click();
        QCOMPARE(UserConfig::GetInstance()->ImageViewShowToolBox(), false);
        // Unchecked: the tools follow the mouse.
        QTest::mouseMove(viewer_.get(), viewer_->rect().center());
        // With the box unchecked and the mouse in the middle, the tools are hidden.
        QVERIFY(!viewer_->ToolsVisible());
        // Five pixels above the bottom edge is close enough to bring the tools back.
        QTest::mouseMove(viewer_.get(), QPoint(viewer_->width() / 2, viewer_->height() - 5));
        QVERIFY(viewer_->ToolsVisible());
        // Clicking again restores true, leaving the setting as init set it.
        box->click();
        QCOMPARE(UserConfig::GetInstance()->ImageViewShowToolBox(), true);
    }

    void withoutUserSettingsTheDefaultsHold()
    {
        // Deleting the instance leaves GetInstance null. The rest of the test shows the viewer
        // then uses its defaults (box checked, tools shown) and can still be clicked and closed.
        delete UserConfig::GetInstance();
        QVERIFY(!UserConfig::GetInstance());
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        QVERIFY(ViewerFixture::Button(viewer_.get(), "showCheckBox_")->isChecked());
        QVERIFY(viewer_->ToolsVisible());
        Button(viewer_.get(), "showCheckBox_")->click();
        viewer_->close();
        QVERIFY(!viewer_->isVisible());
    }

    void copyPutsThePictureOnTheClipboard()
    {
        // A host that records calls, so the tray notice can be checked below.
        RecordingHost host;
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        // With nothing shown, copying records no host call.
        viewer_->OnImageCopy();
        QVERIFY(host.calls.isEmpty());  // nothing to copy yet
        viewer_->ShowImage(File(QStringLiteral("F1"), 2, QStringLiteral("a.png")), Picture(64, 48, Qt::red));
        viewer_->OnImageCopy();
        // The clipboard receives a pixmap at the picture's own size.
        QCOMPARE(QGuiApplication::clipboard()->pixmap().size(), QSize(64, 48));
        // A successful copy records exactly one tray notice.
        QCOMPARE(host.calls, QStringList{QStringLiteral("ShowTrayMessage:Notice,Image copied.")});
    }

    void rotateTurnsAQuarter()
    {
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        viewer_->ShowImage(File(QStringLiteral("F1"), 2, QStringLiteral("a.png")), Picture(64, 48));
        viewer_->OnImageRotate();
        // A quarter turn swaps the sides: 64 x 48 becomes 48 x 64.
        QCOMPARE(viewer_->Image().size(), QSize(48, 64));
    }

    // ---- reduced copies of large pictures

    void halfIsTheMeanOfEachBlock()
    {
        // Only the top-left 2 x 2 block has non-black pixels, so the single output pixel is their
        // mean.
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(QColor(0, 0, 0));
        image.setPixel(0, 0, qRgb(255, 255, 255));
        image.setPixel(1, 0, qRgb(255, 0, 0));
        image.setPixel(0, 1, qRgb(1, 2, 3));
        image.setPixel(1, 1, qRgb(3, 2, 1));
        // The extra 2 in each sum of the comment below is half the divisor, so each mean is
        // rounded to nearest, not down. Red is 516 / 4 = 129 where plain division of 514 would
        // give 128.
        const QImage half = PictureReductions::Half(image);
        // The odd last row and column are left out.
        QCOMPARE(half.size(), QSize(1, 1));
        QCOMPARE(QColor(half.pixel(0, 0)), QColor(129, 65, 65));  // (255+255+1+3+2)/4, (255+2+2+2)/4, (255+3+1+2)/4

        QImage translucent(2, 2, QImage::Format_ARGB32);
        translucent.fill(QColor(200, 100, 0, 128));
        // An input with alpha keeps an alpha channel in its half.
        QVERIFY(PictureReductions::Half(translucent).hasAlphaChannel());
        // A width of 1 halves to 0, and the result is a null image.
        QCOMPARE(PictureReductions::Half(QImage(1, 5, QImage::Format_RGB32)), QImage());
    }

    void reductionsHalveDownToTheirFloor()
    {
        // A 2000 x 2000 picture gets no reduced copy at all.
        QVERIFY(PictureReductions::Make(QImage(2000, 2000, QImage::Format_RGB32)).isEmpty());
        QImage photo(6000, 4000, QImage::Format_RGB32);
        photo.fill(QColor(10, 120, 200));
        const QVector<QImage> levels = PictureReductions::Make(photo);
        QVector<QSize> sizes;
        for (const QImage& level : levels)
            sizes << level.size();
        // Halving 6000 x 4000 gives two copies and stops before a 750 x 500 one. The list is
        // ordered largest first.
        QCOMPARE(sizes, (QVector<QSize>{QSize(3000, 2000), QSize(1500, 1000)}));
        // A uniform fill keeps its exact colour through the averaging.
        QCOMPARE(QColor(levels.last().pixel(100, 100)), QColor(10, 120, 200));

        QVector<QPixmap> pixmaps;
        for (const QImage& level : levels)
            pixmaps << QPixmap::fromImage(level);
        const QPixmap original = QPixmap::fromImage(photo);
        // Nearest picks the smallest copy not smaller than the target: 1400 x 933 fits within 1500
        // x 1000.
        QCOMPARE(PictureReductions::Nearest(original, pixmaps, QSize(1400, 933)).size(), QSize(1500, 1000));
        // 1600 x 1066 is larger than 1500 x 1000, so the next copy up, 3000 x 2000, is chosen.
        QCOMPARE(PictureReductions::Nearest(original, pixmaps, QSize(1600, 1066)).size(), QSize(3000, 2000));
        // 3001 wide exceeds every copy, so the original itself is returned.
        QCOMPARE(PictureReductions::Nearest(original, pixmaps, QSize(3001, 2000)).size(), QSize(6000, 4000));
    }

    void largePicturePaintsFromItsNearestCopy()
    {
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        // In a 1000 x 700 window the fitted picture is at most 1000 wide. The 1500 x 1000 copy is
        // the nearest one at least that large.
        viewer_->resize(1000, 700);
        QImage photo(6000, 4000, QImage::Format_RGB32);
        photo.fill(QColor(200, 40, 40));
        const QVector<QImage> levels = PictureReductions::Make(photo);
        const file_info file = File(QStringLiteral("F1"), 2, QStringLiteral("a.jpg"));
        viewer_->ShowImage(file, QPixmap::fromImage(photo), levels);
        viewer_->ImageWidget()->repaint();
        const QSize fitted = viewer_->ImageWidget()->size();
        QVERIFY(fitted.width() <= 1000);
        // ScaledFromSize reports the size of the source the last paint scaled from.
        QCOMPARE(viewer_->ScaledFromSize(), QSize(1500, 1000));
        const QImage shown = viewer_->ImageWidget()->grab().toImage();
        // The middle pixel of the painted widget still shows the fill colour.
        QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(200, 40, 40));
        // Zoomed in past the half copy's size: the original.
        for (int i = 0; i < 10; ++i)
            viewer_->OnImageZoomIn();
        viewer_->ImageWidget()->repaint();
        // After ten steps in, the paint scales from the 3000 x 2000 copy.
        QCOMPARE(viewer_->ScaledFromSize(), QSize(3000, 2000));
        // Turned, the copies no longer match the picture: never painted from them.
        viewer_->OnImageRotate();
        viewer_->OnButtonViewFit();
        viewer_->ImageWidget()->repaint();
        // After the rotation, the fitted paint scales from the turned picture itself, 4000 x 6000.
        QCOMPARE(viewer_->ScaledFromSize(), QSize(4000, 6000));
        // A card made of a picture never uses the picture's copies.
        viewer_->ShowImage(File(QStringLiteral("F2"), 3, QStringLiteral("b.mp4")), QPixmap::fromImage(photo), levels);
        viewer_->ImageWidget()->repaint();
        // A type 3 card is painted from its own image, whatever copies were passed in.
        QCOMPARE(viewer_->ScaledFromSize(), viewer_->Image().size());
    }

    // A large picture zoomed past half its size paints the part in view straight from itself:
    // no scaled copy larger than the view is made, and what shows is the picture's own part. In
    // view whole, its smooth copy comes from a worker, never from the first paint.
    void largePictureZoomsWithoutCopiesLargerThanTheView()
    {
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        // Fitted, it paints from its 3000 x 2000 copy: too large to scale on the spot.
        viewer_->resize(1600, 1100);
        QImage photo(6000, 4000, QImage::Format_RGB32);
        // Four quarters of different colours, so any paint from the wrong part of the picture
        // shows a wrong colour near the middle.
        const QColor quarters[2][2] = {{QColor(200, 40, 40), QColor(40, 200, 40)}, {QColor(40, 40, 200), QColor(220, 220, 40)}};
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                QPainter painter(&photo);
                painter.fillRect(column * 3000, row * 2000, 3000, 2000, quarters[row][column]);
            }
        }
        viewer_->ShowImage(File(QStringLiteral("F1"), 2, QStringLiteral("a.jpg")), QPixmap::fromImage(photo),
                           PictureReductions::Make(photo));
        // The expected size of the smooth copy: 6000 x 4000 scaled into the image widget, keeping
        // its aspect ratio.
        const QSize fitted = QSize(6000, 4000).scaled(viewer_->ImageWidget()->size(), Qt::KeepAspectRatio);
        // Right after ShowImage the smooth copy is not there yet. QTRY_COMPARE then waits until
        // the worker delivers it.
        QVERIFY(viewer_->ScaledCopySize() != fitted);
        QTRY_COMPARE(viewer_->ScaledCopySize(), fitted);
        // Samples the whole window 30 pixels diagonally out from the image widget's centre into
        // each quarter. This passes only when the picture's middle is painted at the widget's
        // middle.
        const auto quartersAroundTheMiddle = [&] {
            const QImage shown = viewer_->grab().toImage();
            const QPoint middle = viewer_->ImageWidget()->geometry().center();
            for (int row = 0; row < 2; ++row) {
                for (int column = 0; column < 2; ++column) {
                    const QPoint at = middle + QPoint(column ? 30 : -30, row ? 30 : -30);
                    if (QColor(shown.pixel(at)) != quarters[row][column])
                        return false;
                }
            }
            return true;
        };
        QVERIFY(quartersAroundTheMiddle());
        // Its own size, then zoomed out to about 0.75 and in to about 1.16: from the picture itself.
        viewer_->OnButtonViewOriginal();
        for (int i = 0; i < 7; ++i)
            viewer_->OnImageZoomOut();
        // The pass with 0 steps checks the zoomed-out state; the pass with 14 steps checks the
        // state at about 1.16.
        for (const int steps : {0, 14}) {
            for (int i = 0; i < steps; ++i)
                viewer_->OnImageZoomIn();
            QVERIFY(viewer_->ZoomFactor() > 0.5);
            viewer_->ImageWidget()->repaint();
            // Both factors are above 0.5, and the paint scales from the full 6000 x 4000 picture
            // with no scaled copy held.
            QCOMPARE(viewer_->ScaledFromSize(), QSize(6000, 4000));
            QVERIFY(viewer_->ScaledCopySize().isEmpty());
            QVERIFY(quartersAroundTheMiddle());
            // No worker at work either: none can bring a copy later.
            QVERIFY(!viewer_->IsScaling());
        }
        QVERIFY(viewer_->ZoomFactor() > 1.1 && viewer_->ZoomFactor() < 1.2);
    }

    // A worker's copy at the size the window paints the picture is painted as it is: no scaling
    // on the spot, none later.
    void fittedCopyIsPaintedAsItIs()
    {
        QVERIFY(QTest::qWaitForWindowExposed(Shown()));
        viewer_->resize(1600, 1100);
        QImage photo(6000, 4000, QImage::Format_RGB32);
        photo.fill(QColor(30, 120, 200));
        const QVector<QImage> levels = PictureReductions::Make(photo);
        // An empty target size gives no copy.
        QVERIFY(ImageViewer::FittedCopy(photo, levels, QSize()).isNull());
        // A 1500 x 1000 picture already fits inside 1600 x 1100, so no copy is made.
        QVERIFY(ImageViewer::FittedCopy(photo.copy(0, 0, 1500, 1000), {}, QSize(1600, 1100)).isNull());
        // When fitted, FitWindow is the window's size.
        QCOMPARE(viewer_->FitWindow(), QSize(1600, 1100));
        const QImage fitted = ImageViewer::FittedCopy(photo, levels, viewer_->FitWindow());
        // 6000 x 4000 fitted into 1600 x 1100 less a 2-pixel margin on each side (1596 x 1096)
        // gives 1596 x 1064, since 1596 * 4000 / 6000 = 1064.
        QCOMPARE(fitted.size(), QSize(1596, 1064));
        QCOMPARE(QColor(fitted.pixel(800, 500)), QColor(30, 120, 200));
        viewer_->ShowImage(File(QStringLiteral("F1"), 2, QStringLiteral("a.jpg")), QPixmap::fromImage(photo), levels,
                           fitted);
        // A copy passed to ShowImage is kept at exactly its given size.
        QCOMPARE(viewer_->ScaledCopySize(), fitted.size());
        const QImage shown = viewer_->ImageWidget()->grab().toImage();
        QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(30, 120, 200));
        // At its own size the window fits nothing.
        viewer_->OnButtonViewOriginal();
        // At its own size there is no window to fit, so FitWindow is invalid.
        QVERIFY(!viewer_->FitWindow().isValid());
    }

    // ---- the profile viewer

    void profileViewer()
    {
        // A profile picture is shown from the same viewer code, but without paging or file
        // actions.
        ProfileImageViewer profile;
        file_info person;
        person.owner = 0;
        person.type = 2;
        person.name = QStringLiteral("Liam O'Connor");
        profile.ShowPixmap(person, Picture(200, 200));
        QVERIFY(ShowActive(&profile));
        // The caption carries the view mode and the person's name.
        QCOMPARE(profile.windowTitle(), QStringLiteral("View image ( Profile ) [ Fit to screen ] - Liam O'Connor"));
        // Ctrl+1 switches to the original size and Ctrl+0 back to fit, and the caption follows
        // each switch.
        QTest::keyClick(&profile, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(profile.windowTitle(), QStringLiteral("View image ( Profile ) [ Original size ] - Liam O'Connor"));
        QTest::keyClick(&profile, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(profile.windowTitle(), QStringLiteral("View image ( Profile ) [ Fit to screen ] - Liam O'Connor"));

        QStringList texts;
        for (QAction* action : profile.ContextMenu()->actions())
            texts << action->text();
        // The context menu holds exactly these four actions, in this order.
        QCOMPARE(texts, (QStringList{QStringLiteral("Zoom in"), QStringLiteral("Zoom out"), QStringLiteral("Rotate"),
                                     QStringLiteral("Copy to clipboard")}));
        // Paging is disabled and the download and file view buttons are hidden.
        QVERIFY(!Button(&profile, "prevButton_")->isEnabled());
        QVERIFY(!Button(&profile, "nextButton_")->isEnabled());
        QVERIFY(Button(&profile, "downButton_")->isHidden());
        QVERIFY(Button(&profile, "fileViewButton_")->isHidden());

        // Nothing to page: the picture stays.
        const qint64 shown = profile.Image().cacheKey();
        // Arrow keys and a plain wheel do not change the picture, as its unchanged cacheKey shows.
        QTest::keyClick(&profile, Qt::Key_Left);
        QTest::keyClick(&profile, Qt::Key_Right);
        Wheel(&profile, -120, Qt::NoModifier);
        QCOMPARE(profile.Image().cacheKey(), shown);
        // The 200 x 200 picture is shown at its own size.
        QCOMPARE(profile.ImageWidget()->size(), QSize(200, 200));
        Wheel(&profile, 120, Qt::ControlModifier);
        // Ctrl with the wheel zooms as in the main viewer: 200 grows by 140 to 340.
        QCOMPARE(profile.ImageWidget()->size(), QSize(340, 340));
    }

private:
    // Shows the viewer and returns it, so callers can wrap the call in qWaitForWindowExposed or
    // ShowActive.
    QWidget* Shown()
    {
        viewer_->show();
        return viewer_.get();
    }

    // Kept as a member, so the translator installed in initTestCase outlives every test.
    QTranslator english_;
    // Recreated by init and destroyed by cleanup around each test.
    std::unique_ptr<RecordingViewer> viewer_;
};

// QTEST_MAIN supplies the application object and the main function that runs every slot.
QTEST_MAIN(TestImageViewer)
#include "tst_imageviewer.moc"
