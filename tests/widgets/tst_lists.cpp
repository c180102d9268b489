/*
 * Drives the skinned list widgets through real mouse, wheel and paint events and checks their
 * geometry, signals and exact pixel colours: the sortable header, the combo delegate, the
 * horizontal item strip with its scroll arrows, the check list, the popup list and the dock
 * widget. Small host structs build a widget for one test function and own it, so nothing outlives
 * its test. initTestCase registers resources and installs the English translation once; init sets
 * the scale factor to 1.0 and parks the cursor far from every window so pixel and size
 * expectations hold; cleanup restores the scale and removes any taskbar hook a test installed.
 */
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "platform/TaskbarEntry.h"
#include "resources/HolvikResources.h"
#include "widgets/DockWidget.h"
#include "widgets/PopupListWidget.h"
#include "widgets/QSkinComboBox.h"
#include "widgets/QSkinComboItemDelegate.h"
#include "widgets/QSkinHeaderView.h"
#include "widgets/ScrollButtonListItemDelegate.h"
#include "widgets/ScrollButtonListWidget.h"
#include "widgets/ScrollButtonWidget.h"
#include "widgets/SimpleCheckListItemDelegate.h"
#include "widgets/SimpleCheckListWidget.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QPointer>
#include <QtCore/QTranslator>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtGui/QWheelEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionViewItem>

#include <memory>

namespace {

// A header of three 100-pixel sections that records what it asks for.
struct HeaderHost
{
    // The model has no rows and one column per label; its header labels alone give the sections.
    // With three labels the header is 350 pixels wide, 50 past the last section, and 25 tall.
    explicit HeaderHost(const QStringList& labels = {QStringLiteral("Name"), QStringLiteral("Size"),
                                                     QStringLiteral("Date")})
        : model(0, labels.size())
        , header(new QSkinHeaderView(Qt::Horizontal))
    {
        model.setHorizontalHeaderLabels(labels);
        header->setModel(&model);
        for (int i = 0; i < labels.size(); ++i)
            header->resizeSection(i, 100);
        header->resize(100 * labels.size() + 50, 25);
        // Records each request as (section, order as int); the lambda captures this, so the host
        // must stay where it was built.
        QObject::connect(header.get(), &QSkinHeaderView::sig_headerClicked,
                         [this](int index, QSkinHeaderView::SkinSortOrder order) {
                             clicks.append(qMakePair(index, int(order)));
                         });
        // Shown so the viewport receives mouse events and can be grabbed.
        header->show();
    }

    void Click(int x)
    {
        // y = 12 is the middle of the 25-pixel header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 12));
    }

    // model is declared before header, so header is destroyed first and never outlives the model
    // it shows.
    QStandardItemModel model;
    std::unique_ptr<QSkinHeaderView> header;
    QList<QPair<int, int>> clicks;
};

// The exact arrow colour; ArrowTopLeft counts only pixels of precisely this value, so anything
// else painted in this grey would be taken for the arrow.
const QColor kArrowGrey(130, 130, 130);

// The leftmost and topmost arrow pixel of a section, or (-1, -1).
QPoint ArrowTopLeft(QSkinHeaderView* header, int section)
{
    // Grabs the viewport as painted and scans every column of the section. The x and y minima are
    // kept separately, so the result is the top-left corner of the arrow's bounding box, not
    // necessarily a painted pixel; (-1, -1) when no pixel matches.
    const QImage image = header->viewport()->grab().toImage();
    const int left = header->sectionViewportPosition(section);
    QPoint found(-1, -1);
    for (int x = left; x < left + header->sectionSize(section); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != kArrowGrey)
                continue;
            if (found.x() < 0 || x < found.x())
                found.setX(x);
            if (found.y() < 0 || y < found.y())
                found.setY(y);
        }
    }
    return found;
}

QStyleOptionViewItem OptionFor(const QWidget* widget, const QRect& rect)
{
    // Only widget and rect are set, the two fields the delegate tests vary.
    QStyleOptionViewItem option;
    option.widget = widget;
    option.rect = rect;
    return option;
}

// A bar over a 400 x 200 parent.
struct StripHost
{
    StripHost()
        : parent(new QWidget)
    {
        // The bar sits at the parent's bottom edge, so the parent's size decides the geometry
        // expected below.
        parent->resize(400, 200);
        bar = new ScrollButtonWidget(parent.get());
        // The inner list is found by type, since the bar creates it itself.
        list = bar->findChild<ScrollButtonListWidget*>();
        parent->show();
    }

    void Fill(int count, const QString& text)
    {
        for (int i = 0; i < count; ++i)
            bar->AddItem(new QListWidgetItem(text));
        // Called after all items are in, so size, margins and arrows reflect the whole set.
        bar->AdjustGeometry();
    }

    QPushButton* Arrow(const char* name) const
    {
        // Arrows are found by object name, "leftButton_" or "rightButton_".
        return bar->findChild<QPushButton*>(QLatin1String(name));
    }

    std::unique_ptr<QWidget> parent;
    ScrollButtonWidget* bar = nullptr;
    ScrollButtonListWidget* list = nullptr;
};

// Records the wheel events that reach a scroll bar.
class WheelRecorder : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only wheel events are recorded, by angle delta; returning the base result lets every
        // event through to the scroll bar.
        if (event->type() == QEvent::Wheel)
            deltas.append(static_cast<QWheelEvent*>(event)->angleDelta());
        return QObject::eventFilter(watched, event);
    }
    QList<QPoint> deltas;
};

std::unique_ptr<SimpleCheckListWidget> CheckList(int rows)
{
    std::unique_ptr<SimpleCheckListWidget> list(new SimpleCheckListWidget);
    // 300 by 400 pixels, rows titled from "Title 1" with ids 100, 101 and on, all unchecked.
    list->resize(300, 400);
    for (int i = 0; i < rows; ++i)
        list->AddItem(QStringLiteral("Title %1").arg(i + 1), quint64(100 + i), false);
    list->show();
    return list;
}

QPoint CheckMarkCentre(SimpleCheckListWidget* list, int row)
{
    // Relies on the list's delegate being a SimpleCheckListItemDelegate; the mark rectangle is
    // used directly for clicks on the viewport.
    auto* delegate = qobject_cast<SimpleCheckListItemDelegate*>(list->itemDelegate());
    return delegate->CheckMarkRect(list->model()->index(row, 0)).center();
}

std::unique_ptr<PopupListWidget> ShownPopup()
{
    std::unique_ptr<PopupListWidget> popup(new PopupListWidget);
    // Three rows, Copy, Forward and Delete, in a 200 by 120 popup at (100, 100).
    for (const char* text : {"Copy", "Forward", "Delete"})
        popup->listWidget_->addItem(QLatin1String(text));
    popup->setGeometry(100, 100, 200, 120);
    popup->show();
    return popup;
}

void ClickRow(QListWidget* list, int row)
{
    // Clicks the middle of the row's visual rectangle on the viewport.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
}

class RecordingTaskbar : public TaskbarEntry
{
public:
    // Records each window handed to the taskbar instead of registering it.
    void AddTaskbarButton(WId window) override { windows.append(window); }
    QList<WId> windows;
};

}  // namespace

class TestLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void headerClickCycle();
    void headerClickTravel_data();
    void headerClickTravel();
    void headerReleaseOnAnotherColumn();
    void headerUnregisteredColumn();
    void headerWithoutSortableColumns();
    void headerArrowBesideText_data();
    void headerArrowBesideText();
    void headerHeightAndHover();

    void comboDelegateWithoutParent();
    void comboDelegateRows_data();
    void comboDelegateRows();

    void stripShortText_data();
    void stripShortText();
    void stripItemSize();
    void stripCentresARowThatFits();
    void stripEmpty();
    void stripOverflowShowsArrows();
    void stripFollowsParent();
    void stripOverListView();
    void stripWheel_data();
    void stripWheel();
    void stripHoldRunsOneTimer();

    void checkListRowHeights_data();
    void checkListRowHeights();
    void checkListToggle();
    void checkListReleasesThatDoNotToggle();
    void checkListPressOnOneReleaseOnAnother();
    void checkListCheckedIds();
    void checkListPainting();

    void popupDisabledRow();
    void popupShownAgainHasNoSelection();
    void popupDeactivation();

    void dockFloatsAsAppWindow();
    void dockClosesItsWidget();

private:
    // Lives as long as the test object, so the installed translator stays valid for every test.
    QTranslator english_;
};

void TestLists::initTestCase()
{
    // Resources are registered before the translation is loaded from its resource path. With
    // quit-on-last-window-closed off, closing a floating dock or a popup does not end the
    // application mid-run.
    HolvikInitResources();
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(english_.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
    QCoreApplication::installTranslator(&english_);
}

void TestLists::init()
{
    // comboDelegateRows changes the scale factor; each test starts from 1.0 so its pixel sizes
    // hold.
    DpiUtil::SetScaleFactorForTest(1.0f);
    // Nothing hovers unless a test moves the mouse.
    QCursor::setPos(3000, 3000);
}

void TestLists::cleanup()
{
    // Undoes what a test may have changed, including any recording taskbar.
    DpiUtil::SetScaleFactorForTest(1.0f);
    TaskbarEntry::InstallForTest(nullptr);
}

void TestLists::headerClickCycle()
{
    HeaderHost host;
    // Section 1 covers x 100 to 199, so x = 150 is its middle.
    host.header->sortOrders_.insert(1, QSkinHeaderView::SortNone);
    for (int i = 0; i < 3; ++i) {
        host.Click(150);
        // Each request is applied back with SetSortOrder: from SortNone the requests run
        // Descending, Ascending, Descending, and the last one is what sortOrders_ holds.
        host.header->SetSortOrder(
            1, static_cast<QSkinHeaderView::SkinSortOrder>(host.clicks.last().second));
    }
    const QList<QPair<int, int>> expected{qMakePair(1, int(QSkinHeaderView::SortDescending)),
                                          qMakePair(1, int(QSkinHeaderView::SortAscending)),
                                          qMakePair(1, int(QSkinHeaderView::SortDescending))};
    QCOMPARE(host.clicks, expected);
    QCOMPARE(host.header->sortOrders_.value(1), QSkinHeaderView::SortDescending);
}

void TestLists::headerClickTravel_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("emits");
    // Pressed at (120, 12).
    QTest::newRow("19 right") << QPoint(139, 12) << true;
    QTest::newRow("20 right") << QPoint(140, 12) << false;
    QTest::newRow("10 right, 10 down") << QPoint(130, 22) << false;
    QTest::newRow("10 left, 9 down") << QPoint(110, 21) << true;
}

void TestLists::headerClickTravel()
{
    QFETCH(QPoint, release);
    QFETCH(bool, emits);
    HeaderHost host;
    host.header->sortOrders_.insert(1, QSkinHeaderView::SortNone);
    // Press and release are sent apart so the release point can differ from the press.
    QTest::mousePress(host.header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 12));
    QTest::mouseRelease(host.header->viewport(), Qt::LeftButton, Qt::NoModifier, release);
    QCOMPARE(host.clicks.size(), emits ? 1 : 0);
}

void TestLists::headerReleaseOnAnotherColumn()
{
    HeaderHost host;
    host.header->sortOrders_.insert(0, QSkinHeaderView::SortDescending);
    host.header->sortOrders_.insert(1, QSkinHeaderView::SortNone);
    // Pressed in section 0 and released 17 pixels away in section 1: still a click, reported for
    // the section under the release, with the order that follows SortNone.
    QTest::mousePress(host.header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(88, 12));
    QTest::mouseRelease(host.header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(105, 12));
    QCOMPARE(host.clicks.size(), 1);
    QCOMPARE(host.clicks.at(0), qMakePair(1, int(QSkinHeaderView::SortDescending)));
    // The right button never asks.
    QTest::mouseClick(host.header->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(150, 12));
    QCOMPARE(host.clicks.size(), 1);
}

void TestLists::headerUnregisteredColumn()
{
    HeaderHost host;
    host.header->sortOrders_.insert(0, QSkinHeaderView::SortNone);
    host.header->sortOrders_.insert(1, QSkinHeaderView::SortNone);
    // Only sections entered in sortOrders_ are sortable; doItemsLayout is called before each grab
    // so the pixels reflect the new order.
    host.header->SetSortOrder(0, QSkinHeaderView::SortAscending);
    host.header->doItemsLayout();
    const QPoint arrow = ArrowTopLeft(host.header.get(), 0);
    QVERIFY(arrow.x() > 0);

    // Section 2 is not registered: the call changes nothing, the map keeps its two entries and no
    // arrow appears there.
    host.header->SetSortOrder(2, QSkinHeaderView::SortDescending);
    host.header->doItemsLayout();
    QCOMPARE(host.header->sortOrders_.size(), 2);
    QCOMPARE(host.header->sortOrders_.value(0), QSkinHeaderView::SortAscending);
    QCOMPARE(host.header->sortOrders_.value(1), QSkinHeaderView::SortNone);
    QCOMPARE(ArrowTopLeft(host.header.get(), 0), arrow);
    QCOMPARE(ArrowTopLeft(host.header.get(), 2), QPoint(-1, -1));

    // Setting another registered column moves the only arrow there.
    host.header->SetSortOrder(1, QSkinHeaderView::SortDescending);
    host.header->doItemsLayout();
    QCOMPARE(host.header->sortOrders_.value(0), QSkinHeaderView::SortNone);
    QCOMPARE(ArrowTopLeft(host.header.get(), 0), QPoint(-1, -1));
    QVERIFY(ArrowTopLeft(host.header.get(), 1).x() > 100);
}

void TestLists::headerWithoutSortableColumns()
{
    HeaderHost host;
    // With no section registered, clicks anywhere ask for nothing and the cursor stays an arrow.
    for (int x : {20, 150, 250})
        host.Click(x);
    QVERIFY(host.clicks.isEmpty());
    QTest::mouseMove(host.header->viewport(), QPoint(150, 12));
    QCOMPARE(host.header->cursor().shape(), Qt::ArrowCursor);

    // Registering section 1 makes only that section show a pointing hand.
    host.header->sortOrders_.insert(1, QSkinHeaderView::SortNone);
    QTest::mouseMove(host.header->viewport(), QPoint(151, 12));
    QCOMPARE(host.header->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(host.header->viewport(), QPoint(250, 12));
    QCOMPARE(host.header->cursor().shape(), Qt::ArrowCursor);
}

void TestLists::headerArrowBesideText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("order");
    QTest::newRow("short, descending")
        << QStringLiteral("Size") << int(QSkinHeaderView::SortDescending);
    QTest::newRow("short, ascending")
        << QStringLiteral("Size") << int(QSkinHeaderView::SortAscending);
    QTest::newRow("elided") << QStringLiteral("A column title far too long for its section")
                            << int(QSkinHeaderView::SortDescending);
}

void TestLists::headerArrowBesideText()
{
    QFETCH(QString, title);
    QFETCH(int, order);
    HeaderHost host({QStringLiteral("Name"), title, QStringLiteral("Date")});
    // Red text keeps text pixels from being taken for the arrow, which ArrowTopLeft finds by its
    // exact grey.
    host.header->textColor_ = QColor(255, 0, 0);
    host.header->sortOrders_.insert(1, QSkinHeaderView::SortNone);
    host.header->SetSortOrder(1, static_cast<QSkinHeaderView::SkinSortOrder>(order));
    host.header->doItemsLayout();

    // Where the header's own font puts the (possibly elided) text, leaving room for the arrow.
    const QFont font = FontHelper(host.header.get()).SetPointSize(9, true).SetBold(false).Font();
    // Section 1 starts at x 100; the text box begins 10 pixels in and leaves 5 pixels of gap and 7
    // of arrow at the right: 100 - 10 - 5 - 7 = 78 pixels wide.
    const QRect textRect(110, 0, 100 - 10 - 5 - 7, 25);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    const QString shown =
        CommonUtil::ElideTextWithFont(font, title, Qt::ElideRight, textRect.width());
    // Titles over 10 characters must not fit in 78 pixels and shorter ones must, so only the long
    // row is elided.
    QCOMPARE(shown != title, title.size() > 10);
    const QRect text = CommonUtil::TextBoundingRectWithFont(font, textRect, flags, shown);

    const QPoint arrow = ArrowTopLeft(host.header.get(), 1);
    // The arrow starts 5 pixels after the drawn text, elided or not, and ends within the section
    // at x 200.
    QCOMPARE(arrow.x(), text.right() + 5);
    QVERIFY(arrow.x() + 7 <= 200);
    // Both arrows are 12 pixels tall and centred: rows 7 to 18 of the 25.
    QCOMPARE(arrow.y(), 7);
}

void TestLists::headerHeightAndHover()
{
    HeaderHost host;
    // The default height is 25; sectionHeight_ replaces it in the size hint.
    QCOMPARE(host.header->sizeHint().height(), 25);
    host.header->sectionHeight_ = 31;
    QCOMPARE(host.header->sizeHint().height(), 31);
    host.header->sortOrders_.insert(1, QSkinHeaderView::SortNone);
    // The cursor over section 1 marks it hovered: its background at x 198 turns light blue, while
    // section 0's at x 98 stays white.
    QCursor::setPos(host.header->viewport()->mapToGlobal(QPoint(150, 12)));
    const QImage image = host.header->viewport()->grab().toImage();
    QCOMPARE(image.pixelColor(198, 2), QColor(218, 240, 255));
    QCOMPARE(image.pixelColor(98, 2), QColor(Qt::white));
}

void TestLists::comboDelegateWithoutParent()
{
    // A delegate with no parent returns the invalid size (-1, -1) and paints nothing, so the
    // magenta fill survives.
    QSkinComboItemDelegate orphan;
    QSkinComboBox combo;
    combo.addItems({QStringLiteral("01"), QStringLiteral("02")});
    const QModelIndex index = combo.model()->index(0, 0);
    QCOMPARE(orphan.sizeHint(OptionFor(combo.view(), QRect(0, 0, 50, 22)), index), QSize(-1, -1));
    QImage canvas(50, 22, QImage::Format_ARGB32);
    canvas.fill(QColor(255, 0, 255));
    {
        QPainter painter(&canvas);
        orphan.paint(&painter, OptionFor(combo.view(), QRect(0, 0, 50, 22)), index);
        // With a parent but no widget in the option, nothing either.
        QSkinComboItemDelegate owned(&combo);
        owned.paint(&painter, OptionFor(nullptr, QRect(0, 0, 50, 22)), index);
        QCOMPARE(owned.sizeHint(OptionFor(nullptr, QRect(0, 0, 50, 22)), index), QSize(-1, -1));
        // An invalid index also gets (-1, -1).
        QCOMPARE(owned.sizeHint(OptionFor(combo.view(), QRect()), QModelIndex()), QSize(-1, -1));
    }
    QCOMPARE(canvas.pixelColor(25, 11), QColor(255, 0, 255));
}

void TestLists::comboDelegateRows_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("height");
    // Rows are 22 pixels at scale 1.0 and grow with it: 22 x 1.5 = 33.
    QTest::newRow("1.0") << 1.0f << 22;
    QTest::newRow("1.5") << 1.5f << 33;
}

void TestLists::comboDelegateRows()
{
    QFETCH(float, factor);
    QFETCH(int, height);
    // Set before the combo is built, so its rows are laid out at this scale.
    DpiUtil::SetScaleFactorForTest(factor);
    QSkinComboBox combo;
    combo.setItemDelegate(new QSkinComboItemDelegate(&combo));
    for (int i = 1; i <= 12; ++i)
        combo.addItem(QString::number(i).rightJustified(2, QLatin1Char('0')), i);
    combo.resize(80, 31);
    combo.show();
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    // The popup opens through the event loop, so visibility is polled.
    QTRY_VERIFY(view->isVisible());
    const QRect row = view->visualRect(combo.model()->index(3, 0));
    QCOMPARE(row.height(), height);
    QCOMPARE(row.width(), view->viewport()->width());

    // White rows, light blue under selection.
    QStyleOptionViewItem option = OptionFor(view, QRect(0, 0, 60, height));
    QImage canvas(60, height, QImage::Format_ARGB32);
    {
        QPainter painter(&canvas);
        combo.itemDelegate()->paint(&painter, option, combo.model()->index(0, 0));
    }
    // Pixel (55, 1) lies near the right edge, away from the text: white for a plain row, and the
    // light blue also used for header hover once selected.
    QCOMPARE(canvas.pixelColor(55, 1), QColor(Qt::white));
    option.state |= QStyle::State_Selected;
    {
        QPainter painter(&canvas);
        combo.itemDelegate()->paint(&painter, option, combo.model()->index(0, 0));
    }
    QCOMPARE(canvas.pixelColor(55, 1), QColor(218, 240, 255));
    combo.hidePopup();
}

void TestLists::stripShortText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    // ShortenText keeps the first non-empty line and at most 30 characters, adding "..." whenever
    // anything was cut: "a\nb" gives "a...", 31 characters give the first 30 plus "...".
    QTest::newRow("two lines") << QStringLiteral("a\nb") << QStringLiteral("a...");
    QTest::newRow("empty first line") << QStringLiteral("\nfirst\nsecond")
                                      << QStringLiteral("first...");
    QTest::newRow("31 characters") << thirty + QLatin1Char('4') << thirty + QLatin1String("...");
    QTest::newRow("30 characters") << thirty << thirty;
    QTest::newRow("one line") << QStringLiteral("Yes") << QStringLiteral("Yes");
}

void TestLists::stripShortText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ScrollButtonListItemDelegate::ShortenText(text), shown);
}

void TestLists::stripItemSize()
{
    StripHost host;
    host.Fill(1, QStringLiteral("a\nb"));
    host.bar->AddItem(new QListWidgetItem(QString()));
    QAbstractItemDelegate* delegate = host.list->itemDelegate();
    const QStyleOptionViewItem option = OptionFor(host.list, QRect());
    const QFont font = FontHelper(host.list).SetPointSize(10, true).Font();
    const QRect text = CommonUtil::TextBoundingRectWithFont(
        font, host.list->rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("a..."));
    // The hint is the shortened text's box in the 10-point font plus 20 pixels of width and 10 of
    // height.
    QCOMPARE(delegate->sizeHint(option, host.list->model()->index(0, 0)),
             QSize(text.width() + 20, text.height() + 10));
    // An empty text gets the invalid size, and so does an option whose widget is not the list.
    QCOMPARE(delegate->sizeHint(option, host.list->model()->index(1, 0)), QSize(-1, -1));
    QCOMPARE(delegate->sizeHint(OptionFor(host.parent.get(), QRect()),
                                host.list->model()->index(0, 0)),
             QSize(-1, -1));
}

void TestLists::stripCentresARowThatFits()
{
    StripHost host;
    host.Fill(3, QStringLiteral("Yes"));
    // Three short items fit: the bar spans the parent's width along its bottom, 47 pixels tall,
    // with both arrows hidden.
    QCOMPARE(host.bar->geometry(), QRect(0, 200 - 47, 400, 47));
    QVERIFY(host.Arrow("leftButton_")->isHidden());
    QVERIFY(host.Arrow("rightButton_")->isHidden());
    const int content = host.list->ContentWidth();
    QVERIFY(content > 0 && content < 400);
    // A left margin alone centres the content: (400 - content) / 2.
    QCOMPARE(host.bar->contentsMargins(), QMargins((400 - content) / 2, 0, 0, 0));
}

void TestLists::stripEmpty()
{
    StripHost host;
    host.Fill(3, QStringLiteral("Yes"));
    host.bar->Clear();
    host.bar->AdjustGeometry();
    QCOMPARE(host.list->count(), 0);
    QCOMPARE(host.list->ContentWidth(), 0);
    QVERIFY(host.Arrow("leftButton_")->isHidden());
    // Once cleared, the content width is 0 and the margin is 400 / 2 = 200.
    QCOMPARE(host.bar->contentsMargins().left(), 200);
}

void TestLists::stripOverflowShowsArrows()
{
    StripHost host;
    host.Fill(30, QStringLiteral("A longer answer"));
    // Thirty longer items overflow 400 pixels: both arrows show and the centring margin drops to
    // 0.
    QVERIFY(host.list->IsOverflowing());
    QVERIFY(!host.Arrow("leftButton_")->isHidden());
    QVERIFY(!host.Arrow("rightButton_")->isHidden());
    QCOMPARE(host.bar->contentsMargins(), QMargins(0, 0, 0, 0));
    // Transparent arrows: the parent shows through beside the glyph.
    const QImage shown = host.parent->grab().toImage();
    const QPoint corner = host.Arrow("rightButton_")->mapTo(host.parent.get(), QPoint(1, 1));
    // Pixel (1, 1) of the right arrow, mapped into the parent, must show the parent's window
    // colour.
    QCOMPARE(shown.pixelColor(corner), host.parent->palette().color(QPalette::Window));

    // The content width follows the scroll position.
    const int atStart = host.list->ContentWidth();
    QTest::mouseClick(host.Arrow("rightButton_"), Qt::LeftButton);
    const int scrolled = host.list->horizontalScrollBar()->value();
    QVERIFY(scrolled >= 20);
    // ContentWidth counts only what lies past the scroll position, so a right click of at least 20
    // pixels shrinks it by exactly the amount scrolled.
    QCOMPARE(host.list->ContentWidth(), atStart - scrolled);
    host.bar->ScrollToStart();
    QCOMPARE(host.list->horizontalScrollBar()->value(), 0);
}

void TestLists::stripFollowsParent()
{
    StripHost host;
    host.Fill(2, QStringLiteral("No"));
    // Resizing the parent alone, with no AdjustGeometry call, moves, widens and recentres the bar.
    host.parent->resize(500, 300);
    QCOMPARE(host.bar->geometry(), QRect(0, 300 - 47, 500, 47));
    QCOMPARE(host.bar->contentsMargins().left(), (500 - host.list->ContentWidth()) / 2);
}

void TestLists::stripOverListView()
{
    QListWidget messages;
    messages.resize(300, 200);
    for (int i = 0; i < 100; ++i)
        messages.addItem(QStringLiteral("message %1").arg(i));
    // The bar is a child of a list view whose 100 rows in 200 pixels bring up a vertical scroll
    // bar.
    auto* bar = new ScrollButtonWidget(&messages);
    bar->AddItem(new QListWidgetItem(QStringLiteral("OK")));
    messages.show();
    bar->AdjustGeometry();
    QScrollBar* scrollBar = messages.verticalScrollBar();
    QVERIFY(scrollBar->isVisible());
    const int scrollBarLeft = scrollBar->mapTo(&messages, QPoint(0, 0)).x();
    // The bar ends left of the scroll bar and sits on the view's bottom edge.
    QVERIFY(bar->geometry().right() < scrollBarLeft);
    QCOMPARE(bar->geometry().bottom(), messages.height() - 1);

    messages.clear();
    messages.addItem(QStringLiteral("one message"));
    // The scroll bar hides asynchronously; once it has, AdjustGeometry gives the bar the view's
    // full width.
    QTRY_VERIFY(!scrollBar->isVisible());
    bar->AdjustGeometry();
    QCOMPARE(bar->width(), messages.width());
}

void TestLists::stripWheel_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("sideways");
    // A vertical turn of 120 reaches the horizontal scroll bar as a horizontal 12: the rows fit a
    // tenth of the delta, and 5 sends nothing at all.
    QTest::newRow("120") << 120 << 12;
    QTest::newRow("-120") << -120 << -12;
    QTest::newRow("5") << 5 << 0;
}

void TestLists::stripWheel()
{
    QFETCH(int, delta);
    QFETCH(int, sideways);
    StripHost host;
    host.Fill(30, QStringLiteral("A longer answer"));
    // Starting at 100 lets both directions show a change.
    host.list->horizontalScrollBar()->setValue(100);
    WheelRecorder horizontal;
    host.list->horizontalScrollBar()->installEventFilter(&horizontal);

    const QPointF at(20, 20);
    // A vertical wheel: angle delta (0, delta), no pixel delta, no buttons, no modifiers.
    QWheelEvent wheel(at, host.list->viewport()->mapToGlobal(at.toPoint()), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the list's viewport, which turns it into horizontal scrolling.
    QApplication::sendEvent(host.list->viewport(), &wheel);
    if (sideways == 0) {
        QVERIFY(horizontal.deltas.isEmpty());
        QCOMPARE(host.list->horizontalScrollBar()->value(), 100);
    } else {
        QCOMPARE(horizontal.deltas, QList<QPoint>{QPoint(sideways, 0)});
        // A wheel turned away from the user scrolls towards the start.
        QCOMPARE(host.list->horizontalScrollBar()->value() < 100, delta > 0);
    }
}

void TestLists::stripHoldRunsOneTimer()
{
    StripHost host;
    // Two hundred items give far more scroll range than the hold covers.
    host.Fill(200, QStringLiteral("A longer answer"));
    QScrollBar* scroll = host.list->horizontalScrollBar();
    QPushButton* right = host.Arrow("rightButton_");
    // Pressed twice before the release: the second press restarts the same timer.
    QTest::mousePress(right, Qt::LeftButton);
    QTest::mousePress(right, Qt::LeftButton);
    // Polls until the hold has scrolled at least 60 pixels; by then only one timer is registered
    // on the bar.
    QTRY_VERIFY(scroll->value() >= 60);
    QCOMPARE(QAbstractEventDispatcher::instance()->registeredTimers(host.bar).size(), 1);
    QTest::mouseRelease(right, Qt::LeftButton);
    const int stopped = scroll->value();
    // No timer is left behind once the arrow is released: none could scroll the bar any further.
    QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(host.bar).isEmpty());
    // Pending events are delivered, and the value must not move.
    QCoreApplication::processEvents();
    QCOMPARE(scroll->value(), stopped);
    // The release stopped scrolling before the end of the range.
    QVERIFY(stopped < scroll->maximum());
}

void TestLists::checkListRowHeights_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("heights");
    // The first row is 55 pixels, a last row after it 50, any rows between 45; a single row keeps
    // 55.
    QTest::newRow("one") << 1 << QList<int>{55};
    QTest::newRow("two") << 2 << QList<int>{55, 50};
    QTest::newRow("three") << 3 << QList<int>{55, 45, 50};
    QTest::newRow("four") << 4 << QList<int>{55, 45, 45, 50};
}

void TestLists::checkListRowHeights()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, heights);
    auto list = CheckList(rows);
    QList<int> actual;
    for (int row = 0; row < rows; ++row) {
        const QRect r = list->visualItemRect(list->item(row));
        actual.append(r.height());
        // Every row spans the viewport's width.
        QCOMPARE(r.width(), list->viewport()->width());
    }
    QCOMPARE(actual, heights);
}

void TestLists::checkListToggle()
{
    auto list = CheckList(2);
    QSignalSpy changed(list.get(), &SimpleCheckListWidget::sig_checkChanged);
    const QPoint mark = CheckMarkCentre(list.get(), 1);
    // IsOnCheckMark agrees with the delegate's mark rectangle.
    QVERIFY(list->IsOnCheckMark(mark));

    // Each left click on the mark toggles the row and emits sig_checkChanged once; GetCheckedCount
    // follows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, mark);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(list->item(1)->checkState(), Qt::Checked);
    QCOMPARE(list->GetCheckedCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, mark);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(list->GetCheckedCount(), 0);
}

void TestLists::checkListReleasesThatDoNotToggle()
{
    auto list = CheckList(2);
    list->item(0)->setCheckState(Qt::Checked);
    QSignalSpy changed(list.get(), &SimpleCheckListWidget::sig_checkChanged);
    const QRect row = list->visualItemRect(list->item(0));
    // On the text, near the box's left edge, and with the right button on the mark.
    const QPoint text(row.right() - 40, row.center().y());
    QVERIFY(!list->IsOnCheckMark(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, text);
    // row.left() + 12 is inside the box, which starts at 10, yet left of the mark at 25: the box
    // outside the mark does not toggle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(row.left() + 12, row.center().y() + 2));
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                      CheckMarkCentre(list.get(), 0));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(list->item(0)->checkState(), Qt::Checked);
    // A point below both rows is on no mark.
    QVERIFY(!list->IsOnCheckMark(QPoint(5, 390)));
}

void TestLists::checkListPressOnOneReleaseOnAnother()
{
    auto list = CheckList(3);
    QSignalSpy changed(list.get(), &SimpleCheckListWidget::sig_checkChanged);
    // The release, not the press, picks the row: row 2 is checked and row 0 stays as it was.
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      CheckMarkCentre(list.get(), 0));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        CheckMarkCentre(list.get(), 2));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(list->item(2)->checkState(), Qt::Checked);
}

void TestLists::checkListCheckedIds()
{
    auto list = CheckList(3);
    QVector<quint64> ids{7};
    // GetCheckedIds appends without clearing: the 7 already in the vector stays, and with nothing
    // checked nothing is added.
    list->GetCheckedIds(ids);
    QCOMPARE(ids, QVector<quint64>{7});
    QCOMPARE(list->GetCheckedCount(), 0);

    // Added already checked; the click then checks id 101. Ids come out in row order, 101 before
    // 222.
    list->AddItem(QStringLiteral("Checked at once"), 222, true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      CheckMarkCentre(list.get(), 1));
    list->GetCheckedIds(ids);
    QCOMPARE(ids, (QVector<quint64>{7, 101, 222}));
    QCOMPARE(list->GetCheckedCount(), 2);
    // Rows of another kind are not counted.
    list->addItem(QStringLiteral("plain row"));
    list->item(4)->setCheckState(Qt::Checked);
    QCOMPARE(list->GetCheckedCount(), 2);
}

void TestLists::checkListPainting()
{
    auto list = CheckList(2);
    list->item(0)->setCheckState(Qt::Checked);
    // Repainted at once so the grab shows the checked state.
    list->viewport()->repaint();
    const QImage image = list->viewport()->grab().toImage();
    const QRect first = list->visualItemRect(list->item(0));
    // The first box starts 10 pixels in and 10 pixels down.
    QCOMPARE(image.pixelColor(first.left() + 10, first.center().y()), QColor(200, 200, 200));
    QCOMPARE(image.pixelColor(first.left() + 9, first.center().y()), QColor(Qt::white));
    QCOMPARE(image.pixelColor(first.center().x(), first.top() + 10), QColor(200, 200, 200));
    // The checked and the unchecked mark are different pictures.
    auto* delegate = qobject_cast<SimpleCheckListItemDelegate*>(list->itemDelegate());
    const QRect checked = delegate->CheckMarkRect(list->model()->index(0, 0));
    const QRect unchecked = delegate->CheckMarkRect(list->model()->index(1, 0));
    // The mark starts 15 pixels inside the box, 25 from the row's left.
    QCOMPARE(checked.left(), first.left() + 10 + 15);
    QCOMPARE(checked.size(), unchecked.size());
    QVERIFY(image.copy(checked) != image.copy(unchecked));
}

void TestLists::popupDisabledRow()
{
    auto popup = ShownPopup();
    // Waits for activation, since deactivation hides the popup, as popupDeactivation shows.
    QVERIFY(QTest::qWaitForWindowActive(popup.get()));
    QSignalSpy chosen(popup.get(), &PopupListWidget::sig_itemClicked);
    // The list fills the whole popup.
    QCOMPARE(popup->listWidget_->geometry(), QRect(0, 0, 200, 120));

    // A click on a disabled row emits nothing and leaves the popup open; once enabled, the click
    // emits the row index and hides the popup.
    popup->SetItemDisabled(1, true);
    ClickRow(popup->listWidget_, 1);
    QCOMPARE(chosen.count(), 0);
    QVERIFY(popup->isVisible());

    popup->SetItemDisabled(1, false);
    ClickRow(popup->listWidget_, 1);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    QVERIFY(!popup->isVisible());
}

void TestLists::popupShownAgainHasNoSelection()
{
    auto popup = ShownPopup();
    ClickRow(popup->listWidget_, 2);
    QVERIFY(!popup->isVisible());
    // The selection survives hiding and is cleared when the popup is shown again.
    QVERIFY(!popup->listWidget_->selectedItems().isEmpty());
    popup->show();
    QVERIFY(popup->listWidget_->selectedItems().isEmpty());
}

void TestLists::popupDeactivation()
{
    auto popup = ShownPopup();
    QVERIFY(QTest::qWaitForWindowActive(popup.get()));
    QSignalSpy chosen(popup.get(), &PopupListWidget::sig_itemClicked);
    QWidget other;
    other.setGeometry(500, 400, 100, 100);
    other.show();
    // Activating another window hides the popup without choosing anything; activation is
    // asynchronous, hence the polling.
    other.activateWindow();
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(chosen.count(), 0);
}

void TestLists::dockFloatsAsAppWindow()
{
    auto* taskbar = new RecordingTaskbar;
    // Windows the dock hands to the taskbar are recorded; cleanup uninstalls the recorder.
    TaskbarEntry::InstallForTest(taskbar);
    QMainWindow window;
    auto* dock = new DockWidget(QString(), &window);
    dock->setWidget(new QListWidget);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(600, 400);
    window.show();
    // Given an empty title, the dock still takes this object name.
    QCOMPARE(dock->objectName(), QStringLiteral("Colleagues & Conversations"));
    QVERIFY(taskbar->windows.isEmpty());

    // Floating, it takes the title, becomes a top-level Qt::Window carrying the flags in
    // appWindow, and registers its window handle with the taskbar once.
    dock->setFloating(true);
    QCOMPARE(dock->windowTitle(), QStringLiteral("Colleagues & Conversations"));
    QCOMPARE(taskbar->windows, QList<WId>{dock->winId()});
    // A window of its own (Qt adds the title and system-menu hints the buttons need).
    const Qt::WindowFlags appWindow(0x0A00C001);
    QCOMPARE(dock->windowFlags() & appWindow, appWindow);
    QCOMPARE(dock->windowType(), Qt::Window);
    QVERIFY(dock->isVisible());

    // Docked again it drops the title and is no longer a window, while the taskbar keeps its one
    // entry.
    dock->setFloating(false);
    QCOMPARE(dock->windowTitle(), QString());
    QVERIFY(!dock->isWindow());
    QCOMPARE(taskbar->windows.size(), 1);

    // Shown minimized, it keeps the title it had.
    dock->ShowAsAppWindow(true);
    // ShowAsAppWindow registers once more, making a second entry.
    QCOMPARE(taskbar->windows.size(), 2);
    QVERIFY(dock->isMinimized());
    QCOMPARE(dock->windowTitle(), QString());
}

void TestLists::dockClosesItsWidget()
{
    // Installed so floating the dock reaches a recorder, not the platform taskbar.
    TaskbarEntry::InstallForTest(new RecordingTaskbar);
    QMainWindow window;
    auto* dock = new DockWidget(QString(), &window);
    auto* contents = new QListWidget;
    dock->setWidget(contents);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.show();
    dock->setFloating(true);
    QVERIFY(contents->isVisible());

    // close() succeeds and hides the dock; contents must be hidden explicitly, since isHidden is
    // true only after an explicit hide, not merely because its parent is hidden.
    QVERIFY(dock->close());
    QVERIFY(!dock->isVisible());
    QVERIFY(contents->isHidden());
}

// QTEST_MAIN creates a QApplication, which every widget here needs.
QTEST_MAIN(TestLists)
#include "tst_lists.moc"
