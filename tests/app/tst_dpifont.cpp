/*
 * Checks that DpiUtil turns a logical DPI and a text-scale percentage into one scale factor, then
 * applies it to plain ints, widget size limits, layout spacing and margins, and whole widget
 * trees. It also checks that DpiUtil sets up kinetic scrolling on list views when a touch screen
 * is reported. FontHelper is checked for scaling point sizes by a text-scale percentage and for
 * editing fonts taken from a widget, a document, a painter or the application. Every test changes
 * process-wide state through the ForTest setters and FontHelper::SetTextScale, and cleanup() puts
 * all of it back.
 */
#include "app/DpiUtil.h"
#include "app/FontHelper.h"

#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <QtWidgets/QScroller>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <QtTest/QtTest>

// Stands in for the feed-group ordering list: only its class name matters.
class FeedGroupOrderingList : public QListView
{
    Q_OBJECT
};

// QtTest runs a slot once for each row its _data partner adds, and runs cleanup() after each of
// those runs.
class TestDpiFont : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void factor_data();
    void factor();
    void scale_data();
    void scale();
    void widgetKeepsSizesAtFactorOneOrBelow_data();
    void widgetKeepsSizesAtFactorOneOrBelow();
    void widgetScaledAbove();
    void treeScalesEveryDescendantOnce();
    void touchScreenGrabsGestures();
    void fontScaledSize_data();
    void fontScaledSize();
    void fontHelperChains();
};

// Restores the defaults: no DPI source override, factor 1, no touch screen and 100 % text. Without
// this, a factor or touch flag left by one row or test would change the results of the next.
void TestDpiFont::cleanup()
{
    DpiUtil::SetLogicalDpiSourceForTest({});
    DpiUtil::SetScaleFactorForTest(1.0f);
    DpiUtil::SetTouchScreenForTest(false);
    FontHelper::SetTextScale(100);
}

// The rows expect dpi / 96 times textScale / 100. For example, 144 / 96 = 1.5, and 1.5 × 1.10 =
// 1.65, while 96 dpi at 90 % gives 0.9.
void TestDpiFont::factor_data()
{
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<int>("textScale");
    QTest::addColumn<float>("expected");
    QTest::newRow("96 dpi, 100 %") << qreal(96) << 100 << 1.0f;
    QTest::newRow("120 dpi") << qreal(120) << 100 << 1.25f;
    QTest::newRow("144 dpi, 110 %") << qreal(144) << 110 << 1.65f;
    QTest::newRow("96 dpi, 90 %") << qreal(96) << 90 << 0.9f;
    QTest::newRow("96 dpi, 150 %") << qreal(96) << 150 << 1.5f;
}

void TestDpiFont::factor()
{
    QFETCH(qreal, dpi);
    QFETCH(int, textScale);
    QFETCH(float, expected);
    // Starts from factor 1 so that the result depends only on this row's DPI and percentage. The
    // DPI source must be set before Initialize, which reads it, and ApplyTextScale must come
    // after, which the 1.65 row relies on.
    DpiUtil::SetScaleFactorForTest(1.0f);
    DpiUtil::SetLogicalDpiSourceForTest([dpi] { return dpi; });
    DpiUtil::Initialize();
    DpiUtil::ApplyTextScale(textScale);
    // A tolerance is used because float products such as 1.5 × 1.1 are not exact. On failure, the
    // message prints the factor actually computed.
    QVERIFY2(qAbs(DpiUtil::ScaleFactor() - expected) < 1e-5f,
             qPrintable(QString::number(double(DpiUtil::ScaleFactor()))));
}

// The rows fix the rounding. 10 × 1.25 = 12.5 becomes 12, and -12.5 becomes -12 rather than -13.
// 100 × 0.9 must still give 90 even though 0.9f is stored slightly below 0.9, and 0 stays 0 at any
// factor.
void TestDpiFont::scale_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("1.25: 10") << 1.25f << 10 << 12;
    QTest::newRow("1.25: -10") << 1.25f << -10 << -12;
    QTest::newRow("1.0: unchanged") << 1.0f << 13 << 13;
    QTest::newRow("0.9: 100") << 0.9f << 100 << 90;
    QTest::newRow("1.5: 0") << 1.5f << 0 << 0;
    QTest::newRow("2.0: 7") << 2.0f << 7 << 14;
}

void TestDpiFont::scale()
{
    QFETCH(float, factor);
    QFETCH(int, value);
    QFETCH(int, expected);
    DpiUtil::SetScaleFactorForTest(factor);
    QCOMPARE(DpiUtil::Scale(value), expected);
}

// Factors of 1 or less must leave a widget untouched. The 0.9 row shows that ScaleWidget never
// shrinks sizes.
void TestDpiFont::widgetKeepsSizesAtFactorOneOrBelow_data()
{
    QTest::addColumn<float>("factor");
    QTest::newRow("1.0") << 1.0f;
    QTest::newRow("0.9") << 0.9f;
}

void TestDpiFont::widgetKeepsSizesAtFactorOneOrBelow()
{
    QFETCH(float, factor);
    DpiUtil::SetScaleFactorForTest(factor);
    QWidget widget;
    widget.setMinimumSize(40, 30);
    widget.setMaximumSize(400, 300);
    auto* layout = new QVBoxLayout(&widget);
    layout->setSpacing(6);
    layout->setContentsMargins(10, 10, 10, 10);
    DpiUtil::ScaleWidget(&widget);
    QCOMPARE(widget.minimumSize(), QSize(40, 30));
    QCOMPARE(widget.maximumSize(), QSize(400, 300));
    QCOMPARE(layout->spacing(), 6);
    QCOMPARE(layout->contentsMargins(), QMargins(10, 10, 10, 10));
}

// At 1.25, every limit, spacing and margin is multiplied with the same rounding as Scale. For
// example, 30 × 1.25 = 37.5 gives 37, spacing 6 gives 7, and margins 10, 4, 2, 8 give 12, 5, 2,
// 10.
void TestDpiFont::widgetScaledAbove()
{
    DpiUtil::SetScaleFactorForTest(1.25f);
    QWidget limited;
    limited.setMinimumSize(40, 30);
    limited.setMaximumSize(400, 300);
    auto* layout = new QVBoxLayout(&limited);
    layout->setSpacing(6);
    layout->setContentsMargins(10, 4, 2, 8);
    DpiUtil::ScaleWidget(&limited);
    QCOMPARE(limited.minimumSize(), QSize(50, 37));
    QCOMPARE(limited.maximumSize(), QSize(500, 375));
    QCOMPARE(layout->spacing(), 7);
    QCOMPARE(layout->contentsMargins(), QMargins(12, 5, 2, 10));

    // A widget with default limits keeps 0 as the minimum and QWIDGETSIZE_MAX as the maximum, so
    // the "unlimited" maximum is not multiplied.
    QWidget unlimited;
    DpiUtil::ScaleWidget(&unlimited);
    QCOMPARE(unlimited.minimumSize(), QSize(0, 0));
    QCOMPARE(unlimited.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // A null widget must be accepted; the test only requires that this call returns.
    DpiUtil::ScaleWidget(nullptr);
}

// With factor 2, each widget's minimum width doubles exactly once. A descendant visited twice
// would show 4× its value, for example 120 instead of 60 for the grandchild.
void TestDpiFont::treeScalesEveryDescendantOnce()
{
    DpiUtil::SetScaleFactorForTest(2.0f);
    QWidget root;
    root.setMinimumWidth(10);
    auto* child = new QWidget(&root);
    child->setMinimumWidth(20);
    auto* grandChild = new QWidget(child);
    grandChild->setMinimumWidth(30);
    DpiUtil::ScaleWidgetTree(&root);
    QCOMPARE(root.minimumWidth(), 20);
    QCOMPARE(child->minimumWidth(), 40);
    QCOMPARE(grandChild->minimumWidth(), 60);
}

// Without the touch flag, ScaleWidget adds no scroller. With it, both list views get a grabbed
// gesture, and the two gesture types must differ between a plain QListView and
// FeedGroupOrderingList.
void TestDpiFont::touchScreenGrabsGestures()
{
    QListView plain;
    FeedGroupOrderingList ordering;
    DpiUtil::ScaleWidget(&plain);
    QVERIFY(!QScroller::hasScroller(plain.viewport()));

    DpiUtil::SetTouchScreenForTest(true);
    DpiUtil::ScaleWidget(&plain);
    DpiUtil::ScaleWidget(&ordering);
    QVERIFY(QScroller::grabbedGesture(plain.viewport()) != Qt::GestureType(0));
    QVERIFY(QScroller::grabbedGesture(ordering.viewport()) != Qt::GestureType(0));
    QVERIFY(QScroller::grabbedGesture(plain.viewport())
            != QScroller::grabbedGesture(ordering.viewport()));
    // The scroller installed on the plain view must have overshoot turned off on both axes.
    const QScrollerProperties properties = QScroller::scroller(plain.viewport())->scrollerProperties();
    QCOMPARE(properties.scrollMetric(QScrollerProperties::VerticalOvershootPolicy)
                 .value<QScrollerProperties::OvershootPolicy>(),
             QScrollerProperties::OvershootAlwaysOff);
    QCOMPARE(properties.scrollMetric(QScrollerProperties::HorizontalOvershootPolicy)
                 .value<QScrollerProperties::OvershootPolicy>(),
             QScrollerProperties::OvershootAlwaysOff);
}

// The rows show the size is multiplied by percent / 100 and truncated: 110 % of 9 = 9.9 gives 9,
// 125 % of 9 = 11.25 gives 11, and 150 % of 9 = 13.5 gives 13. With scaled false, the size is used
// as given.
void TestDpiFont::fontScaledSize_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<int>("expected");
    QTest::newRow("100 %: 9") << 100 << 9 << true << 9;
    QTest::newRow("110 %: 9 stays") << 110 << 9 << true << 9;
    QTest::newRow("110 %: 10 -> 11") << 110 << 10 << true << 11;
    QTest::newRow("125 %: 9 -> 11") << 125 << 9 << true << 11;
    QTest::newRow("150 %: 9 -> 13") << 150 << 9 << true << 13;
    QTest::newRow("150 %, unscaled") << 150 << 9 << false << 9;
}

void TestDpiFont::fontScaledSize()
{
    QFETCH(int, percent);
    QFETCH(int, size);
    QFETCH(bool, scaled);
    QFETCH(int, expected);
    FontHelper::SetTextScale(percent);
    QCOMPARE(FontHelper::ScaledSize(size, scaled), expected);
    // The same size must come out through a FontHelper built on a null widget. SetPointSize
    // returns the helper, so Font() can be chained onto it.
    QCOMPARE(FontHelper(static_cast<QWidget*>(nullptr)).SetPointSize(size, scaled).Font().pointSize(),
             expected);
}

// FontHelper starts from the font of the object it is given. SetBold(false) must replace the Light
// weight with Normal while keeping the family, and the style strategy is set on the same copy.
void TestDpiFont::fontHelperChains()
{
    QWidget widget;
    QFont light = widget.font();
    light.setWeight(QFont::Light);
    light.setFamily(QStringLiteral("Serif"));
    widget.setFont(light);
    const QFont font = FontHelper(&widget).SetBold(false).SetStyleStrategy(QFont::PreferAntialias).Font();
    QCOMPARE(font.weight(), int(QFont::Normal));
    QCOMPARE(font.family(), QStringLiteral("Serif"));
    QCOMPARE(font.styleStrategy(), QFont::PreferAntialias);
    QCOMPARE(FontHelper(&widget).SetBold(true).Font().weight(), int(QFont::Bold));

    // A QTextDocument supplies its default font. A null painter yields a default-constructed
    // QFont, and the no-argument form yields the application font.
    QTextDocument document;
    QFont docFont(QStringLiteral("Monospace"));
    document.setDefaultFont(docFont);
    QCOMPARE(FontHelper(&document).Font().family(), QStringLiteral("Monospace"));
    QCOMPARE(FontHelper(static_cast<QPainter*>(nullptr)).Font(), QFont());
    QCOMPARE(FontHelper().Font(), QApplication::font());
}

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(TestDpiFont)
#include "tst_dpifont.moc"
