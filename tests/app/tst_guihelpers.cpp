/*
 * Exercises the GUI helpers: CommonUtil's text measuring, eliding, string and id helpers;
 * WaitCursor's override-cursor guard in its automatic and manual modes; backing-store preparation
 * and first-paint scheduling for widgets; and the notification sound lookup. The free helpers
 * Width, OverrideDepth, ReturnsEarly and AfterTimersDue probe current state, so expected results
 * follow from the installed font and the event loop rather than fixed pixel counts. Sound playback
 * is redirected through SetSoundPlayerForTest to a function that records paths in g_played, and
 * terminal output to a message handler that fills g_terminal. FontHelper's text scale is
 * process-wide; the one slot that raises it sets it back to 100 before comparing.
 */
#include "app/CommonUtilText.h"
#include "app/CommonUtilWindow.h"
#include "app/FontHelper.h"
#include "app/NotificationSound.h"
#include "app/SoundModule.h"
#include "app/WaitCursor.h"
#include "base/Log.h"

#include <QtGui/QBackingStore>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtTest/QtTest>

class TestGuiHelpers : public QObject
{
    Q_OBJECT

private slots:
    void elidePathText_data();
    void elidePathText();
    void elidePathTextSingleAndEmpty();
    void measuringUsesSizeAndWeight();
    void firstLines_data();
    void firstLines();
    void stringChecks();
    void ids();
    void hashAndGuid();
    void automaticGuardRestoresOnEarlyReturn();
    void manualGuardBusyPattern();
    void preparingShowsNothing();
    void preparedBackingStoreServesTheFirstPaint();
    void workAfterFirstPaint();
    void notificationSound_data();
    void notificationSound();
    void missingSoundFileIsSilent();
};

// Width at 9 points, not bold, matching the font ElidePathText gets in elidePathText; the
// 10000-pixel box keeps the text on one line, so the rows below can be built from real widths.
static int Width(const QString& text)
{
    const QRect box(0, 0, 10000, 9);
    return CommonUtil::TextBoundingRect(9, false, box, Qt::AlignLeft | Qt::AlignVCenter, text).width();
}

void TestGuiHelpers::elidePathText_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    const QString all = QStringLiteral("Planning > Quality > Research > Sales");
    const QString dotsBeforeLast = QStringLiteral("Planning > Quality > ... > Sales");
    const QString dotsAfterFirst = QStringLiteral("Planning > ... > Sales");
    const QString shortFirst = QStringLiteral("Plan... > Sales");
    // The full path is accepted at exactly its own width, while each elided form needs one pixel
    // more; at exactly Width(shortFirst) only the last part remains. Fallbacks run: drop parts
    // before the last, then more of them, then shorten the first, then the last alone.
    QTest::newRow("fits") << Width(all) << all;
    QTest::newRow("middle part") << Width(dotsBeforeLast) + 1 << dotsBeforeLast;
    QTest::newRow("middle parts") << Width(dotsAfterFirst) + 1 << dotsAfterFirst;
    QTest::newRow("short first") << Width(shortFirst) + 1 << shortFirst;
    QTest::newRow("last alone") << Width(shortFirst) << QStringLiteral("Sales");
}

void TestGuiHelpers::elidePathText()
{
    QFETCH(int, width);
    QFETCH(QString, expected);
    const QStringList parts = {QStringLiteral("Planning"), QStringLiteral("Quality"),
                               QStringLiteral("Research"), QStringLiteral("Sales")};
    QCOMPARE(CommonUtil::ElidePathText(9, false, parts, width), expected);
}

void TestGuiHelpers::elidePathTextSingleAndEmpty()
{
    // An empty list gives an empty string.
    QCOMPARE(CommonUtil::ElidePathText(9, false, {}, 100), QString());
    QCOMPARE(CommonUtil::ElidePathText(9, false, {QStringLiteral("Sales")}, 1000), QStringLiteral("Sales"));
    // The last part alone is wider than 40, so it is itself cut on the right with an ellipsis
    // character and the first part is dropped.
    const QString tooWide = CommonUtil::ElidePathText(9, false, {QStringLiteral("A"), QStringLiteral("Department of long names")}, 40);
    QVERIFY2(tooWide.endsWith(QChar(0x2026)) && tooWide.startsWith(QStringLiteral("Dep")), qPrintable(tooWide));
}

void TestGuiHelpers::measuringUsesSizeAndWeight()
{
    const QRect box(0, 0, 1000, 20);
    const QString text = QStringLiteral("Measure me");
    QFont font = QApplication::font();
    font.setPointSize(9);
    // Size 9 and not bold must give the same box as the application font at 9 points.
    QCOMPARE(CommonUtil::TextBoundingRect(9, false, box, Qt::AlignLeft, text),
             CommonUtil::TextBoundingRectWithFont(font, box, Qt::AlignLeft, text));
    QVERIFY(CommonUtil::TextBoundingRect(18, false, box, Qt::AlignLeft, text).width()
            > CommonUtil::TextBoundingRect(9, false, box, Qt::AlignLeft, text).width());
    font.setBold(true);
    // The bold flag must match a font with setBold(true).
    QCOMPARE(CommonUtil::ElideText(9, true, text, Qt::ElideRight, 30),
             CommonUtil::ElideTextWithFont(font, text, Qt::ElideRight, 30));

    // The user's text size applies: at 200 % a 9-point request measures like 18 points.
    FontHelper::SetTextScale(200);
    // The reference is rebuilt as 18 points, not bold, for the 200 % comparison.
    font.setBold(false);
    font.setPointSize(18);
    const QRect scaled = CommonUtil::TextBoundingRect(9, false, box, Qt::AlignLeft, text);
    // Set back before comparing, because a failed QCOMPARE returns at once and would leave 200 %
    // for later slots.
    FontHelper::SetTextScale(100);
    QCOMPARE(scaled, CommonUtil::TextBoundingRectWithFont(font, box, Qt::AlignLeft, text));
}

void TestGuiHelpers::firstLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // count lines are kept and "..." added only when more text follows; a trailing line feed alone
    // is not more text.
    QTest::newRow("three lines") << "a\nb\nc" << 2 << "a\nb...";
    QTest::newRow("two lines") << "a\nb" << 2 << "a\nb";
    QTest::newRow("trailing feed") << "a\nb\n" << 2 << "a\nb";
    QTest::newRow("one line") << "abc" << 1 << "abc";
    QTest::newRow("first only") << "a\nb" << 1 << "a...";
}

void TestGuiHelpers::firstLines()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(CommonUtil::FirstLines(text, count), expected);
}

void TestGuiHelpers::stringChecks()
{
    QVERIFY(CommonUtil::IsEmailFormat(QStringLiteral("a@b.c")));
    QVERIFY(CommonUtil::IsEmailFormat(QStringLiteral("a.b@c")));
    QVERIFY(!CommonUtil::IsEmailFormat(QStringLiteral("a@bc")));
    QVERIFY(CommonUtil::ContainsHangul(QString::fromUtf8("id\xEA\xB0\x80")));
    QVERIFY(CommonUtil::ContainsHangul(QStringLiteral("a|b")));
    QVERIFY(!CommonUtil::ContainsHangul(QStringLiteral("abc")));
    // Matches substrings, case-sensitively (see the next row), and an empty needle matches any
    // text.
    QVERIFY(CommonUtil::ContainsAnyOf(QStringLiteral("<o:p>"), {QStringLiteral("xml"), QStringLiteral("o:p")}));
    QVERIFY(!CommonUtil::ContainsAnyOf(QStringLiteral("<p>"), {QStringLiteral("P")}));
    QVERIFY(CommonUtil::ContainsAnyOf(QStringLiteral("x"), {QString()}));
}

void TestGuiHelpers::ids()
{
    // SplitIds appends to what the vector already holds, so the leading 1 stays.
    QVector<quint64> ids{1};
    CommonUtil::SplitIds(QStringLiteral("12,,34,x,18446744073709551615"), QStringLiteral(","), ids);
    // The empty piece between the two commas adds nothing, "x" becomes 0, and the largest quint64
    // parses whole.
    QCOMPARE(ids, (QVector<quint64>{1, 12, 34, 0, Q_UINT64_C(18446744073709551615)}));
    QString text = QStringLiteral("head");
    // With non-empty text a separator goes before each id; with empty text none leads.
    CommonUtil::JoinIds({5, 6}, QStringLiteral("|"), text);
    QCOMPARE(text, QStringLiteral("head|5|6"));
    QString empty;
    CommonUtil::JoinIds({5, 6}, QStringLiteral(","), empty);
    QCOMPARE(empty, QStringLiteral("5,6"));
}

void TestGuiHelpers::hashAndGuid()
{
    // Empty input gives an empty string, not the digest of nothing.
    QCOMPARE(CommonUtil::HashToHex(QString(), QCryptographicHash::Sha256), QString());
    QCOMPARE(CommonUtil::HashToHex(QStringLiteral("abc"), QCryptographicHash::Sha256),
             QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const QString guid = CommonUtil::NewGuidString();
    // 38 characters: 32 hex digits, 4 hyphens and 2 braces.
    QCOMPARE(guid.size(), 38);
    QVERIFY(guid.startsWith(QLatin1Char('{')) && guid.endsWith(QLatin1Char('}')));
    QCOMPARE(guid, guid.toLower());
    QVERIFY(guid != CommonUtil::NewGuidString());
}

static int OverrideDepth()
{
    // Counts the override-cursor stack by popping it, then restores it.
    int depth = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    for (int i = 0; i < depth; ++i)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return depth;
}

// The automatic guard pushes one level when built; both branches return with it still pushed, so
// only the destructor can take it off.
static bool ReturnsEarly(bool early)
{
    WaitCursor wait(false);
    if (OverrideDepth() != 1)
        return false;
    if (early)
        return true;
    return true;
}

// The wait cursor is made ahead of its first use: nothing is shown, no cursor changes, no window stays.
void TestGuiHelpers::preparingShowsNothing()
{
    // The window count before Prepare, to show that Prepare leaves no window behind.
    const int windows = QGuiApplication::allWindows().size();
    // Called twice: the second call must be as quiet as the first.
    WaitCursor::Prepare();
    WaitCursor::Prepare();
    QCOMPARE(OverrideDepth(), 0);
    QCOMPARE(QGuiApplication::allWindows().size(), windows);
    // A manual guard pushes nothing until Start.
    WaitCursor manual(true);
    manual.Start();
    QCOMPARE(OverrideDepth(), 1);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    manual.Stop();
    QCOMPARE(OverrideDepth(), 0);
}

namespace {

// Counts paints and fills itself red so its output can be found in the backing store's pixels.
class PaintedWindow : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::red);
    }
};

// True once a zero-timer started now has fired: every zero-timer started before it (and every
// timer already due) has fired by then.
bool AfterTimersDue()
{
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    // QTest::qWaitFor gives up after its default of 5 seconds and then returns false.
    return QTest::qWaitFor([&turned] { return turned; });
}

}  // namespace

// A hidden window's backing store is made and filled ahead, and the window stays hidden; its first
// paint goes into that same store (a store made anew would be allocated while the old one lives).
void TestGuiHelpers::preparedBackingStoreServesTheFirstPaint()
{
    PaintedWindow window;
    window.resize(320, 200);
    CommonUtil::PrepareBackingStore(&window);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.paints, 0);
    QBackingStore* store = window.backingStore();
    QVERIFY(store);
    QCOMPARE(store->size(), QSize(320, 200));
    // The cast works only where the backing store paints into a QImage; otherwise the next check
    // fails.
    const auto* prepared = dynamic_cast<QImage*>(store->paintDevice());
    QVERIFY(prepared);
    // The buffer's address, compared after show to prove no new buffer was made.
    const uchar* bits = prepared->constBits();

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.paints > 0);
    QCOMPARE(window.backingStore(), store);
    const auto* painted = dynamic_cast<QImage*>(store->paintDevice());
    QVERIFY(painted);
    // Same address: the first paint went into the prepared buffer.
    QCOMPARE(painted->constBits(), bits);
    // Red at the centre shows paintEvent's output is in that buffer.
    QCOMPARE(painted->pixelColor(painted->width() / 2, painted->height() / 2), QColor(Qt::red));

    // A shown window is left as it is.
    CommonUtil::PrepareBackingStore(&window);
    // Preparing a shown window leaves its buffer in place.
    QCOMPARE(dynamic_cast<QImage*>(store->paintDevice())->constBits(), bits);
}

// Work that can wait for a window's first paint runs once, after it; without a paint it runs at
// the latest moment given; never once its context is gone.
void TestGuiHelpers::workAfterFirstPaint()
{
    PaintedWindow window;
    window.resize(200, 100);
    QObject context;
    QVector<int> paintsSeen;
    // The 60-second latest moment is far off, so here only a paint can start the work.
    CommonUtil::RunAfterFirstPaint(&window, &context, [&] { paintsSeen.append(window.paints); }, 60000);
    // Once pending zero-timers have fired the work has still not run, since the window is hidden.
    QVERIFY(AfterTimersDue());
    QVERIFY(paintsSeen.isEmpty());
    window.show();
    QTRY_COMPARE(paintsSeen.size(), 1);
    // A paint count above 0 at run time shows the work ran after a paint.
    QVERIFY(paintsSeen.first() > 0);
    window.update();
    QTRY_VERIFY(window.paints > paintsSeen.first());
    QVERIFY(AfterTimersDue());  // the zero-timer a later paint would start
    QCOMPARE(paintsSeen.size(), 1);

    PaintedWindow hidden;
    bool late = false;
    // This window is never shown, so only the 30 ms latest moment can run the work.
    CommonUtil::RunAfterFirstPaint(&hidden, &context, [&] { late = true; }, 30);
    QTRY_VERIFY(late);
    QCOMPARE(hidden.paints, 0);

    PaintedWindow shown;
    bool ran = false;
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    {
        QObject gone;
        CommonUtil::RunAfterFirstPaint(&shown, &gone, [&] { ran = true; }, 30);
    }
    shown.show();
    QTRY_VERIFY(shown.paints > 0);
    // Past both moments it could have run at: after the paint, and 30 ms after it was asked.
    QVERIFY(QTest::qWaitFor([&] { return sinceAsked.elapsed() > 30; }));
    QVERIFY(AfterTimersDue());
    QVERIFY(!ran);
}

void TestGuiHelpers::automaticGuardRestoresOnEarlyReturn()
{
    // Both return paths leave no override level behind, so the guard's destructor removed it.
    QVERIFY(ReturnsEarly(true));
    QCOMPARE(OverrideDepth(), 0);
    QVERIFY(ReturnsEarly(false));
    QCOMPARE(OverrideDepth(), 0);
    // After Start and Stop on an automatic guard one level stays pushed and IsStarted reports
    // false.
    WaitCursor automatic(false);
    automatic.Start();
    automatic.Stop();
    QCOMPARE(OverrideDepth(), 1);
    QVERIFY(!automatic.IsStarted());
}

void TestGuiHelpers::manualGuardBusyPattern()
{
    // Built in manual mode: nothing is pushed yet.
    WaitCursor guard(true);
    QCOMPARE(OverrideDepth(), 0);
    int calls = 0;
    // IsStarted serves as a busy flag, so a second click while a request runs is ignored.
    auto click = [&] {
        if (guard.IsStarted())
            return;
        guard.Start();
        ++calls;
    };
    click();
    click();
    QCOMPARE(calls, 1);
    QCOMPARE(OverrideDepth(), 1);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    guard.Stop();  // the reply arrived
    QVERIFY(!guard.IsStarted());
    QCOMPARE(OverrideDepth(), 0);

    // A request method that refuses: stopped at once, nothing left behind.
    guard.Start();
    guard.Stop();
    QCOMPARE(OverrideDepth(), 0);
}

// Static, so RecordSound can be a plain function with no captures.
static QStringList g_played;
static void RecordSound(const QString& path) { g_played.append(path); }

void TestGuiHelpers::notificationSound_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("file");
    // Indices 0 to 3 play "1.wav" to "4.wav" from the sound folder beside the executable, so index
    // 3 gives "4.wav"; -1 and 4 play nothing.
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("0") << 0 << "1.wav";
    QTest::newRow("3") << 3 << "4.wav";
    QTest::newRow("4") << 4 << QString();
}

void TestGuiHelpers::notificationSound()
{
    QFETCH(int, index);
    QFETCH(QString, file);
    g_played.clear();
    SetSoundPlayerForTest(RecordSound);
    PlayNotificationSound(index);
    // Removed before comparing, so a failed QCOMPARE does not leave the recorder installed.
    SetSoundPlayerForTest(nullptr);
    if (file.isEmpty())
        QCOMPARE(g_played, QStringList());
    else
        QCOMPARE(g_played, QStringList{QCoreApplication::applicationDirPath() + QStringLiteral("/sound/") + file});
}

static QStringList g_terminal;
// Collects terminal output while the handler is installed.
static void RecordTerminal(QtMsgType, const QMessageLogContext&, const QString& text) { g_terminal.append(text); }

void TestGuiHelpers::missingSoundFileIsSilent()
{
    // The file index 1 would play must be missing.
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/sound/2.wav")));
    // A sound server over the network counts as there: what is missing is the file alone.
    qputenv("PULSE_SERVER", "tcp:sound.example");
    SetTraceLevel(1);
    QFile log(GetLogFilePath());
    // Remembers the log's size so only lines written in this slot are read.
    const qint64 start = log.exists() ? log.size() : 0;
    g_terminal.clear();
    // Keeps the previous handler so it can be put back.
    const QtMessageHandler previous = qInstallMessageHandler(RecordTerminal);
    PlayNotificationSound(1);
    // Lets queued work run before the output is checked.
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    qunsetenv("PULSE_SERVER");
    QVERIFY2(g_terminal.isEmpty(), qPrintable(g_terminal.join(QLatin1Char('\n'))));
    // The sound module is not even loaded for it.
    QVERIFY(!log.exists() || log.open(QIODevice::ReadOnly));
    // Reads only what was written after start.
    log.seek(start);
    const QByteArray text = log.readAll();
    // The log must not name the sound module file, so it was never loaded.
    QVERIFY2(!text.contains(HOLVIK_SOUND_MODULE_FILE), text.constData());
}

QTEST_MAIN(TestGuiHelpers)
#include "tst_guihelpers.moc"
