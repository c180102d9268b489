// Mouse events go through the window, so that the application's mouse-button state is real.
#define QTEST_QPA_MOUSE_HANDLING

#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "resources/HolvikResources.h"
#include "tests/support/PaintRecorder.h"
#include "widgets/MsgButton.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"
#include "widgets/QSkinColorButton.h"
#include "widgets/QSkinComboBox.h"
#include "widgets/QSkinRadioButton.h"
#include "widgets/QSkinTabButton.h"
#include "widgets/QSkinToggleButton.h"
#include "widgets/TabCountButton.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include <functional>
#include <memory>

namespace {

// Magenta fills the single columns between strip frames; if it shows up in a grab, a frame was
// drawn with its neighbour's edge.
const QColor kGap(255, 0, 255);
// The fill of a hovered combo box and of the selected popup row.
const QColor kLightBlue(218, 240, 255);

// Frames differ in green and blue; within a frame every column has its own red, so a frame cut
// one column off or one pixel too wide shows at once.
QColor FrameColour(int frame, int column)
{
    // Example: frame 2, column 5 is (30, 140, 120). Red stays within 255 up to column 42, and
    // neither green nor blue ever reaches 255, so no frame pixel is pure white.
    return QColor(column * 6, 40 + 50 * frame, 200 - 40 * frame);
}

QImage FrameImage(int frame, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixelColor(x, y, FrameColour(frame, x));
    return image;
}

// `count` frames `width` wide, one gap column between them.
QPixmap Strip(int count, int width, int height)
{
    // Four 30-wide frames give 4 * 30 + 3 = 123 pixels; four 16-wide frames give 67.
    QImage strip(count * width + count - 1, height, QImage::Format_ARGB32);
    strip.fill(kGap);
    QPainter painter(&strip);
    for (int i = 0; i < count; ++i)
        painter.drawImage(i * (width + 1), 0, FrameImage(i, width, height));
    // The painter is ended before the image is turned into a pixmap.
    painter.end();
    return QPixmap::fromImage(strip);
}

QPixmap Uniform(const QColor& colour, int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

QImage Grab(QWidget* widget)
{
    // Converting to ARGB32 makes pixel reads and QImage equality independent of the format a grab
    // happens to return.
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Text on an image is laid out at the image's resolution: give it the widget's, so that what
// the test paints matches what the widget paints.
void MatchResolution(QImage* image, const QWidget* widget)
{
    // Dots per metre are dots per inch divided by 0.0254 metres per inch; 96 dpi gives 3780.
    image->setDotsPerMeterX(qRound(widget->logicalDpiX() / 0.0254));
    image->setDotsPerMeterY(qRound(widget->logicalDpiY() / 0.0254));
}

// Which frame the row of pixels from `left` shows, or -1 when it is not exactly one frame.
int FrameAt(const QImage& image, int left, int y, int width)
{
    // Only frames 0 to 3 are tried, each on every column. A row shifted by one column meets the
    // red of column c + 1 at column c, so it matches no frame and returns -1.
    for (int frame = 0; frame < 4; ++frame) {
        bool all = true;
        for (int c = 0; c < width && all; ++c)
            all = image.pixelColor(left + c, y) == FrameColour(frame, c);
        if (all)
            return frame;
    }
    return -1;
}

// The smallest rectangle holding every pixel that differs.
QRect ChangedBounds(const QImage& a, const QImage& b)
{
    // A null QRect united with a pixel gives that pixel, so the first difference starts the
    // bounds; identical images give a null rectangle. b must be at least as large as a.
    QRect bounds;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Columns holding a pixel that `matches`, as [first, last] runs; runs apart by at most
// `joinGap` empty columns count as one (the letters of one word).
QVector<QPair<int, int>> ColumnRuns(const QImage& image, const std::function<bool(const QColor&)>& matches,
                                    int joinGap = 0)
{
    QVector<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y)
            found = matches(image.pixelColor(x, y));
        if (!found)
            continue;
        // A column joins the last run when that run ended at x - 1 - joinGap or later; with
        // joinGap 2, a run ending at 10 takes column 13 but not 14.
        if (!runs.isEmpty() && runs.last().second >= x - 1 - joinGap)
            runs.last().second = x;
        else
            runs.append(qMakePair(x, x));
    }
    return runs;
}

bool IsGap(const QColor& colour)
{
    return colour == kGap;
}

// Text ink of a colour on white: that channel well above the other two.
bool IsRedInk(const QColor& c)
{
    // The margin of 40 keeps white and grey background out while still counting antialiased ink
    // whose red clearly leads.
    return c.red() - c.green() > 40 && c.red() - c.blue() > 40;
}

bool IsBlueInk(const QColor& c)
{
    return c.blue() - c.red() > 40 && c.blue() - c.green() > 40;
}

}  // namespace

class TestSkinControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sprites_data();
    void sprites();
    void toggleTextOnlyWhenChecked();
    void badges_data();
    void badges();
    void failedSkinFileChangesNothing_data();
    void failedSkinFileChangesNothing();
    void checkFilesFallBackToSecond();
    void highlightedKeyword();
    void boldKeywordEndsAtTheRightEdge_data();
    void boldKeywordEndsAtTheRightEdge();
    void colourButton();
    void comboBox_data();
    void comboBox();
    void comboPopupRows();
    void msgButtonLines();
    void tabTextBesidePictureFits_data();
    void tabTextBesidePictureFits();

private:
    void MoveCursorAway();
    void MoveCursorOnto(QWidget* widget);

    // The top-level window for each test's widgets; init creates it and cleanup destroys it, which
    // also deletes every widget created with it as parent.
    std::unique_ptr<QWidget> host_;
};

void TestSkinControls::initTestCase()
{
    HolvikInitResources();
    // Fusion gives fixed indicator rectangles and drawing whatever the platform's default style,
    // which the pixel positions below depend on.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TestSkinControls::init()
{
    // Reset for every test function, since badge, keyword and popup tests change it.
    DpiUtil::SetScaleFactorForTest(1.0f);
    host_.reset(new QWidget);
    // Placed at (200, 150), the window lies well away from (5, 5), where MoveCursorAway parks the
    // cursor.
    host_->setGeometry(200, 150, 420, 300);
    host_->show();
    QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
    // No widget starts out hovered, so hover rows depend only on MoveCursorOnto.
    MoveCursorAway();
}

void TestSkinControls::cleanup()
{
    host_.reset();
    // Reset again on the way out, after the widgets that used the factor are gone.
    DpiUtil::SetScaleFactorForTest(1.0f);
}

void TestSkinControls::MoveCursorAway()
{
    QCursor::setPos(5, 5);
    // Events are processed so that the move and any leave events reach the widgets before the next
    // grab.
    QCoreApplication::processEvents();
}

void TestSkinControls::MoveCursorOnto(QWidget* widget)
{
    QCursor::setPos(widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2)));
    // QTRY_VERIFY polls, processing events, until the widget reports the cursor over it or the
    // timeout runs out.
    QTRY_VERIFY(widget->underMouse());
}

void TestSkinControls::sprites_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("frame");
    // A 61 x 41 button shows a 30 x 20 frame centred on its centre point at (16, 11) for the
    // normal and hover frames, by halves at (15, 10) for pressed and disabled ones.
    QTest::addColumn<QPoint>("topLeft");

    // 123-pixel strip: frames 30 wide at x 0, 31, 62, 93.
    QTest::newRow("button normal") << "button" << true << false << false << false << 0 << QPoint(16, 11);
    QTest::newRow("button hover") << "button" << true << false << true << false << 1 << QPoint(16, 11);
    QTest::newRow("button pressed") << "button" << true << false << true << true << 2 << QPoint(15, 10);
    QTest::newRow("button disabled") << "button" << false << false << false << false << 3 << QPoint(15, 10);
    // Disabled outweighs hover: the disabled frame shows even under the cursor.
    QTest::newRow("button disabled under cursor")
        << "button" << false << false << true << false << 3 << QPoint(15, 10);
    // 67-pixel check strip: frames 16 wide at x 0, 17, 34, 51.
    QTest::newRow("check unchecked") << "check" << true << false << false << false << 0 << QPoint();
    QTest::newRow("check checked") << "check" << true << true << false << false << 1 << QPoint();
    QTest::newRow("check checked disabled") << "check" << false << true << false << false << 2 << QPoint();
    QTest::newRow("check unchecked disabled") << "check" << false << false << false << false << 3 << QPoint();
    QTest::newRow("radio checked disabled") << "radio" << false << true << false << false << 2 << QPoint();
    QTest::newRow("tab normal") << "tab" << true << false << false << false << 0 << QPoint(16, 11);
    QTest::newRow("tab hover") << "tab" << true << false << true << false << 1 << QPoint(16, 11);
    // Unlike the plain button, a pressed tab keeps its picture at (16, 11).
    QTest::newRow("tab pressed") << "tab" << true << false << true << true << 2 << QPoint(16, 11);
    // Checked outweighs hover for a tab: frame 3 rather than frame 1.
    QTest::newRow("tab checked under cursor") << "tab" << true << true << true << false << 3 << QPoint(16, 11);
    // A disabled tab shows frame 0 even when checked.
    QTest::newRow("tab disabled and checked") << "tab" << false << true << false << false << 0 << QPoint(16, 11);
}

void TestSkinControls::sprites()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(bool, hovered);
    QFETCH(bool, pressed);
    QFETCH(int, frame);
    QFETCH(QPoint, topLeft);

    QAbstractButton* button = nullptr;
    // Both the button strip and the four tab pictures are 30 wide; check and radio set 16 below.
    int frameWidth = 30;
    if (kind == QLatin1String("button")) {
        auto* skin = new QSkinButton(host_.get());
        const QPixmap strip = Strip(4, 30, 20);
        QCOMPARE(strip.width(), 123);
        QVERIFY(skin->SetSkinPixmap(strip, false));
        skin->SetImageSize(30, 20);
        button = skin;
    } else if (kind == QLatin1String("tab")) {
        auto* tab = new QSkinTabButton(host_.get());
        // The tab takes four separate pictures in place of a strip, one frame each.
        QVERIFY(tab->SetSkinPixmaps(QPixmap::fromImage(FrameImage(0, 30, 20)),
                                    QPixmap::fromImage(FrameImage(1, 30, 20)),
                                    QPixmap::fromImage(FrameImage(2, 30, 20)),
                                    QPixmap::fromImage(FrameImage(3, 30, 20))));
        button = tab;
    } else {
        const QPixmap strip = Strip(4, 16, 16);
        QCOMPARE(strip.width(), 67);
        if (kind == QLatin1String("check")) {
            auto* check = new QSkinCheckButton(host_.get());
            QVERIFY(check->SetSkinPixmap(strip));
            button = check;
        } else {
            auto* radio = new QSkinRadioButton(host_.get());
            QVERIFY(radio->SetSkinPixmap(strip));
            button = radio;
        }
        // An indicator of the frame's own size, so that the frame is drawn pixel for pixel.
        button->setStyleSheet(QStringLiteral("::indicator { width: 16px; height: 16px; }"));
        frameWidth = 16;
    }
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(10, 10, 61, 41);
    // Every kind is made checkable, so the rows' checked value applies to all of them.
    button->setCheckable(true);
    button->setChecked(checked);
    button->setEnabled(enabled);
    button->show();

    // Only check and radio rows leave the point null.
    if (topLeft.isNull()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QStyle::SubElement element = kind == QLatin1String("check")
                                               ? QStyle::SE_CheckBoxIndicator
                                               : QStyle::SE_RadioButtonIndicator;
        const QRect indicator = button->style()->subElementRect(element, &option, button);
        // A 16 x 16 indicator proves the stylesheet took effect, so the frame is drawn without
        // scaling.
        QCOMPARE(indicator.size(), QSize(16, 16));
        topLeft = indicator.topLeft();
    }
    if (hovered)
        MoveCursorOnto(button);
    if (pressed)
        QTest::mousePress(button, Qt::LeftButton);

    const QImage image = Grab(button);
    if (pressed)
        QTest::mouseRelease(button, Qt::LeftButton);
    // Rows 5 and 15 both lie inside a 20-high or 16-high frame.
    QCOMPARE(FrameAt(image, topLeft.x(), topLeft.y() + 5, frameWidth), frame);
    QCOMPARE(FrameAt(image, topLeft.x(), topLeft.y() + 15, frameWidth), frame);
    // Nothing of the frame beyond its width, and no gap column anywhere.
    QVERIFY(image.pixelColor(topLeft.x() + frameWidth, topLeft.y() + 5) !=
            FrameColour(frame, frameWidth));
    QCOMPARE(ColumnRuns(image, IsGap).size(), 0);
}

void TestSkinControls::toggleTextOnlyWhenChecked()
{
    QSkinToggleButton toggle(host_.get());
    QVERIFY(toggle.isCheckable());
    toggle.setGeometry(10, 10, 80, 30);
    // Two 40-wide frames with one gap column, 81 pixels in all.
    QVERIFY(toggle.SetSkinPixmap(Strip(2, 40, 24)));
    toggle.show();

    auto grabWithText = [&](const QString& text) {
        toggle.setText(text);
        return Grab(&toggle);
    };
    // While unchecked the text is not drawn: the grab with "ON" equals the one without text.
    QCOMPARE(grabWithText(QStringLiteral("ON")), grabWithText(QString()));
    // The off frame, centred by halves: 80 / 2 - 40 / 2 = 20.
    QCOMPARE(FrameAt(Grab(&toggle), 20, 10, 40), 0);

    toggle.setChecked(true);
    const QImage on = grabWithText(QStringLiteral("ON"));
    QVERIFY(on != grabWithText(QString()));
    // Checked: frame 1 at row 3.
    QCOMPARE(FrameAt(on, 20, 3, 40), 1);
    // Frame pixels are never pure white, so a white pixel can only come from the text.
    bool white = false;
    for (int x = 0; x < on.width() && !white; ++x)
        for (int y = 0; y < on.height() && !white; ++y)
            white = on.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY(white);
}

void TestSkinControls::badges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("x");  // -1: no badge

    // Badge x 16 (the default).
    QTest::newRow("button 1") << "button" << 1.0f << 1 << 16;
    QTest::newRow("button 9") << "button" << 1.0f << 9 << 16;
    QTest::newRow("button 10") << "button" << 1.0f << 10 << 13;
    QTest::newRow("button 99") << "button" << 1.0f << 99 << 13;
    QTest::newRow("button 100") << "button" << 1.0f << 100 << 7;
    QTest::newRow("button 4321") << "button" << 1.0f << 4321 << 7;
    // Zero and negative counts draw nothing at all.
    QTest::newRow("button 0") << "button" << 1.0f << 0 << -1;
    QTest::newRow("button -4") << "button" << 1.0f << -4 << -1;
    QTest::newRow("button 42 at 1.5") << "button" << 1.5f << 42 << 19;
    // A button without a skin picture places its badge the same way.
    QTest::newRow("plain button 5") << "plain" << 1.0f << 5 << 16;
    QTest::newRow("plain button 120") << "plain" << 1.0f << 120 << 7;
    QTest::newRow("plain button -1") << "plain" << 1.0f << -1 << -1;
    // Picture at x 0, no offset; not scaled.
    QTest::newRow("tab 3") << "tab" << 1.0f << 3 << 12;
    QTest::newRow("tab 10") << "tab" << 1.0f << 10 << 9;
    QTest::newRow("tab 100") << "tab" << 1.0f << 100 << 3;
    QTest::newRow("tab 0") << "tab" << 1.0f << 0 << -1;
    QTest::newRow("tab -7") << "tab" << 1.0f << -7 << -1;
    QTest::newRow("tab 10 at 1.5") << "tab" << 1.5f << 10 << 9;
}

void TestSkinControls::badges()
{
    QFETCH(QString, kind);
    QFETCH(float, factor);
    QFETCH(int, count);
    QFETCH(int, x);
    // The factor is set before the widget is built and painted.
    DpiUtil::SetScaleFactorForTest(factor);

    QWidget* widget = nullptr;
    std::function<void(int)> setCount;
    if (kind == QLatin1String("tab")) {
        auto* tab = new TabCountButton(host_.get());
        const QPixmap picture = Uniform(QColor(30, 160, 90), 60, 40);
        // One green picture for all four states, so the badge is the only thing that changes.
        tab->SetSkinPixmaps(picture, picture, picture, picture);
        tab->setFixedSize(60, 40);
        setCount = [tab](int n) { tab->SetCount(n); };
        widget = tab;
    } else {
        auto* button = new QSkinButton(host_.get());
        if (kind == QLatin1String("button"))
            button->SetSkinPixmap(Strip(4, 30, 20), false);
        button->setFixedSize(90, 40);
        setCount = [button](int n) { button->SetBadgeCount(n); };
        widget = button;
    }
    widget->setFocusPolicy(Qt::NoFocus);
    widget->move(10, 10);
    widget->show();

    // Count 0 draws no badge, so this grab is the bare widget.
    setCount(0);
    const QImage baseline = Grab(widget);
    setCount(count);
    const QImage painted = Grab(widget);
    if (x < 0) {
        QCOMPARE(painted, baseline);
        return;
    }
    // The badge lies exactly where the shared badge painter puts it for that count.
    QImage expected = baseline;
    // The copy gets the widget's resolution so that the badge text is laid out just as the widget
    // lays it out.
    MatchResolution(&expected, widget);
    QPainter painter(&expected);
    painter.setFont(widget->font());
    // The badge is drawn by the shared painter onto a copy of the bare grab, at the x the row
    // expects.
    CommonUtil::DrawCountBadge(&painter, 7, QPoint(x, 0), count, 9);
    painter.end();
    const QRect badge = ChangedBounds(baseline, expected);
    // The changed pixels start exactly at (x, 0), so the badge's top left is where the row says.
    QCOMPARE(badge.topLeft(), QPoint(x, 0));
    // The widget's own painting must match that copy pixel for pixel.
    QCOMPARE(painted, expected);
    if (count >= 100) {
        // "99+" whatever the count, as wide as that text's badge.
        setCount(100 + count);
        QCOMPARE(Grab(widget), painted);
        const QFont font = FontHelper(widget).SetPointSize(7, true).SetBold(true).Font();
        // The badge is 12 pixels wider than "99+" set in the bold 7-point font.
        QCOMPARE(badge.width(), QFontMetrics(font).horizontalAdvance(QStringLiteral("99+")) + 12);
    }
}

void TestSkinControls::failedSkinFileChangesNothing_data()
{
    QTest::addColumn<QString>("setter");
    QTest::newRow("QSkinButton::SetSkinPixmapFiles") << "button files";
    QTest::newRow("QSkinToggleButton::SetSkinPixmapFile") << "toggle file";
    QTest::newRow("QSkinToggleButton::SetSkinPixmapFilePair") << "toggle pair";
    QTest::newRow("QSkinTabButton::SetSkinPixmapFiles") << "tab files";
    QTest::newRow("QSkinTabButton::SetSkinPixmapFilePair") << "tab pair";
    QTest::newRow("QSkinCheckButton::SetSkinPixmapFiles") << "check files";
    QTest::newRow("QSkinRadioButton::SetSkinPixmapFiles") << "radio files";
}

void TestSkinControls::failedSkinFileChangesNothing()
{
    QFETCH(QString, setter);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("good.png"));
    // A valid 40 x 24 file; the other path below is never written, so it cannot load.
    QVERIFY(Uniform(QColor(10, 20, 200), 40, 24).save(good));
    const QString missing = dir.filePath(QStringLiteral("missing.png"));

    QWidget* widget = nullptr;
    std::function<bool()> fail;
    if (setter == QLatin1String("button files")) {
        auto* button = new QSkinButton(host_.get());
        // An empty fourth path is accepted in the call that sets up the working pictures.
        QVERIFY(button->SetSkinPixmapFiles(good, good, good, QString()));
        // Each failing call mixes the missing file in among good ones.
        fail = [=] { return button->SetSkinPixmapFiles(good, missing, good, good); };
        widget = button;
    } else if (setter.startsWith(QLatin1String("toggle"))) {
        auto* toggle = new QSkinToggleButton(host_.get());
        QVERIFY(toggle->SetSkinPixmapFile(good));
        toggle->setText(QStringLiteral("on"));
        // Checked and with text, so the toggle shows its checked picture and the text before the
        // failing call.
        toggle->setChecked(true);
        if (setter == QLatin1String("toggle file"))
            fail = [=] { return toggle->SetSkinPixmapFile(missing); };
        else
            fail = [=] { return toggle->SetSkinPixmapFilePair(good, missing); };
        widget = toggle;
    } else if (setter.startsWith(QLatin1String("tab"))) {
        auto* tab = new QSkinTabButton(host_.get());
        QVERIFY(tab->SetSkinPixmapFilePair(good, good));
        if (setter == QLatin1String("tab files"))
            fail = [=] { return tab->SetSkinPixmapFiles(good, good, good, missing); };
        else
            fail = [=] { return tab->SetSkinPixmapFilePair(missing, good); };
        widget = tab;
    } else if (setter == QLatin1String("check files")) {
        auto* check = new QSkinCheckButton(host_.get());
        check->setText(QStringLiteral("check"));
        fail = [=] { return check->SetSkinPixmapFiles(good, missing, good, good); };
        widget = check;
    } else {
        auto* radio = new QSkinRadioButton(host_.get());
        radio->setText(QStringLiteral("radio"));
        fail = [=] { return radio->SetSkinPixmapFiles(good, good, good, missing); };
        widget = radio;
    }
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setGeometry(10, 10, 100, 40);
    widget->show();
    const QImage before = Grab(widget);
    // The call must report failure and leave the painting exactly as it was.
    QVERIFY(!fail());
    QCOMPARE(Grab(widget), before);
}

void TestSkinControls::checkFilesFallBackToSecond()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        paths.append(dir.filePath(QStringLiteral("%1.png").arg(i)));
        // Files 0.png and 1.png hold frames 0 and 1, 16 x 16 each.
        QVERIFY(QPixmap::fromImage(FrameImage(i, 16, 16)).save(paths.last()));
    }
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    QSkinCheckButton check(host_.get());
    check.setStyleSheet(QStringLiteral("::indicator { width: 16px; height: 16px; }"));
    check.setGeometry(10, 10, 100, 30);
    check.setChecked(true);
    check.setEnabled(false);
    check.show();
    // The checked-and-disabled and the unchecked-and-disabled files are missing, and the call
    // still succeeds.
    QVERIFY(check.SetSkinPixmapFiles(paths.at(0), paths.at(1), missing, missing));
    // Checked and disabled: the third frame, which is the second picture again.
    QStyleOptionButton option;
    option.initFrom(&check);
    const QRect indicator = check.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &check);
    // Row 8 is the middle of the 16-high indicator.
    QCOMPARE(FrameAt(Grab(&check), indicator.left(), indicator.top() + 8, 16), 1);

    QSkinRadioButton radio(host_.get());
    // The radio button has no such fallback: with only the fourth file missing, the call fails.
    QVERIFY(!radio.SetSkinPixmapFiles(paths.at(0), paths.at(1), paths.at(1), missing));
}

void TestSkinControls::highlightedKeyword()
{
    QSkinButton button(host_.get());
    // A white picture, so red and blue ink are easy to tell from the background.
    button.SetSkinPixmap(Uniform(Qt::white, 60, 30), true);
    button.setText(QStringLiteral("ab ab"));
    button.SetHighlightText(QStringLiteral("ab"));
    button.SetHighlightColor(Qt::red);
    button.SetTextColor(Qt::blue);
    button.setFocusPolicy(Qt::NoFocus);
    button.setGeometry(10, 10, 200, 40);
    button.show();

    const QImage image = Grab(&button);
    // A join gap of 2 merges the letters of one "ab" into a single run, so two runs mean two
    // separately highlighted words, both in red.
    const QVector<QPair<int, int>> runs = ColumnRuns(image, IsRedInk, 2);
    QCOMPARE(runs.size(), 2);
    // Both words are highlighted and only a blank lies between them, so no blue ink is drawn.
    QCOMPARE(ColumnRuns(image, IsBlueInk).size(), 0);  // the blank between has no ink

    // Both occurrences are as wide as a bold "ab", which is wider than a plain one.
    auto inkWidth = [&](bool bold) {
        // A bare "ab" in red on white, in the button's font and at the button's resolution, bold
        // or normal.
        QImage probe(200, 40, QImage::Format_ARGB32);
        probe.fill(Qt::white);
        MatchResolution(&probe, &button);
        QPainter painter(&probe);
        QFont font = button.font();
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.drawText(QRect(10, 0, 180, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ab"));
        painter.end();
        const QVector<QPair<int, int>> ink = ColumnRuns(probe, IsRedInk, 2);
        // Ink width from the first to the last inked column; -1 when nothing was drawn.
        return ink.isEmpty() ? -1 : ink.last().second - ink.first().first + 1;
    };
    const int bold = inkWidth(true);
    QVERIFY(bold > inkWidth(false));
    QCOMPARE(runs.at(0).second - runs.at(0).first + 1, bold);
    QCOMPARE(runs.at(1).second - runs.at(1).first + 1, bold);
}

// A right-aligned label whose keyword is drawn bold (a count such as "Like 2") is placed by its
// width as drawn: in a button fitted to the plain text beside a picture, the line ends at the
// right edge, not past it, and starts right of the picture.
void TestSkinControls::boldKeywordEndsAtTheRightEdge_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("Like 2, 1.0") << 1.0f << "Like 2" << "2";
    QTest::newRow("Like 2, 1.5") << 1.5f << "Like 2" << "2";
    QTest::newRow("Comment 15, 1.0") << 1.0f << "Comment 15" << "15";
    QTest::newRow("Comment 15, 1.5") << 1.5f << "Comment 15" << "15";
    QTest::newRow("two keywords, 1.0") << 1.0f << "#77" << "7";
}

void TestSkinControls::boldKeywordEndsAtTheRightEdge()
{
    QFETCH(float, scale);
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    DpiUtil::SetScaleFactorForTest(scale);
    QSkinButton button(host_.get());
    button.SetSkinPixmap(Uniform(Qt::green, DpiUtil::Scale(16), DpiUtil::Scale(16)), true);
    button.SetImageSize(DpiUtil::Scale(16), DpiUtil::Scale(16));
    // The picture spans Scale(2) to Scale(18), the least left edge the text may have.
    button.SetImagePos(QPoint(DpiUtil::Scale(2), 0));
    button.SetFontPointSize(9);
    button.SetTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    button.SetTextColor(Qt::black);
    button.SetHighlightText(keyword);
    button.SetHighlightColor(Qt::blue);
    button.setText(text);
    // The width of the text in the button's plain font, without any bold keyword.
    const int plain = QFontMetrics(button.font()).boundingRect(QRect(), Qt::AlignRight | Qt::AlignVCenter, text).width();
    // Ten pixels to spare beside the picture, scaled.
    const int width = plain + DpiUtil::Scale(16) + DpiUtil::Scale(10);
    button.resize(width, DpiUtil::Scale(20));

    // The recorder keeps every text piece painted, so the line's real extent is the union of their
    // boxes.
    PaintRecorder log(button.size());
    button.render(&log);
    QRectF line;
    for (const Painted::Text& piece : log.painted.texts)
        line = line.united(piece.box);
    QVERIFY(!line.isEmpty());
    const QString where = QStringLiteral("button 0 to %1, text %2 to %3").arg(width).arg(line.left()).arg(line.right());
    // Allowing about one pixel for fractional positions, the line ends at the right edge and not
    // past it.
    QVERIFY2(line.right() <= width + 0.01, qPrintable(where));
    QVERIFY2(line.right() >= width - 1.01, qPrintable(where));
    QVERIFY2(line.left() >= DpiUtil::Scale(18), qPrintable(where));
}

void TestSkinControls::colourButton()
{
    QSkinColorButton button(host_.get());
    QVERIFY(button.SetSkinPixmap(Strip(4, 30, 20), false));
    button.setFocusPolicy(Qt::NoFocus);
    button.setGeometry(10, 10, 60, 30);
    button.show();
    button.SetColor(QColor(0, 128, 0));
    // The circle lies in the rectangle adjusted by (6, 5, -20, -5): its centre is (23, 14).
    QImage image = Grab(&button);
    QCOMPARE(image.pixelColor(23, 14), QColor(0, 128, 0));
    // The frame is stretched over the whole button: 30 columns onto 60.
    QCOMPARE(image.pixelColor(59, 0), FrameColour(0, 29));

    button.setEnabled(false);
    // Disabled: the last column of frame 3.
    QCOMPARE(Grab(&button).pixelColor(59, 0), FrameColour(3, 29));
    button.setEnabled(true);
    MoveCursorOnto(&button);
    // Hovered: the last column of frame 1.
    QCOMPARE(Grab(&button).pixelColor(59, 0), FrameColour(1, 29));
}

void TestSkinControls::comboBox_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("hovered") << true << true << kLightBlue;
    QTest::newRow("not hovered") << true << false << QColor(Qt::white);
    // A disabled combo box keeps the white fill even under the cursor.
    QTest::newRow("hovered while disabled") << false << true << QColor(Qt::white);
}

void TestSkinControls::comboBox()
{
    QFETCH(bool, enabled);
    QFETCH(bool, hovered);
    QFETCH(QColor, fill);
    QSkinComboBox combo(host_.get());
    combo.addItems({QStringLiteral("one"), QStringLiteral("two")});
    combo.setGeometry(10, 10, 150, 30);
    combo.setEnabled(enabled);
    combo.show();
    if (hovered)
        MoveCursorOnto(&combo);
    const QImage image = Grab(&combo);
    // (3, 3) lies inside the border, in the fill.
    QCOMPARE(image.pixelColor(3, 3), fill);
    // The grey border runs along the edges.
    QCOMPARE(image.pixelColor(0, 15), QColor(205, 205, 205));
    QCOMPARE(image.pixelColor(149, 15), QColor(205, 205, 205));
}

void TestSkinControls::comboPopupRows()
{
    QSkinComboBox combo(host_.get());
    combo.addItems({QStringLiteral("a"), QStringLiteral("a much longer row text than the others"),
                    QStringLiteral("c")});
    combo.setGeometry(10, 10, 150, 30);
    combo.show();
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    // The popup opens through the event loop, so the test waits until it is visible.
    QTRY_VERIFY(view->isVisible());

    QStyleOptionViewItem option;
    option.initFrom(view);
    // The delegate measures rows only when the option names its view.
    option.widget = view;
    for (float factor : {1.0f, 1.5f}) {
        DpiUtil::SetScaleFactorForTest(factor);
        for (int row = 0; row < combo.count(); ++row) {
            const QSize hint = combo.itemDelegate()->sizeHint(option, combo.model()->index(row, 0));
            // At either factor, each row is as wide as the viewport and Scale(22) high.
            QCOMPARE(hint, QSize(view->viewport()->width(), DpiUtil::Scale(22)));
        }
    }
    DpiUtil::SetScaleFactorForTest(1.0f);
    option.widget = nullptr;
    // Without a widget in the option, the delegate returns the invalid size (-1, -1).
    QCOMPARE(combo.itemDelegate()->sizeHint(option, combo.model()->index(0, 0)), QSize(-1, -1));

    view->setCurrentIndex(combo.model()->index(1, 0));
    const QRect selected = view->visualRect(combo.model()->index(1, 0));
    const QRect other = view->visualRect(combo.model()->index(2, 0));
    const QImage rows = view->viewport()->grab().toImage();
    // The current row is filled light blue; the other rows stay white.
    QCOMPARE(rows.pixelColor(selected.left() + 2, selected.center().y()), kLightBlue);
    QCOMPARE(rows.pixelColor(other.left() + 2, other.center().y()), QColor(Qt::white));
    combo.hidePopup();
}

void TestSkinControls::msgButtonLines()
{
    MsgButton button(host_.get());
    button.setGeometry(10, 10, 120, 30);
    button.setText(QStringLiteral("Earlier messages"));
    button.show();
    const QColor line(219, 219, 219);
    QImage image = Grab(&button);
    // By default the button draws a grey line along both its top row and its bottom row.
    QCOMPARE(image.pixelColor(60, 0), line);
    QCOMPARE(image.pixelColor(60, 29), line);
    // Members set directly: with only the bottom line kept, the top row shows the new background.
    button.bottomLineOnly_ = true;
    button.backgroundColor_ = QColor(250, 250, 200);
    image = Grab(&button);
    QCOMPARE(image.pixelColor(60, 0), QColor(250, 250, 200));
    QCOMPARE(image.pixelColor(60, 29), line);
}

// QTEST_MAIN generates main(), which runs the private slots in the order they are declared, each
// wrapped by init and cleanup.
QTEST_MAIN(TestSkinControls)
// The switch buttons of the colleagues and conversations window: a picture moved left of the
// centre and a bold text beside it. In the font in use the whole text shows, whatever the scale.
void TestSkinControls::tabTextBesidePictureFits_data()
{
    // A text scale in percent, passed to FontHelper::SetTextScale.
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::newRow("Colleagues 100%") << 100 << "Colleagues" << -20;
    QTest::newRow("Conversations 100%") << 100 << "Conversations" << -50;
    QTest::newRow("Colleagues 125%") << 125 << "Colleagues" << -20;
    QTest::newRow("Colleagues 150%") << 150 << "Colleagues" << -20;
}

void TestSkinControls::tabTextBesidePictureFits()
{
    QFETCH(int, scale);
    QFETCH(QString, text);
    QFETCH(int, offset);
    FontHelper::SetTextScale(scale);
    const QColor background(0, 168, 255);
    // Ink of the text alone: the picture is transparent.
    auto ink = [&](int width) {
        QSkinTabButton tab(host_.get());
        // A transparent picture, so only the text leaves ink on the background.
        QPixmap clear(24, 24);
        clear.fill(Qt::transparent);
        tab.SetSkinPixmapPair(clear, clear);
        tab.SetImageSize(24, 24);
        tab.SetImageOffset(QPoint(offset, 0));
        tab.SetTextVisible(true);
        tab.SetTextPointSize(9);
        tab.SetTextBold(true, true);
        tab.SetBackgroundColor(background);
        tab.SetUncheckedTextColor(QColor(128, 212, 255));
        tab.setText(text);
        tab.resize(width, 40);
        QImage image(tab.size(), QImage::Format_RGB32);
        tab.render(&image);
        // Every pixel that differs from the background counts as ink.
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                pixels += QColor(image.pixel(x, y)) != background;
        return pixels;
    };
    // At 600 pixels nothing of the text can be cut off, so this is the full ink count.
    const int wide = ink(600);
    QVERIFY(wide > 0);
    // Half of the window's default width.
    QCOMPARE(ink(150), wide);
    // Back to 100 %, the scale the other tests use.
    FontHelper::SetTextScale(100);
}

#include "tst_skincontrols.moc"
