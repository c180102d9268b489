// The bot answer panel on its own, without a chat window: its form, the row texts of the
// captions, a second set for the same message, the rows' geometry and painting at scale 1, a
// click without an owner; and the painted background of the attachment strip.

#include "tests/support/PaintRecorder.h"

#include "app/DpiUtil.h"
#include "chat/BottomButtonListItemDelegate.h"
#include "chat/BottomButtonsWidget.h"
#include "chat/MsgAttachWidget.h"
#include "widgets/MsgBox.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// Builds a version-2 button whose response is its caption. Its id is the caption's first three
// characters, so "Choice 1" and "Choice 2" share the id "Cho".
extra_button_info Button(const QString& caption, const QString& type = QStringLiteral("text"))
{
    extra_button_info button;
    button.version = 2;
    button.type = type;
    button.id = caption.left(3);
    button.button_text = caption;
    button.response_text = caption;
    return button;
}

// Captions run "prefix 1" to "prefix count"; for example, Buttons(2) gives "Choice 1" and "Choice
// 2".
QVector<extra_button_info> Buttons(int count, const QString& prefix = QStringLiteral("Choice"))
{
    QVector<extra_button_info> buttons;
    for (int i = 0; i < count; ++i)
        buttons << Button(QStringLiteral("%1 %2").arg(prefix).arg(i + 1));
    return buttons;
}

// Returns what the rows display, which can be shorter than the captions that Buttons() keeps.
QStringList RowTexts(const BottomButtonsWidget& panel)
{
    QStringList texts;
    for (int row = 0; row < panel.List()->count(); ++row)
        texts << panel.List()->item(row)->text();
    return texts;
}

}  // namespace

class TestBottomButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void form();
    void rowTexts_data();
    void rowTexts();
    void secondSet_data();
    void secondSet();
    void rowGeometryAndPainting();
    void longCaptionCutToTheButton();
    void delegateWithoutAList();
    void clickWithoutOwnerDoesNothing();
    void attachStripBackground();

private:
    // Holds every message box the panel asks for. The hook installed in initTestCase answers each
    // with Ok instead of showing it, and init empties the list before each test.
    QList<msgbox_call> boxes_;
};

// Scale 1 lets the pixel sizes asserted below (200, 40, 35, 5, 20) hold exactly as written.
void TestBottomButtons::initTestCase()
{
    DpiUtil::SetScaleFactorForTest(1.0f);
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_ << call;
        return QMessageBox::Ok;
    });
}

void TestBottomButtons::init()
{
    boxes_.clear();
}

void TestBottomButtons::form()
{
    BottomButtonsWidget panel;
    QCOMPARE(panel.objectName(), QStringLiteral("BottomButtonsWidget"));
    QCOMPARE(panel.minimumHeight(), 200);
    QCOMPARE(panel.maximumHeight(), 200);
    QCOMPARE(panel.maximumWidth(), QWIDGETSIZE_MAX);
    QCOMPARE(panel.size(), QSize(400, 200));
    QCOMPARE(panel.styleSheet(), QStringLiteral("background-color: #f8f8f8;"));
    QVERIFY(panel.windowTitle().isEmpty());

    auto* layout = panel.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"));
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->contentsMargins(), QMargins());
    auto* line = panel.findChild<QFrame*>(QStringLiteral("line"));
    auto* label = panel.findChild<QLabel*>(QStringLiteral("label"));
    auto* list = panel.findChild<QListWidget*>(QStringLiteral("btnList_"));
    QVERIFY(line && label && list);
    QCOMPARE(layout->indexOf(line), 0);
    QCOMPARE(layout->indexOf(label), 1);
    QCOMPARE(layout->indexOf(list), 2);
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->frameShadow(), QFrame::Sunken);
    QCOMPARE(label->text(), QStringLiteral("Push the button."));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->minimumHeight(), 40);
    QCOMPARE(label->maximumHeight(), 40);

    QCOMPARE(list->frameShape(), QFrame::NoFrame);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list->spacing(), 5);
    QVERIFY(qobject_cast<BottomButtonListItemDelegate*>(list->itemDelegate()));
    QCOMPARE(list->itemDelegate()->parent(), list);
    QCOMPARE(list->count(), 0);
    QVERIFY(panel.Buttons().isEmpty());
}

// The expected rows show only the first non-empty line. It is cut to 30 characters, and a single
// "..." is added when it was cut or when a later line follows. So "\nSecond" shows "Second", while
// a 35-character caption with more lines still gets only one "...".
void TestBottomButtons::rowTexts_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("row");
    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    const QString thirtyFive = thirty + QStringLiteral("45678");
    QTest::newRow("one line") << QStringLiteral("Yes") << QStringLiteral("Yes");
    QTest::newRow("two lines") << QStringLiteral("Book a room\nfor tomorrow") << QStringLiteral("Book a room...");
    QTest::newRow("35 characters") << thirtyFive << thirty + QStringLiteral("...");
    QTest::newRow("35 characters, more lines") << thirtyFive + QStringLiteral("\nmore\nlines") << thirty + QStringLiteral("...");
    QTest::newRow("exactly 30") << thirty << thirty;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only line breaks") << QStringLiteral("\n\n") << QString();
    QTest::newRow("empty first line") << QStringLiteral("\nSecond") << QStringLiteral("Second");
}

// The caption comes second, after "Before", so its row is checked in a list that already has one.
// The stored button keeps the caption in full.
void TestBottomButtons::rowTexts()
{
    QFETCH(QString, caption);
    QFETCH(QString, row);
    BottomButtonsWidget panel;
    panel.SetButtons({Button(QStringLiteral("Before")), Button(caption)}, 9001);
    QCOMPARE(RowTexts(panel), QStringList({QStringLiteral("Before"), row}));
    QCOMPARE(panel.Buttons().at(1).button_text, caption);
}

// Only a new set for the same message with the same count keeps the first rows; changing either
// one rebuilds the list.
void TestBottomButtons::secondSet_data()
{
    QTest::addColumn<quint64>("msg");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("kept");
    QTest::newRow("same message and count, other captions") << quint64(9001) << 8 << true;
    QTest::newRow("another message") << quint64(9002) << 8 << false;
    QTest::newRow("another count") << quint64(9001) << 7 << false;
}

void TestBottomButtons::secondSet()
{
    QFETCH(quint64, msg);
    QFETCH(int, count);
    QFETCH(bool, kept);
    BottomButtonsWidget panel;
    panel.resize(400, 200);
    panel.show();
    panel.SetButtons(Buttons(8), 9001);
    QListWidget* list = panel.List();
    // Eight rows, each 35 pixels plus 10 of spacing, take 360 pixels and overflow the panel's 200.
    // The scroll range appears only after the delayed layout, hence the retrying wait.
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const int scrolled = list->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    QList<QListWidgetItem*> items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row);

    // When the set is kept, the old captions, item objects and scroll position all survive the
    // call. Otherwise the new captions appear, scrolled back to the top.
    panel.SetButtons(Buttons(count, QStringLiteral("Other")), msg);
    const QString shown = kept ? QStringLiteral("Choice 1") : QStringLiteral("Other 1");
    QCOMPARE(list->count(), kept ? 8 : count);
    QCOMPARE(RowTexts(panel).first(), shown);
    QCOMPARE(panel.Buttons().first().button_text, shown);
    QCOMPARE(list->verticalScrollBar()->value(), kept ? scrolled : 0);
    if (kept) {
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->item(row), items.at(row));
    }
}

void TestBottomButtons::rowGeometryAndPainting()
{
    BottomButtonsWidget panel;
    panel.resize(400, 200);
    panel.show();
    panel.SetButtons({Button(QStringLiteral("Yes")), Button(QStringLiteral("No")), Button(QString())}, 9001);
    QListWidget* list = panel.List();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const int viewportWidth = list->viewport()->width();
    // The viewport is the panel's full 400 because the list has no frame and no vertical bar is
    // needed for three rows.
    QCOMPARE(viewportWidth, 400);

    QStyleOptionViewItem option;
    option.initFrom(list);
    option.widget = list;
    const QModelIndex first = list->model()->index(0, 0);
    QCOMPARE(list->itemDelegate()->sizeHint(option, first), QSize(viewportWidth, 35));

    QVector<QRect> rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->visualItemRect(list->item(row));
    // The list keeps 5 pixels of spacing around every row: the first row starts 5 pixels in, and
    // two rows have their 5 pixels each between them.
    QCOMPARE(list->spacing(), 5);
    QCOMPARE(rows.first().topLeft(), QPoint(5, 5));
    for (int row = 0; row < rows.size(); ++row) {
        QCOMPARE(rows[row].height(), 35);
        QCOMPARE(rows[row].width(), viewportWidth);
        // A QRect's bottom is top + height - 1. So a first row at top 5 ends at 39, the next
        // starts at 5 + 35 + 10 = 50, and 50 - 39 - 1 gives the 10 pixels between them.
        if (row > 0)
            QCOMPARE(rows[row].top() - rows[row - 1].bottom() - 1, 5 + 5);
    }

    // Rendering the viewport into the recorder lets the buttons and captions be read back as
    // shapes and text runs rather than pixels.
    PaintRecorder log(list->viewport()->size());
    list->viewport()->render(&log);
    // One rounded button per row, the empty one included. The list paints a row inside its
    // spacing (5 pixels each side of the viewport); the button leaves 20 pixels of that free at
    // each side.
    QCOMPARE(log.painted.paths.size(), 3);
    // For a 400-pixel viewport each button starts at x = 25 and is 400 - 50 = 350 wide.
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(log.painted.paths.at(row), QRectF(5 + 20, rows[row].top(), viewportWidth - 2 * (5 + 20), 35));
    // Given a row directly, the delegate keeps exactly 20 pixels free at each side.
    PaintRecorder direct(QSize(300, 35));
    {
        QPainter painter(&direct);
        option.rect = QRect(0, 0, 300, 35);
        list->itemDelegate()->paint(&painter, option, first);
    }
    QCOMPARE(direct.painted.paths, QVector<QRectF>({QRectF(20, 0, 260, 35)}));
    // The captions centred on their buttons, in black and the list's font.
    QCOMPARE(log.TextList(), QStringList({QStringLiteral("Yes"), QStringLiteral("No")}));
    // Only two runs exist: the third, empty caption gets a button but no text, so texts 0 and 1
    // pair with buttons 0 and 1.
    for (int row = 0; row < 2; ++row) {
        const Painted::Text& text = log.painted.texts.at(row);
        QCOMPARE(text.color, QColor(Qt::black));
        QCOMPARE(text.font.family(), list->font().family());
        const QPointF centre = log.painted.paths.at(row).center();
        QVERIFY2(qAbs(text.box.center().x() - centre.x()) <= 2, qPrintable(QString::number(text.box.center().x())));
        QVERIFY(qAbs(text.box.center().y() - centre.y()) <= 3);
    }
}

// The viewport is 160 wide, so the button is 160 - 2 × (5 + 20) = 110 wide. Twenty-nine W's are
// too wide for it, so the painted run must end in an ellipsis character, not the "..." of the row
// texts.
void TestBottomButtons::longCaptionCutToTheButton()
{
    BottomButtonsWidget panel;
    panel.resize(160, 200);
    panel.show();
    const QString caption = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    panel.SetButtons({Button(caption)}, 9001);
    QListWidget* list = panel.List();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    PaintRecorder log(list->viewport()->size());
    list->viewport()->render(&log);
    QCOMPARE(log.painted.texts.size(), 1);
    const Painted::Text& text = log.painted.texts.first();
    QVERIFY(text.text.endsWith(QChar(0x2026)));
    QVERIFY(text.text.size() < caption.size());
    // Cut to the button less its text margins and 10 more.
    const QRectF button = log.painted.paths.first();
    // With a 110-pixel button this allows at most 80 pixels of text.
    QVERIFY(text.box.width() <= button.width() - 30);
}

// With no widget in the option, or with a list that has no row for the index, the delegate reports
// (-1, -1) and paints nothing.
void TestBottomButtons::delegateWithoutAList()
{
    BottomButtonListItemDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 35);
    QStandardItemModel model(1, 1);
    QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), QSize(-1, -1));
    PaintRecorder log(QSize(300, 35));
    QPainter painter(&log);
    delegate.paint(&painter, option, model.index(0, 0));
    QListWidget list;
    option.widget = &list;
    QCOMPARE(delegate.sizeHint(option, QModelIndex()), QSize(-1, -1));
    // A row the list does not have.
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    QVERIFY(log.painted.paths.isEmpty());
    QVERIFY(log.painted.texts.isEmpty());
}

// The panel has no chat window above it. A real click, direct calls and a null item must all pass
// without a message box and leave the single row in place.
void TestBottomButtons::clickWithoutOwnerDoesNothing()
{
    BottomButtonsWidget panel;
    panel.resize(400, 200);
    panel.show();
    QVector<extra_button_info> buttons{Button(QStringLiteral("Site"), QStringLiteral("url"))};
    buttons.first().url = QStringLiteral("ftp://x");
    panel.SetButtons(buttons, 9001);
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QListWidget* list = panel.List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    panel.OnItemClicked(list->item(0));
    panel.OnItemClicked(nullptr);
    QCoreApplication::processEvents();
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(list->count(), 1);
}

void TestBottomButtons::attachStripBackground()
{
    MsgAttachWidget strip;
    strip.resize(300, 50);
    // grab renders the widget without showing it. Checking three columns shows that each colour
    // band spans the whole width.
    const QImage image = strip.grab().toImage();
    for (const int x : {0, 150, 299}) {
        QCOMPARE(image.pixelColor(x, 0), QColor(231, 231, 231));
        QCOMPARE(image.pixelColor(x, 1), QColor(223, 226, 228));
        QCOMPARE(image.pixelColor(x, 49), QColor(223, 226, 228));
    }
}

QTEST_MAIN(TestBottomButtons)
#include "tst_bottombuttons.moc"
