// The list of chosen entries: row heights and frames by position and screen scale, the close mark
// (clicks, cursor, fixed entries), removal and the lookups, and what an entry paints: the round
// picture PixPool holds or the default one, the name and the department after it.

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "org/JoinList.h"
#include "org/JoinListItem.h"
#include "org/JoinListItemDelegate.h"
#include "tests/org/OrgFixture.h"
#include "tests/org/PaintRecorder.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QTreeWidgetItem>
#include <QtTest/QtTest>

#include <memory>

using namespace OrgFixture;

namespace {

// Builds an entry whose display text and info_.name are both the given name, with teamId fixed at
// 1, and appends it with insertItem at count(). Rows therefore follow call order, which the lookup
// and paint checks rely on. Elsewhere in this file kind 2 is painted and found as a department and
// kind 1 as a person.
JoinListItem* AddEntry(JoinList& list, const QString& name, quint64 id, int kind = 1, bool fixed = false,
                       const QList<QTreeWidgetItem*>& rows = {}, const QString& subText = QString())
{
    auto* entry = new JoinListItem;
    entry->setText(name);
    JoinItemInfo info;
    info.name = name;
    info.subText = subText;
    info.id = id;
    info.teamId = 1;
    info.kind = kind;
    info.fixed = fixed;
    info.treeItems = rows;
    entry->info_ = info;
    // Inserting at count() appends, so the n-th call becomes row n-1.
    list.insertItem(list.count(), entry);
    return entry;
}

// The result is dereferenced without a check, so every caller needs JoinList to have installed a
// JoinListItemDelegate; qobject_cast would give null otherwise.
JoinListItemDelegate* DelegateOf(JoinList& list)
{
    return qobject_cast<JoinListItemDelegate*>(list.itemDelegate());
}

// Pictures held for user 2 only: solid red.
class HeldPictures : public Pictures
{
public:
    // Team and size are ignored. Every user but 2 gets a null pixmap, which is how the pictures
    // check gets the default picture for user 1.
    QPixmap GetProfileThumb(quint64, quint64 user, int) override
    {
        if (user != 2)
            return QPixmap();
        // The 80 x 80 pixmap is larger than the 20 x 20 picture rectangle, so the whole circle
        // drawn in it is red.
        QPixmap red(80, 80);
        red.fill(Qt::red);
        return red;
    }
};

QImage Grab(QWidget* widget)
{
    // Converting to ARGB32 makes pixel() values comparable with the ARGB32 image painted by hand
    // in the pictures check.
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// Every slot builds its own JoinList on the stack. Only the picture source, the scale factor and
// the session provider are shared, and those are reset in init and cleanupTestCase.
class TestJoinList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The four members must outlive every slot, because SetUpOrgTest is handed references to
        // them.
        QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
        // From here on, profile pictures come from held_, so user 2 alone has one.
        ProfilePictureSource::Install(&held_);
        // Registering the pointer type lets QSignalSpy store the JoinListItem* argument of
        // sig_XRectClicked and lets value<JoinListItem*>() read it back.
        qRegisterMetaType<JoinListItem*>();
    }

    // rowHeights leaves factors such as 1.5 behind. The other slots compare unscaled numbers like
    // 13 x 13 and 20 x 20, so every slot starts again at 1.0.
    void init() { DpiUtil::SetScaleFactorForTest(1.0f); }

    // Restores the global state changed in initTestCase so that nothing points at members about to
    // be destroyed.
    void cleanupTestCase()
    {
        DpiUtil::SetScaleFactorForTest(1.0f);
        ProfilePictureSource::Install(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
    }

    // Each row is 10 (first entry only) + 30 + the gap below, which is 5, or 10 for the last of
    // several. Three entries: 10+30+5=45, 30+5=35 and 30+10=40. One entry gets 5 below, so 45. At
    // 1.5 the first is 15+45+7=67, which the per-row checks force, so the 5-pixel gap comes out as
    // 7.
    void rowHeights_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QVector<int>>("heights");
        QTest::newRow("one") << 1.0f << 1 << QVector<int>{45};
        QTest::newRow("two") << 1.0f << 2 << QVector<int>{45, 40};
        QTest::newRow("three") << 1.0f << 3 << QVector<int>{45, 35, 40};
        QTest::newRow("three at 150%") << 1.5f << 3 << QVector<int>{67, 52, 60};
    }

    void rowHeights()
    {
        QFETCH(float, factor);
        QFETCH(int, entries);
        QFETCH(QVector<int>, heights);
        // The factor is set before the list exists, so the list is built at that scale.
        DpiUtil::SetScaleFactorForTest(factor);
        JoinList list;
        list.resize(300, 400);
        for (int i = 0; i < entries; ++i)
            AddEntry(list, QStringLiteral("Person %1").arg(i), quint64(i + 1));
        // show() gives the view a layout; visualItemRect depends on it.
        list.show();
        QVector<int> shown;
        for (int i = 0; i < list.count(); ++i) {
            const QRect rect = list.visualItemRect(list.item(i));
            shown << rect.height();
            // Each row spans the full viewport width.
            QCOMPARE(rect.width(), list.viewport()->width());
            // Every frame is 30 pixels high (scaled): 10 above the first, 5 below each, 10 below the last.
            const QRect content = DelegateOf(list)->GetContentRect(list.model()->index(i, 0));
            QCOMPARE(content.height(), DpiUtil::Scale(30));
            // Only the first entry has the 10-pixel gap above its frame.
            QCOMPARE(content.top() - rect.top(), i == 0 ? DpiUtil::Scale(10) : 0);
            // The condition i > 0 means a single entry counts as first, not last, so it gets 5
            // below, not 10.
            QCOMPARE(rect.bottom() - content.bottom(),
                     i == list.count() - 1 && i > 0 ? DpiUtil::Scale(10) : DpiUtil::Scale(5));
            QCOMPARE(content.left() - rect.left(), DpiUtil::Scale(10));
        }
        // The whole vector is compared, so the number of rows is checked as well as each height.
        QCOMPARE(shown, heights);
    }

    void closeMarkClicks()
    {
        JoinList list;
        list.resize(300, 400);
        JoinListItem* person = AddEntry(list, QStringLiteral("Anna"), 1);
        JoinListItem* fixed = AddEntry(list, QStringLiteral("Me"), 2, 1, true);
        list.show();
        // Real mouse events only reach a window that is mapped, hence the wait.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicked(&list, &JoinList::sig_XRectClicked);
        JoinListItemDelegate* delegate = DelegateOf(list);

        // The close mark: 13 x 13 (scaled), 8 pixels inside the frame's right end, centred.
        const QModelIndex personIndex = list.model()->index(0, 0);
        const QRect close = delegate->GetCloseRect(personIndex);
        const QRect content = delegate->GetContentRect(personIndex);
        // The size is compared unscaled because init set the factor to 1.0.
        QCOMPARE(close.size(), QSize(13, 13));
        QCOMPARE(close.right(), content.right() - 8);
        // The global cursor is moved as well as the click sent, because the list decides on the
        // cursor position.
        auto clickAt = [&](const QPoint& point) {
            QCursor::setPos(list.viewport()->mapToGlobal(point));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        };
        clickAt(close.center());
        QCOMPARE(clicked.count(), 1);
        // The signal's first argument is the entry whose mark was hit.
        QCOMPARE(clicked.first().first().value<JoinListItem*>(), person);
        // Elsewhere on the entry: only the selection.
        clickAt(content.center());
        QCOMPARE(clicked.count(), 1);
        // The click outside the mark still makes Anna the current item.
        QCOMPARE(list.currentItem(), person);

        // A fixed entry shows none: a click at its right end emits nothing, the cursor stays.
        const QModelIndex fixedIndex = list.model()->index(1, 0);
        QVERIFY(delegate->GetCloseRect(fixedIndex).isNull());
        const QRect fixedContent = delegate->GetContentRect(fixedIndex);
        // A 13-wide mark ending 8 from the right would span right-20 to right-8, so right-14 lies
        // where a mark would be.
        const QPoint rightEnd(fixedContent.right() - 8 - 6, fixedContent.center().y());
        clickAt(rightEnd);
        QCOMPARE(clicked.count(), 1);
        QTest::mouseMove(list.viewport(), rightEnd);
        // Over the fixed entry's would-be mark the cursor stays an arrow; over Anna's mark it
        // becomes a pointing hand.
        QCOMPARE(list.cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(list.viewport(), close.center());
        QCOMPARE(list.cursor().shape(), Qt::PointingHandCursor);
        // The two rows take 45 + 40 pixels of the 400-pixel viewport, so this point is below every
        // row and the cursor must return to an arrow.
        QTest::mouseMove(list.viewport(), QPoint(5, list.viewport()->height() - 2));
        QCOMPARE(list.cursor().shape(), Qt::ArrowCursor);
        // The pointer is kept only to name the second entry; it is read nowhere.
        Q_UNUSED(fixed)
    }

    void removeItem()
    {
        JoinList list;
        JoinListItem* first = AddEntry(list, QStringLiteral("Anna"), 1);
        AddEntry(list, QStringLiteral("Ben"), 2);
        // A null item is refused with false.
        QVERIFY(!list.RemoveItem(nullptr));
        // Taken out by another handler: nothing more to remove.
        std::unique_ptr<QListWidgetItem> taken(list.takeItem(list.row(first)));
        // takeItem hands ownership to the caller, so the unique_ptr deletes the item. RemoveItem
        // answers false for an item that is no longer in the list and leaves the count at 1.
        QVERIFY(!list.RemoveItem(taken.get()));
        QCOMPARE(list.count(), 1);
        // An item still in the list is removed and true is returned.
        QVERIFY(list.RemoveItem(list.item(0)));
        QCOMPARE(list.count(), 0);
    }

    void lookups()
    {
        // The tree items are never shown; only their addresses are stored and compared.
        QTreeWidgetItem department;
        QTreeWidgetItem favorite;
        QTreeWidgetItem other;
        QTreeWidgetItem empty;
        JoinList list;
        AddEntry(list, QStringLiteral("Desk"), 7, 2);
        JoinListItem* anna = AddEntry(list, QStringLiteral("Anna"), 1, 1, false, {&department, &favorite});
        // Ben's rows begin with nullptr, and Desk has the same id 7 as Ben; both are edge cases
        // for the lookups below.
        JoinListItem* ben = AddEntry(list, QStringLiteral("Ben"), 7, 1, false, {nullptr, &other});
        AddEntry(list, QStringLiteral("Cleo"), 3, 1, false, {});

        // Through any of its rows.
        QCOMPARE(list.FindItemByTreeItem(&department), anna);
        QCOMPARE(list.FindItemByTreeItem(&favorite), anna);
        QCOMPARE(list.IndexOfTreeItem(&favorite).row(), 1);
        QCOMPARE(list.FindItemByTreeItem(&other), ben);
        // Although Ben's row list holds a nullptr, a null lookup finds nothing and does not return
        // Ben.
        QCOMPARE(list.FindItemByTreeItem(nullptr), nullptr);
        QVERIFY(!list.IndexOfTreeItem(nullptr).isValid());
        QCOMPARE(list.FindItemByTreeItem(&empty), nullptr);
        QVERIFY(!list.IndexOfTreeItem(&empty).isValid());
        // An id that a department and a person share finds the first.
        QCOMPARE(list.FindItem(7)->info_.kind, 2);
        // Cleo is the fourth entry, so row 3.
        QCOMPARE(list.IndexOfId(3).row(), 3);
        QVERIFY(!list.IndexOfId(99).isValid());
        QList<QTreeWidgetItem*> firstRows;
        list.GetFirstTreeItems(firstRows);
        // Only Anna contributes. Desk and Cleo have no rows, and Ben's first row is nullptr, so
        // that one is skipped.
        QCOMPARE(firstRows, QList<QTreeWidgetItem*>{&department});
        QVector<quint64> ids;
        list.GetIds(ids);
        // Ids come back in row order, duplicates included.
        QCOMPARE(ids, (QVector<quint64>{7, 1, 7, 3}));
    }

    void pictures()
    {
        JoinList list;
        list.resize(300, 200);
        AddEntry(list, QStringLiteral("Without picture"), 1);
        AddEntry(list, QStringLiteral("With picture"), 2);
        AddEntry(list, QStringLiteral("Desk"), 3, 2);
        // Pixels are read from the grabbed viewport, so the list has to be shown and exposed
        // before painting.
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        JoinListItemDelegate* delegate = DelegateOf(list);
        const QImage shown = Grab(list.viewport());
        auto pictureCentre = [&](int row) { return delegate->GetPictureRect(list.model()->index(row, 0)).center(); };

        // The default picture, clipped to a circle, where PixPool holds none.
        const QRect picture = delegate->GetPictureRect(list.model()->index(0, 0));
        // At factor 1.0 the picture rectangle is 20 x 20.
        QCOMPARE(picture.size(), QSize(20, 20));
        QImage expected(list.viewport()->size(), QImage::Format_ARGB32);
        // The default picture is drawn into an image of the viewport's size with the same helper
        // and rectangle, so the centre pixels must match exactly.
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            CommonUtil::DrawCircularPixmap(&painter, picture,
                                           CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png")));
        }
        QCOMPARE(shown.pixel(pictureCentre(0)), expected.pixel(pictureCentre(0)));
        // This guards against user 1 getting the red held picture.
        QVERIFY(QColor(shown.pixel(pictureCentre(0))) != QColor(Qt::red));
        // The held one otherwise; the circle leaves the picture rectangle's corner to the frame.
        QCOMPARE(QColor(shown.pixel(pictureCentre(1))), QColor(Qt::red));
        const QRect held = delegate->GetPictureRect(list.model()->index(1, 0));
        // The pixel at the rectangle's corner equals the one 3 pixels to its left, outside the
        // rectangle, so the circular clip left the corner unpainted.
        QCOMPARE(shown.pixel(held.topLeft()), shown.pixel(held.topLeft() - QPoint(3, 0)));
        // No picture for a department.
        QVERIFY(delegate->GetPictureRect(list.model()->index(2, 0)).isValid());
        // A department still has a valid picture rectangle, but nothing is painted at its centre.
        QCOMPARE(QColor(shown.pixel(pictureCentre(2))), QColor(Qt::white));
    }

    void texts()
    {
        JoinList list;
        list.resize(300, 200);
        // The department carries a subText, but it must never be painted.
        AddEntry(list, QStringLiteral("Desk"), 3, 2, false, {}, QStringLiteral("not shown"));
        AddEntry(list, QStringLiteral("Anna"), 1, 1, false, {}, QStringLiteral("Sales"));
        // 200 'W' characters cannot fit in 300 pixels, so the name must be elided.
        AddEntry(list, QString(200, QLatin1Char('W')), 2, 1, false, {}, QStringLiteral("Sales"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        JoinListItemDelegate* delegate = DelegateOf(list);
        // PaintRecorder records each drawn text with its font, colour and position, so texts can
        // be checked without reading pixels.
        PaintRecorder painted(list.viewport()->size());
        list.viewport()->render(&painted);

        const QRect desk = delegate->GetContentRect(list.model()->index(0, 0));
        const QRect anna = delegate->GetContentRect(list.model()->index(1, 0));
        const PaintRecorder::Text* deskName = painted.Find(QStringLiteral("Desk"));
        QVERIFY(deskName);
        QVERIFY(deskName->font.bold());
        QCOMPARE(deskName->color, QColor(Qt::black));
        // A department name starts 10 + 5 - 1 in from the frame; a person's adds the 20-pixel
        // picture. With the frame's left at 10, that is 24 for the department and 44 for the
        // person.
        QCOMPARE(qRound(deskName->position.x()), desk.left() + 10 + 5 - 1);
        QVERIFY(!painted.Find(QStringLiteral("not shown")));
        const PaintRecorder::Text* annaName = painted.Find(QStringLiteral("Anna"));
        QVERIFY(annaName);
        QCOMPARE(qRound(annaName->position.x()), anna.left() + 10 + 20 + 5 - 1);
        // The department stands on the name's line, in grey, after the name.
        const PaintRecorder::Text* sales = painted.Find(QStringLiteral("Sales"));
        QVERIFY(sales);
        QCOMPARE(sales->color, QColor(150, 150, 150));
        QVERIFY(!sales->font.bold());
        // The department starts past the end of the name as measured with the name's own font.
        QVERIFY(sales->position.x() > annaName->position.x() + QFontMetrics(annaName->font).horizontalAdvance(QStringLiteral("Anna")));
        QVERIFY(qAbs(sales->position.y() - annaName->position.y()) <= 2);
        // A long name is elided and leaves no room for the department.
        const QStringList texts = painted.TextList();
        // Two entries carry Sales, but it appears once: the long name's department was dropped.
        QCOMPARE(texts.count(QStringLiteral("Sales")), 1);
        // An elided name ends in the ellipsis character U+2026.
        const int longRow = texts.indexOf(QRegularExpression(QStringLiteral("^W+\u2026$")));
        QVERIFY(longRow >= 0);
        // The index found in TextList is used on painted.texts, so the two lists are read in the
        // same order here.
        const Painted::Text& longName = painted.painted.texts.at(longRow);
        const QRect last = delegate->GetContentRect(list.model()->index(2, 0));
        // The elided name, with its measured width, ends no later than 24 pixels before the
        // frame's right edge.
        QVERIFY(longName.position.x() + QFontMetrics(longName.font).horizontalAdvance(longName.text) <= last.right() - 25 + 1);
    }

private:
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    // held_ stays installed as the picture source until cleanupTestCase, so it must live as long
    // as the test object.
    HeldPictures held_;
};

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestJoinList)
#include "tst_joinlist.moc"
