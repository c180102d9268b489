/*
 * Drives the date picker, the reservation date-time picker and the colour popup through QtTest the
 * way a user would: clicking cells and buttons, typing into fields and grabbing painted pixels.
 * Helpers in the anonymous namespace find child widgets by object name, pin the application clock
 * to a fixed QDateTime through CommonUtil's test hook, and sample painted calendar cells.
 * initTestCase loads the English catalogue, fixes the scale factor at 1.0 and sets the language.
 * cleanup restores the clock, message box hook, scale and language after each test function, so
 * single tests can change them freely. Each test sets the clock before building its picker, since
 * the defaults, limits and highlighted today checked here come from that time.
 */
#include "app/CommonUtilFormat.h"
#include "app/DpiUtil.h"
#include "app/GlobalConfig.h"
#include "resources/HolvikResources.h"
#include "widgets/CalendarWidget.h"
#include "widgets/ColorPickWidget.h"
#include "widgets/DatePickWidget.h"
#include "widgets/DateTimePickWidget.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QTranslator>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextEdit>

#include <memory>

namespace {

// Time returned by the installed test clock. TestNow reads it on each call, so it has to be set
// before a picker is built or reset.
QDateTime g_now;

QDateTime TestNow()
{
    return g_now;
}

// Stores the time and points CommonUtil's clock at TestNow. cleanup passes nullptr to remove the
// hook after each test function.
void SetNow(const QDateTime& now)
{
    g_now = now;
    CommonUtil::SetClockForTest(TestNow);
}

// Exact colours expected for a day inside a picked range (kBand) and for the circle of a range end
// or picked day (kEndpoint). rangePaint and todayIsBlueWhileNotPicked compare against them.
const QColor kBand(127, 211, 255);
const QColor kEndpoint(0, 168, 255);

// Finds the calendar's table view by object name; findChild returns null when no child has that
// name.
QTableView* CalendarView(QWidget* picker)
{
    return picker->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

// The cell of a day of the shown month (or, with `shownMonth` false, of a neighbouring month).
QModelIndex DayCell(QTableView* view, int day, bool shownMonth = true)
{
    const QAbstractItemModel* model = view->model();
    // Row 0 holds the weekday names (see WeekdayHeader), so the search starts at row 1. The first
    // cell in row-major order whose number and enabled flag both match wins. An enabled cell
    // counts as the shown month and a disabled one as a neighbouring month.
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const bool enabled = model->flags(index) & Qt::ItemIsEnabled;
            if (model->data(index).toInt() == day && enabled == shownMonth)
                return index;
        }
    }
    // No match yields an invalid index, which ClickDay reports through QVERIFY.
    return QModelIndex();
}

void ClickDay(QTableView* view, int day, bool shownMonth = true)
{
    const QModelIndex cell = DayCell(view, day, shownMonth);
    // QVERIFY returns from this helper only. The failure is recorded, but the calling test carries
    // on with its next step.
    QVERIFY(cell.isValid());
    // Clicks the centre of the cell's rectangle in viewport coordinates, because the viewport is
    // the widget that receives the view's mouse input.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(cell).center());
}

// These three helpers read the picker's own children by object name: the picked day or range text,
// the send button, and the month label in yyyy.MM form.
QString SelectedText(DatePickWidget& picker)
{
    return picker.findChild<QTextEdit*>(QStringLiteral("selectedEdit_"))->toPlainText();
}

QSkinButton* SendButton(DatePickWidget& picker)
{
    return picker.findChild<QSkinButton*>(QStringLiteral("sendButton_"));
}

QString MonthLabel(DatePickWidget& picker)
{
    return picker.findChild<QLabel*>(QStringLiteral("dateLabel_"))->text();
}

// Samples of one painted day cell: the left and right edges and the top of the circle, each on
// the band's rows and clear of the day number.
struct CellSamples
{
    QColor left;
    QColor right;
    QColor circle;
};

CellSamples SampleCell(QTableView* view, int day)
{
    // QWidget::grab renders the viewport into a pixmap at the moment of the call. The samples
    // therefore show the state after the preceding clicks without waiting for a paint event.
    const QImage image = view->viewport()->grab().toImage();
    const QRect cell = view->visualRect(DayCell(view, day));
    const int centreX = (cell.left() + cell.right()) / 2;
    // The edge samples sit one pixel inside the cell at its vertical centre, and the circle sample
    // sits 8 pixels above that centre. For a cell spanning x 0..39 and y 30..59: left is (1,45),
    // right is (38,45) and circle is (19,37).
    const int centreY = (cell.top() + 1 + cell.bottom()) / 2;
    return {image.pixelColor(cell.left() + 1, centreY), image.pixelColor(cell.right() - 1, centreY),
            image.pixelColor(centreX, centreY - 8)};
}

std::unique_ptr<DatePickWidget> ShownDatePicker(const QDateTime& now)
{
    // The clock is set before construction and before Reset, so both see the test time.
    SetNow(now);
    std::unique_ptr<DatePickWidget> picker(new DatePickWidget);
    picker->show();
    // Reset runs after show. Tests that click must then call SetRangeSelection, because
    // resetPicksNothingUntilModeIsSet expects clicks after a Reset to pick nothing.
    picker->Reset();
    return picker;
}

// Row 0 of the calendar model holds one weekday header per column.
QStringList WeekdayHeader(QTableView* view)
{
    QStringList names;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        names.append(view->model()->index(0, column).data().toString());
    return names;
}

// Typed findChild by object name; it returns null when the name or the type does not match.
template <typename T>
T* Child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

// The fields of the reservation picker: year, month, day, hour, minute.
QStringList Fields(DateTimePickWidget& picker)
{
    return {Child<QLineEdit>(&picker, "yearLineEdit_")->text(),
            Child<QComboBox>(&picker, "monthCombo_")->currentText(),
            Child<QComboBox>(&picker, "dayCombo_")->currentText(),
            Child<QComboBox>(&picker, "hourCombo_")->currentText(),
            Child<QComboBox>(&picker, "minCombo_")->currentText()};
}

// Fields are set in the order year, month, day, hour, minute. The day list depends on both year
// and month (see reservationDayList), so the day is chosen last, against the final list. On a
// non-editable combo, setCurrentText with a text that is not an item leaves the combo unchanged.
void SetFields(DateTimePickWidget& picker, const QStringList& fields)
{
    Child<QLineEdit>(&picker, "yearLineEdit_")->setText(fields.at(0));
    Child<QComboBox>(&picker, "monthCombo_")->setCurrentText(fields.at(1));
    Child<QComboBox>(&picker, "dayCombo_")->setCurrentText(fields.at(2));
    Child<QComboBox>(&picker, "hourCombo_")->setCurrentText(fields.at(3));
    Child<QComboBox>(&picker, "minCombo_")->setCurrentText(fields.at(4));
}

// Item texts of the day combo in list order, for example 01 to 29 for February 2028.
QStringList DayItems(DateTimePickWidget& picker)
{
    auto* days = Child<QComboBox>(&picker, "dayCombo_");
    QStringList items;
    for (int i = 0; i < days->count(); ++i)
        items.append(days->itemText(i));
    return items;
}

// A plain window that takes the activation away from a popup.
std::unique_ptr<QWidget> ActivateOtherWindow()
{
    // Placed at 600,400, clear of the popups shown at 100,100, then shown and activated. The
    // caller keeps the returned window alive while it waits for the popup to react.
    std::unique_ptr<QWidget> other(new QWidget);
    other->setGeometry(600, 400, 100, 100);
    other->show();
    other->activateWindow();
    return other;
}

// Colour each swatch is expected to paint and to emit, indexed by swatch number minus one.
const QColor kSwatches[10] = {
    QColor(0, 0, 0),     QColor(146, 146, 146), QColor(255, 0, 0),  QColor(255, 192, 0),
    QColor(255, 255, 0), QColor(146, 208, 80),  QColor(0, 176, 80), QColor(0, 176, 240),
    QColor(0, 112, 192), QColor(112, 48, 160)};

// Swatch numbers are zero-padded to two digits, so 1 gives btnColor01_ and 10 gives btnColor10_.
QSkinButton* Swatch(ColorPickWidget* popup, int number)
{
    return popup->findChild<QSkinButton*>(
        QStringLiteral("btnColor%1_").arg(number, 2, 10, QLatin1Char('0')));
}

}  // namespace

// Each slot with a matching _data slot runs once per row that the _data slot adds; the rest run
// once.
class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void singleDayPickIsSent();
    void rangePickOrdersItsEnds();
    void rangePaint_data();
    void rangePaint();
    void rangeFirstClickAndThirdClick();
    void resetPicksNothingUntilModeIsSet();
    void pagingByKeysAndGlyphs();
    void neighbouringMonthDaysAreNotClickable();
    void todayIsBlueWhileNotPicked();
    void panelTopLine();
    void calendarLanguage_data();
    void calendarLanguage();
    void languageChangeAppliesAtOnce();

    void reservationDefaults_data();
    void reservationDefaults();
    void reservationDayList_data();
    void reservationDayList();
    void reservationDayKeptOrReset_data();
    void reservationDayKeptOrReset();
    void reservationRejections_data();
    void reservationRejections();
    void reservationApply_data();
    void reservationApply();
    void reservationCloseAndDeactivation();
    void reservationPainting();

    void swatchClickEmitsAndDestroys_data();
    void swatchClickEmitsAndDestroys();
    void colourPopupClosesWithoutColour_data();
    void colourPopupClosesWithoutColour();
    void colourPopupScales();

private:
    // Kept as a member because the application holds only a pointer to an installed translator,
    // and this one has to outlive every test.
    QTranslator english_;
};

void TestPickers::initTestCase()
{
    HolvikInitResources();
    // Popups here close and delete themselves. With this off, closing the last visible window does
    // not make the application quit during the run.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(english_.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
    QCoreApplication::installTranslator(&english_);
    // The sizes asserted across the tests (300x210, 110x65, 14-pixel swatches) assume a scale of
    // 1.0.
    DpiUtil::SetScaleFactorForTest(1.0f);
    // CreateInstance is called once here, with qApp; later code reaches the same object through
    // GetInstance.
    GlobalConfig::CreateInstance(qApp)->SetLanguage(QStringLiteral("en"));
}

// QtTest calls this after every test function. It removes the message box hook and the clock, and
// resets scale and language, so nothing one test changes leaks into the next.
void TestPickers::cleanup()
{
    MsgBox::SetHookForTest(nullptr);
    CommonUtil::SetClockForTest(nullptr);
    DpiUtil::SetScaleFactorForTest(1.0f);
    GlobalConfig::GetInstance()->SetLanguage(QStringLiteral("en"));
}

void TestPickers::singleDayPickIsSent()
{
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    // In single-day mode one click picks a day, and the selected text is that date in yyyy-MM-dd
    // form.
    picker->SetRangeSelection(false);
    QVERIFY(!picker->IsRangeSelection());
    QSignalSpy sent(picker.get(), &DatePickWidget::sig_selected);

    ClickDay(CalendarView(picker.get()), 7);
    QCOMPARE(SelectedText(*picker), QStringLiteral("2026-03-07"));
    QVERIFY(SendButton(*picker)->isEnabled());
    QTest::mouseClick(SendButton(*picker), Qt::LeftButton);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("2026-03-07"));
    // Sending emits sig_selected once with the same text and leaves the picker shown.
    QVERIFY(picker->isVisible());
}

void TestPickers::rangePickOrdersItsEnds()
{
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    picker->SetRangeSelection(true);
    QVERIFY(picker->IsRangeSelection());
    QSignalSpy sent(picker.get(), &DatePickWidget::sig_selected);

    ClickDay(CalendarView(picker.get()), 20);
    // Clicking the later day first still puts the earlier date left of the tilde.
    ClickDay(CalendarView(picker.get()), 5);
    QCOMPARE(SelectedText(*picker), QStringLiteral("2026-03-05 ~ 2026-03-20"));
    QTest::mouseClick(SendButton(*picker), Qt::LeftButton);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("2026-03-05 ~ 2026-03-20"));
}

void TestPickers::rangePaint_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");
    QTest::addColumn<QColor>("circle");
    const QColor white(Qt::white);
    // Picked the 20th, then the 5th of March 2026.
    QTest::newRow("20th, Friday end") << 20 << kBand << white << kEndpoint;
    // In March 2026 the 5th is a Thursday, the 7th a Saturday, the 8th a Sunday and the 20th a
    // Friday. The Saturday row expects white on the right and the Sunday row white on the left, so
    // the band stops at each week row's edge. The two range ends show the band only on the side
    // facing into the range.
    QTest::newRow("5th, Thursday start") << 5 << white << kBand << kEndpoint;
    QTest::newRow("10th, between") << 10 << kBand << kBand << kBand;
    QTest::newRow("7th, Saturday") << 7 << kBand << white << kBand;
    QTest::newRow("8th, Sunday") << 8 << white << kBand << kBand;
    QTest::newRow("25th, outside") << 25 << white << white << white;
}

void TestPickers::rangePaint()
{
    QFETCH(int, day);
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    QFETCH(QColor, circle);
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    picker->SetRangeSelection(true);
    QTableView* view = CalendarView(picker.get());
    // Each row repeats the same two clicks in a fresh picker and samples one cell; SampleCell
    // describes where the three pixels are taken.
    ClickDay(view, 20);
    ClickDay(view, 5);
    const CellSamples samples = SampleCell(view, day);
    QCOMPARE(samples.left, left);
    QCOMPARE(samples.right, right);
    QCOMPARE(samples.circle, circle);
}

void TestPickers::rangeFirstClickAndThirdClick()
{
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    picker->SetRangeSelection(true);
    QTableView* view = CalendarView(picker.get());

    // The first click of a range already gives a complete range whose two ends are the same day,
    // and it enables sending.
    ClickDay(view, 7);
    QCOMPARE(SelectedText(*picker), QStringLiteral("2026-03-07 ~ 2026-03-07"));
    QVERIFY(SendButton(*picker)->isEnabled());
    ClickDay(view, 9);
    QCOMPARE(SelectedText(*picker), QStringLiteral("2026-03-07 ~ 2026-03-09"));
    // A third click starts a new range at the clicked day instead of moving an end.
    ClickDay(view, 12);
    QCOMPARE(SelectedText(*picker), QStringLiteral("2026-03-12 ~ 2026-03-12"));
    // A range may span months when the page changes between the two clicks.
    picker->onNextButtonClicked();
    // The view found before paging is still used after it and still takes the click.
    ClickDay(view, 2);
    QCOMPARE(SelectedText(*picker), QStringLiteral("2026-03-12 ~ 2026-04-02"));
}

void TestPickers::resetPicksNothingUntilModeIsSet()
{
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    picker->SetRangeSelection(false);
    ClickDay(CalendarView(picker.get()), 7);
    QVERIFY(SendButton(*picker)->isEnabled());

    // Reset clears the text and disables sending. With no SetRangeSelection after it, the clicks
    // below pick nothing.
    picker->Reset();
    // The spy is created after Reset, so only emissions from this point on are counted.
    QSignalSpy sent(picker.get(), &DatePickWidget::sig_selected);
    QCOMPARE(SelectedText(*picker), QString());
    QVERIFY(!SendButton(*picker)->isEnabled());
    ClickDay(CalendarView(picker.get()), 9);
    ClickDay(CalendarView(picker.get()), 12);
    QCOMPARE(SelectedText(*picker), QString());
    QVERIFY(!SendButton(*picker)->isEnabled());
    // Calling the slot directly bypasses the disabled button, and still nothing is emitted.
    picker->onSendButtonClicked();
    QCOMPARE(sent.count(), 0);
}

void TestPickers::pagingByKeysAndGlyphs()
{
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    picker->activateWindow();
    // Key events go to the focus widget of the active window, so the picker is activated and the
    // view focused before any key is sent.
    QVERIFY(QTest::qWaitForWindowActive(picker.get()));
    CalendarView(picker.get())->setFocus();
    QCOMPARE(MonthLabel(*picker), QStringLiteral("2026.12"));

    // One Right key press pages a whole month forward across the year boundary, from 2026.12 to
    // 2027.01, and Left pages back.
    QTest::keyClick(CalendarView(picker.get()), Qt::Key_Right);
    QCOMPARE(MonthLabel(*picker), QStringLiteral("2027.01"));
    QTest::keyClick(CalendarView(picker.get()), Qt::Key_Left);
    QCOMPARE(MonthLabel(*picker), QStringLiteral("2026.12"));

    auto* next = Child<QPushButton>(picker.get(), "nextButton_");
    auto* previous = Child<QPushButton>(picker.get(), "prevButton_");
    // The next button shows a text glyph rather than an icon.
    QCOMPARE(next->text(), QStringLiteral("▶"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(MonthLabel(*picker), QStringLiteral("2027.01"));
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(MonthLabel(*picker), QStringLiteral("2026.12"));
}

void TestPickers::neighbouringMonthDaysAreNotClickable()
{
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    picker->SetRangeSelection(false);
    QTableView* view = CalendarView(picker.get());
    // January's first days follow December in the grid.
    ClickDay(view, 2, false);
    // A click on a neighbouring-month day neither picks it nor pages to its month.
    QCOMPARE(SelectedText(*picker), QString());
    QCOMPARE(MonthLabel(*picker), QStringLiteral("2026.12"));
    ClickDay(view, 2);
    QCOMPARE(SelectedText(*picker), QStringLiteral("2026-12-02"));

    picker->onNextButtonClicked();
    QCOMPARE(MonthLabel(*picker), QStringLiteral("2027.01"));
    // December's days are now the neighbours.
    ClickDay(view, 30, false);
    // The December pick survives both paging and the click on a December neighbour; only a click
    // on January's own 30th replaces it.
    QCOMPARE(SelectedText(*picker), QStringLiteral("2026-12-02"));
    ClickDay(view, 30);
    QCOMPARE(SelectedText(*picker), QStringLiteral("2027-01-30"));
}

void TestPickers::todayIsBlueWhileNotPicked()
{
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    picker->SetRangeSelection(false);
    QTableView* view = CalendarView(picker.get());
    // Counts pixels whose blue exceeds red by more than 60. kEndpoint (0,168,255) and kBand
    // (127,211,255) count, since 255 > 60 and 255 > 187; white (255,255,255) does not.
    const auto bluePixels = [view](int day) {
        const QImage image = view->viewport()->grab().toImage();
        const QRect cell = view->visualRect(DayCell(view, day));
        int count = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                count += c.blue() > c.red() + 60 ? 1 : 0;
            }
        }
        return count;
    };
    // With nothing picked, the 10th is the clock's today and shows some blue, while the 11th shows
    // none.
    QVERIFY(bluePixels(10) > 0);
    QCOMPARE(bluePixels(11), 0);
    // Picked, today is a white number on the endpoint circle.
    ClickDay(view, 10);
    QCOMPARE(SampleCell(view, 10).circle, kEndpoint);
}

void TestPickers::panelTopLine()
{
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    // Samples the top pixel row of the whole grabbed panel at its left end and at its middle.
    const QImage image = picker->grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(217, 217, 217));
    QCOMPARE(image.pixelColor(image.width() / 2, 0), QColor(217, 217, 217));
    QCOMPARE(picker->height(), 250);
}

void TestPickers::calendarLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("expected");
    QTest::newRow("ja") << QStringLiteral("ja") << int(QLocale::Japanese);
    QTest::newRow("ko") << QStringLiteral("ko") << int(QLocale::Korean);
    // Both Chinese settings, zh and zh-TW, expect English weekday names.
    QTest::newRow("zh") << QStringLiteral("zh") << int(QLocale::English);
    QTest::newRow("zh-TW") << QStringLiteral("zh-TW") << int(QLocale::English);
    QTest::newRow("en") << QStringLiteral("en") << int(QLocale::English);
}

void TestPickers::calendarLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, expected);
    GlobalConfig::GetInstance()->SetLanguage(language);
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    // The data rows store the language as an int, which is cast back here; the expected names are
    // QLocale's short day names.
    const QLocale locale(static_cast<QLocale::Language>(expected));
    QSet<QString> names;
    // Qt::Monday is 1 and Qt::Sunday is 7, so the loop collects seven names.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        names.insert(locale.dayName(day, QLocale::ShortFormat));
    const QStringList header = WeekdayHeader(CalendarView(picker.get()));
    QCOMPARE(header.size(), 7);
    // Compared as sets, so the header's column order, which follows the first day of the week, is
    // not checked.
    QCOMPARE(QSet<QString>(header.begin(), header.end()), names);
}

void TestPickers::languageChangeAppliesAtOnce()
{
    auto picker = ShownDatePicker(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    QTableView* view = CalendarView(picker.get());
    const QString englishMonday =
        QLocale(QLocale::English).dayName(Qt::Monday, QLocale::ShortFormat);
    QVERIFY(WeekdayHeader(view).contains(englishMonday));
    QCOMPARE(SendButton(*picker)->text(), QStringLiteral("Send"));

    // What the preferences do: store the language, then install its catalogue.
    QTranslator japanese;
    QVERIFY(japanese.load(QStringLiteral(":/Holvik/Holvik_ja.qm")));
    GlobalConfig::GetInstance()->SetLanguage(QStringLiteral("ja"));
    // installTranslator posts a LanguageChange event, and sendPostedEvents delivers it now. The
    // button text and the header must therefore change with no further call on the picker.
    QCoreApplication::installTranslator(&japanese);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(SendButton(*picker)->text(), QStringLiteral("送信"));
    QVERIFY(WeekdayHeader(view).contains(
        QLocale(QLocale::Japanese).dayName(Qt::Monday, QLocale::ShortFormat)));

    GlobalConfig::GetInstance()->SetLanguage(QStringLiteral("en"));
    // Removing the translator posts LanguageChange again, and the picker goes back to its English
    // texts.
    QCoreApplication::removeTranslator(&japanese);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(SendButton(*picker)->text(), QStringLiteral("Send"));
    QVERIFY(WeekdayHeader(view).contains(englishMonday));
}

void TestPickers::reservationDefaults_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("fields");
    // With the clock at 14:37:42 on 31 December 2026, the defaults are 15:30 the same day. With
    // 23:15 on that day, they are 00:10 on 1 January 2027, so the default can roll over day, month
    // and year. Month, day, hour and minute texts are zero-padded to two digits.
    QTest::newRow("14:37") << QDateTime(QDate(2026, 12, 31), QTime(14, 37, 42))
                           << QStringList{QStringLiteral("2026"), QStringLiteral("12"),
                                          QStringLiteral("31"), QStringLiteral("15"),
                                          QStringLiteral("30")};
    QTest::newRow("23:15") << QDateTime(QDate(2026, 12, 31), QTime(23, 15))
                           << QStringList{QStringLiteral("2027"), QStringLiteral("01"),
                                          QStringLiteral("01"), QStringLiteral("00"),
                                          QStringLiteral("10")};
}

void TestPickers::reservationDefaults()
{
    QFETCH(QDateTime, now);
    QFETCH(QStringList, fields);
    SetNow(now);
    DateTimePickWidget picker;
    // The constructor fills the fields from the test clock, without the picker being shown.
    QCOMPARE(Fields(picker), fields);
    // Nothing is chosen until the apply button accepts a time, so GetDateTime starts null.
    QVERIFY(picker.GetDateTime().isNull());
    QCOMPARE(Child<QComboBox>(&picker, "monthCombo_")->count(), 12);
    QCOMPARE(Child<QComboBox>(&picker, "hourCombo_")->count(), 24);
    QCOMPARE(Child<QComboBox>(&picker, "minCombo_")->count(), 60);
    // Minute items carry their number as item data, 59 for the last of 60.
    QCOMPARE(Child<QComboBox>(&picker, "minCombo_")->itemData(59).toInt(), 59);
    QCOMPARE(picker.size(), QSize(300, 210));
}

void TestPickers::reservationDayList_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("lastDay");
    QTest::newRow("February 2028") << QStringLiteral("2028") << QStringLiteral("02")
                                   << QStringLiteral("29");
    QTest::newRow("February 2027") << QStringLiteral("2027") << QStringLiteral("02")
                                   << QStringLiteral("28");
    QTest::newRow("April") << QStringLiteral("2027") << QStringLiteral("04")
                           << QStringLiteral("30");
    QTest::newRow("January") << QStringLiteral("2027") << QStringLiteral("01")
                             << QStringLiteral("31");
}

void TestPickers::reservationDayList()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, lastDay);
    SetNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    DateTimePickWidget picker;
    // The month is set to 03 first, then the year is typed, then the target month is chosen. The
    // final list is therefore read after a month change made with the new year already entered.
    Child<QComboBox>(&picker, "monthCombo_")->setCurrentText(QStringLiteral("03"));
    Child<QLineEdit>(&picker, "yearLineEdit_")->setText(year);
    Child<QComboBox>(&picker, "monthCombo_")->setCurrentText(month);
    const QStringList days = DayItems(picker);
    QCOMPARE(days.first(), QStringLiteral("01"));
    QCOMPARE(days.last(), lastDay);
    // The item count equals the last day, for example 29 items for February 2028 and 28 for
    // February 2027.
    QCOMPARE(days.size(), lastDay.toInt());
}

void TestPickers::reservationDayKeptOrReset_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("after");
    QTest::newRow("31 becomes 01") << QStringLiteral("31") << QStringLiteral("01");
    QTest::newRow("15 stays") << QStringLiteral("15") << QStringLiteral("15");
}

void TestPickers::reservationDayKeptOrReset()
{
    QFETCH(QString, day);
    QFETCH(QString, after);
    SetNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    DateTimePickWidget picker;
    Child<QComboBox>(&picker, "dayCombo_")->setCurrentText(day);
    QCOMPARE(Fields(picker).at(2), day);
    // April has 30 days, so a picked 31st is reset to 01 rather than moved to the 30th, while a
    // day that April has, such as the 15th, is kept.
    Child<QComboBox>(&picker, "monthCombo_")->setCurrentText(QStringLiteral("04"));
    QCOMPARE(Fields(picker).at(2), after);
}

void TestPickers::reservationRejections_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");
    const QStringList now{QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("31"),
                          QStringLiteral("14"), QStringLiteral("37")};
    // The current minute, 14:37, lies 20 seconds before the clock's 14:37:20, so it is not later
    // than now and is refused like a past year.
    QTest::newRow("current minute")
        << now
        << QStringLiteral("Please set the reservation time to a time later than the current time.");
    QStringList past = now;
    past[0] = QStringLiteral("2025");
    QTest::newRow("past year")
        << past
        << QStringLiteral("Please set the reservation time to a time later than the current time.");
    // Six months from now is 30 June 2027, 14:37:20.
    QTest::newRow("beyond six months")
        << QStringList{QStringLiteral("2027"), QStringLiteral("06"), QStringLiteral("30"),
                       QStringLiteral("14"), QStringLiteral("40")}
        << QStringLiteral("Please set the reservation time within 6 months.");
    // An empty or non-numeric year gets the format message instead of a time check.
    QStringList emptyYear = now;
    emptyYear[0] = QString();
    QTest::newRow("empty year") << emptyYear
                                << QStringLiteral("Please enter the date and time correctly.");
    QStringList letters = now;
    letters[0] = QStringLiteral("20x7");
    QTest::newRow("year not a number")
        << letters << QStringLiteral("Please enter the date and time correctly.");
}

void TestPickers::reservationRejections()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    SetNow(QDateTime(QDate(2026, 12, 31), QTime(14, 37, 20)));
    DateTimePickWidget picker;
    SetFields(picker, fields);
    // Each message box request reaches this hook, which records it and answers Ok. The test then
    // expects exactly one request, with the given title, text, Ok button and the picker as parent.
    QList<msgbox_call> calls;
    MsgBox::SetHookForTest([&calls](const msgbox_call& call) {
        calls.append(call);
        return QMessageBox::Ok;
    });
    QSignalSpy selected(&picker, &DateTimePickWidget::sig_selectedDateTime);

    QTest::mouseClick(Child<QSkinButton>(&picker, "acceptButton_"), Qt::LeftButton);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).title, QStringLiteral("Send note"));
    QCOMPARE(calls.at(0).text, message);
    QCOMPARE(calls.at(0).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(calls.at(0).parent, &picker);
    QCOMPARE(selected.count(), 0);
    // A refused time emits no signal and stores no date-time.
    QVERIFY(picker.GetDateTime().isNull());
}

void TestPickers::reservationApply_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("rest");
    QTest::addColumn<QString>("emitted");
    const QStringList fifthOfJanuary{QStringLiteral("01"), QStringLiteral("05"),
                                     QStringLiteral("09"), QStringLiteral("40")};
    QTest::newRow("2027") << QStringLiteral("2027") << fifthOfJanuary
                          << QStringLiteral("2027-01-05 09:40");
    // The year text is read leniently: 02027 and a year padded with blanks are both taken as 2027.
    QTest::newRow("02027") << QStringLiteral("02027") << fifthOfJanuary
                           << QStringLiteral("2027-01-05 09:40");
    QTest::newRow("blanks") << QStringLiteral(" 2027 ") << fifthOfJanuary
                            << QStringLiteral("2027-01-05 09:40");
    // The last moment within six months of 31 December 2026, 14:37:20.
    QTest::newRow("six months")
        << QStringLiteral("2027")
        << QStringList{QStringLiteral("06"), QStringLiteral("30"), QStringLiteral("14"),
                       QStringLiteral("30")}
        << QStringLiteral("2027-06-30 14:30");
}

void TestPickers::reservationApply()
{
    QFETCH(QString, year);
    QFETCH(QStringList, rest);
    QFETCH(QString, emitted);
    // With the clock at 14:37:20 on 31 December 2026, 14:30 on 30 June 2027 is accepted here,
    // while 14:40 that day is refused in reservationRejections. The six-month limit therefore
    // falls between those two minutes.
    SetNow(QDateTime(QDate(2026, 12, 31), QTime(14, 37, 20)));
    DateTimePickWidget picker;
    SetFields(picker, QStringList{year} + rest);
    int boxes = 0;
    MsgBox::SetHookForTest([&boxes](const msgbox_call&) {
        ++boxes;
        return QMessageBox::Ok;
    });
    QSignalSpy selected(&picker, &DateTimePickWidget::sig_selectedDateTime);

    QTest::mouseClick(Child<QSkinButton>(&picker, "acceptButton_"), Qt::LeftButton);
    // An accepted time raises no message box and emits exactly once, in yyyy-MM-dd hh:mm form.
    QCOMPARE(boxes, 0);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), emitted);
    // GetDateTime holds the same minute, and the static IsFuture accepts it.
    QCOMPARE(picker.GetDateTime(),
             QDateTime::fromString(emitted, QStringLiteral("yyyy-MM-dd hh:mm")));
    QVERIFY(DateTimePickWidget::IsFuture(picker.GetDateTime()));
}

void TestPickers::reservationCloseAndDeactivation()
{
    SetNow(QDateTime(QDate(2026, 12, 31), QTime(14, 37, 20)));
    DateTimePickWidget picker;
    picker.show();
    picker.activateWindow();
    // The picker must be active first, so that activating another window later is a real loss of
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    QSignalSpy selected(&picker, &DateTimePickWidget::sig_selectedDateTime);
    QSignalSpy closed(&picker, &DateTimePickWidget::sig_closed);

    QTest::mouseClick(Child<QSkinButton>(&picker, "closeButton_"), Qt::LeftButton);
    // The close button emits sig_closed once, yet the picker stays visible.
    QCOMPARE(closed.count(), 1);
    QVERIFY(picker.isVisible());

    auto other = ActivateOtherWindow();
    // Deactivation arrives as an event, so QTRY_VERIFY spins the event loop until the picker
    // hides. Hiding this way emits no second sig_closed and no selection.
    QTRY_VERIFY(!picker.isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(selected.count(), 0);
    // Shown again, it keeps what was chosen.
    picker.show();
    QCOMPARE(Fields(picker).at(0), QStringLiteral("2026"));
}

void TestPickers::reservationPainting()
{
    SetNow(QDateTime(QDate(2026, 12, 31), QTime(14, 37, 20)));
    DateTimePickWidget picker;
    picker.show();
    const QImage image = picker.grab().toImage();
    // The corner pixels (0,0) and (299,209), the first and last of the 300x210 panel, are grey,
    // while (5,5) and (150,140) are white.
    QCOMPARE(image.pixelColor(0, 0), QColor(165, 165, 165));
    QCOMPARE(image.pixelColor(299, 209), QColor(165, 165, 165));
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(image.pixelColor(150, 140), QColor(Qt::white));
    // The apply button wears the blue skin, "close" the white one.
    const QImage apply = Child<QSkinButton>(&picker, "acceptButton_")->grab().toImage();
    // Both buttons are sampled at the same point, 4 pixels in and 15 down, and checked with loose
    // thresholds rather than exact colours.
    const QColor blue = apply.pixelColor(4, 15);
    QVERIFY(blue.blue() > 200 && blue.red() < 80);
    const QImage close = Child<QSkinButton>(&picker, "closeButton_")->grab().toImage();
    const QColor white = close.pixelColor(4, 15);
    QVERIFY(white.red() > 200 && white.green() > 200);
}

void TestPickers::swatchClickEmitsAndDestroys_data()
{
    QTest::addColumn<int>("number");
    // One row per swatch, named swatch 1 to swatch 10.
    for (int number = 1; number <= 10; ++number)
        QTest::newRow(qPrintable(QStringLiteral("swatch %1").arg(number))) << number;
}

void TestPickers::swatchClickEmitsAndDestroys()
{
    QFETCH(int, number);
    auto* popup = new ColorPickWidget;
    // With WA_DeleteOnClose, closing the popup deletes it through deleteLater, so deletion happens
    // on a later event loop pass. The QPointer becomes null once it has.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ColorPickWidget> alive(popup);
    QSignalSpy colours(popup, &ColorPickWidget::sig_ApplyColor);
    QSignalSpy destroyed(popup, &QObject::destroyed);
    bool visibleAtEmission = false;
    // Records visibility at the moment of emission, showing the colour is emitted while the popup
    // is still shown.
    connect(popup, &ColorPickWidget::sig_ApplyColor, this,
            [&visibleAtEmission, popup] { visibleAtEmission = popup->isVisible(); });
    popup->move(100, 100);
    popup->show();

    // The swatch shows the colour it hands over.
    QSkinButton* swatch = Swatch(popup, number);
    const QImage picture = swatch->grab().toImage();
    // The centre pixel of the grabbed swatch must equal the colour its click emits.
    QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() / 2),
             kSwatches[number - 1]);

    QTest::mouseClick(swatch, Qt::LeftButton);
    QCOMPARE(colours.count(), 1);
    QCOMPARE(colours.at(0).at(0).value<QColor>(), kSwatches[number - 1]);
    // The emitted colour is fully opaque.
    QCOMPARE(colours.at(0).at(0).value<QColor>().alpha(), 255);
    QVERIFY(visibleAtEmission);
    // QTRY_COMPARE spins the event loop until the deferred deletion runs.
    QTRY_COMPARE(destroyed.count(), 1);
    QVERIFY(alive.isNull());
}

void TestPickers::colourPopupClosesWithoutColour_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("another window") << false;
}

void TestPickers::colourPopupClosesWithoutColour()
{
    QFETCH(bool, escape);
    auto* popup = new ColorPickWidget;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy colours(popup, &ColorPickWidget::sig_ApplyColor);
    QSignalSpy destroyed(popup, &QObject::destroyed);
    popup->move(100, 100);
    popup->show();
    // Waiting for activation makes the later switch to another window a real loss of activation.
    QVERIFY(QTest::qWaitForWindowActive(popup));

    // Declared outside the branch so the other window stays alive and active while QTRY_COMPARE
    // waits.
    std::unique_ptr<QWidget> other;
    if (escape)
        QTest::keyClick(popup, Qt::Key_Escape);
    else
        other = ActivateOtherWindow();
    // Escape and loss of activation both end in deletion, with no colour emitted.
    QTRY_COMPARE(destroyed.count(), 1);
    QCOMPARE(colours.count(), 0);
}

void TestPickers::colourPopupScales()
{
    // Built at the 1.0 scale restored by cleanup, to serve as the reference size.
    std::unique_ptr<ColorPickWidget> normal(new ColorPickWidget);
    normal->show();
    QCOMPARE(normal->size(), QSize(110, 65));

    // The new factor affects popups built after this call; the normal popup's swatches are still
    // expected at 14x14 below.
    DpiUtil::SetScaleFactorForTest(1.5f);
    std::unique_ptr<ColorPickWidget> popup(new ColorPickWidget);
    popup->show();
    // At 1.5, 110x65 becomes 165x97.5, expected as 165x97, and each swatch goes from 14 to 21
    // pixels.
    QCOMPARE(popup->size(), QSize(165, 97));
    // Minimum and maximum equal the size, so the scaled popup cannot be resized.
    QCOMPARE(popup->minimumSize(), QSize(165, 97));
    QCOMPARE(popup->maximumSize(), QSize(165, 97));
    auto* grid = popup->findChild<QWidget*>(QStringLiteral("widget"))->layout();
    QCOMPARE(grid->contentsMargins(), QMargins(7, 4, 7, 4));
    for (int number = 1; number <= 10; ++number) {
        QSkinButton* swatch = Swatch(popup.get(), number);
        QCOMPARE(swatch->size(), QSize(21, 21));
        QCOMPARE(Swatch(normal.get(), number)->size(), QSize(14, 14));
        const QImage picture = swatch->grab().toImage();
        // (10,10) is the centre pixel of a 21-pixel swatch.
        QCOMPARE(picture.pixelColor(10, 10), kSwatches[number - 1]);
        // The scaled circle reaches further out than the 14-pixel one would.
        QCOMPARE(picture.pixelColor(10, 2), kSwatches[number - 1]);
    }
}

// QTEST_MAIN builds the QApplication that widget tests need and runs the slots. The moc include is
// needed because TestPickers, with Q_OBJECT, is declared in this .cpp file.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
