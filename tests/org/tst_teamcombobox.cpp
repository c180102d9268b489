// The team selector: what the closed box and the open list paint for plain, team and feed-group
// entries (with and without the team's name, narrow boxes, unknown teams), entries without data
// that paint nothing, and the size of a list row.

#include "api/FeedGroupRecords.h"
#include "app/DpiUtil.h"
#include "org/TeamComboBox.h"
#include "org/TeamComboBoxItemDelegate.h"
#include "tests/org/OrgFixture.h"
#include "tests/org/PaintRecorder.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtTest/QtTest>

using namespace OrgFixture;

namespace {

// Tests that paint a TeamComboBox and its item delegate into a PaintRecorder and compare the
// texts, fonts, colours and positions recorded. Each entry stores a feedgroups_info as its item
// data. In these tests, team 0 paints as a plain entry, a team with group 0 paints as a bold team
// entry, and a nonzero group paints as a feed-group entry built from the team's name and the group
// name. init refills the store with team 1 alone, so other team indexes are unknown. The scale
// factor is set to 1.0 so that pixel widths are fixed, except where rowSize changes it and then
// restores it.
const QColor kDarkText(26, 28, 32);

// The name defaults to empty; entries without a group leave it that way.
feedgroups_info Entry(quint64 team, quint64 group, const QString& name = QString())
{
    feedgroups_info info;
    info.team = team;
    info.feedgroup = group;
    info.groupname = name;
    return info;
}

// The entry's text is passed separately from its data. feedGroupEntry shows that a feed-group
// entry paints from its data, not from this text.
void AddEntry(TeamComboBox& box, const QString& text, const feedgroups_info& info)
{
    box.addItem(QIcon(), text, QVariant::fromValue(info));
}

// What the closed box paints.
Painted PaintedBox(TeamComboBox& box)
{
    PaintRecorder recorder(box.size());
    box.render(&recorder);
    return recorder.painted;
}

// The option is the same for every row: a 300 by 25 rect, the view's font and the view as widget.
// The row argument is ignored.
QStyleOptionViewItem OptionFor(TeamComboBox& box, int row)
{
    QStyleOptionViewItem option;
    option.widget = box.view();
    option.rect = QRect(0, 0, 300, 25);
    option.font = box.view()->font();
    Q_UNUSED(row)
    return option;
}

// What the open list paints for the row.
Painted PaintedRow(TeamComboBox& box, int row)
{
    PaintRecorder recorder(QSize(300, 25));
    QPainter painter(&recorder);
    painter.setFont(box.view()->font());
    box.itemDelegate()->paint(&painter, OptionFor(box, row), box.model()->index(row, 0));
    painter.end();
    return recorder.painted;
}

// Filling with one flat colour means any pixel that gets painted makes the comparison fail.
QImage Untouched(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255));
    return image;
}

}  // namespace

class TestTeamComboBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The translator is kept as a field so that it stays installed for every test.
        QVERIFY(InstallEnglish(english_));
        DpiUtil::SetScaleFactorForTest(1.0f);
    }

    void init()
    {
        TeamPool::Clear();
        TeamPool::InitUnknownNames();
        StoreTeam(1, QStringLiteral("Vrel Works"), {}, {});
    }

    void entriesWithoutData()
    {
        TeamComboBox box;
        box.resize(200, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Empty, then a prompt entry without data: nothing at all, not even a frame.
        for (int entries = 0; entries < 2; ++entries) {
            if (entries == 1)
                box.addItem(QStringLiteral("Choose a team"), QVariant());
            QImage image = Untouched(box.size());
            box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            QCOMPARE(image, Untouched(box.size()));
        }
        // The delegate also paints nothing for a row whose data is empty.
        QImage row = Untouched(QSize(300, 25));
        QPainter painter(&row);
        box.itemDelegate()->paint(&painter, OptionFor(box, 0), box.model()->index(0, 0));
        painter.end();
        QCOMPARE(row, Untouched(QSize(300, 25)));
    }

    void plainAndTeamEntries()
    {
        TeamComboBox box;
        box.resize(250, 30);
        AddEntry(box, QStringLiteral("All teams"), Entry(0, 0));
        AddEntry(box, QStringLiteral("Vrel Works"), Entry(1, 0));
        box.show();
        Painted plainBox = PaintedBox(box);
        QCOMPARE(plainBox.TextList(), QStringList{QStringLiteral("All teams")});
        QVERIFY(!plainBox.texts.first().font.bold());
        QCOMPARE(plainBox.texts.first().color, kDarkText);
        QCOMPARE(plainBox.pictures.size(), 1);  // the arrow
        Painted plainRow = PaintedRow(box, 0);
        // The same plain entry paints dark text in the closed box but black text in the list.
        QCOMPARE(plainRow.texts.first().color, QColor(Qt::black));

        box.setCurrentIndex(1);
        Painted teamBox = PaintedBox(box);
        QCOMPARE(teamBox.TextList(), QStringList{QStringLiteral("Vrel Works")});
        QVERIFY(teamBox.texts.first().font.bold());
        QCOMPARE(teamBox.texts.first().color, kDarkText);
        Painted teamRow = PaintedRow(box, 1);
        QVERIFY(teamRow.texts.first().font.bold());
        // A team row's bold text starts 7 pixels from the left edge.
        QCOMPARE(qRound(teamRow.texts.first().position.x()), 7);
    }

    void feedGroupEntry_data()
    {
        QTest::addColumn<bool>("showTeamName");
        QTest::addColumn<QStringList>("inList");
        QTest::addColumn<QStringList>("inBox");
        // With the team's name, both places paint the bold name and then " - Design". Without it,
        // the list paints "- Design" and the box paints "Design".
        QTest::newRow("with the team's name")
            << true << QStringList{QStringLiteral("Vrel Works"), QStringLiteral(" - Design")}
            << QStringList{QStringLiteral("Vrel Works"), QStringLiteral(" - Design")};
        QTest::newRow("without") << false << QStringList{QStringLiteral("- Design")} << QStringList{QStringLiteral("Design")};
    }

    void feedGroupEntry()
    {
        QFETCH(bool, showTeamName);
        QFETCH(QStringList, inList);
        QFETCH(QStringList, inBox);
        TeamComboBox box;
        box.resize(300, 30);
        box.showTeamName_ = showTeamName;
        AddEntry(box, QStringLiteral("caller's text"), Entry(1, 9, QStringLiteral("Design")));
        box.show();
        const Painted row = PaintedRow(box, 0);
        QCOMPARE(row.TextList(), inList);
        const Painted closed = PaintedBox(box);
        QCOMPARE(closed.TextList(), inBox);
        // Every text in both places is black, and only the team's name is bold.
        for (const Painted::Text& text : row.texts + closed.texts) {
            QCOMPARE(text.color, QColor(Qt::black));
            QCOMPARE(text.font.bold(), text.text == QLatin1String("Vrel Works"));
        }
    }

    void narrowBox_data()
    {
        // The room value is the number of pixels left beyond the width of the bold 9-point name. A
        // value of -1 means the test searches for a width at which the name is elided.
        QTest::addColumn<int>("room");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("room for the group") << 60 << QStringList{QStringLiteral("Vrel Works"), QStringLiteral(" - Design")};
        QTest::newRow("10 pixels left") << 10 << QStringList{QStringLiteral("Vrel Works")};
        QTest::newRow("the name elided") << -1 << QStringList{};
    }

    void narrowBox()
    {
        QFETCH(int, room);
        QFETCH(QStringList, texts);
        TeamComboBox box;
        AddEntry(box, QString(), Entry(1, 9, QStringLiteral("Design")));
        // The box less 7 pixels on the left, 10 and the arrow (9) on the right holds the text.
        QFont font = box.font();
        font.setPointSize(9);
        font.setWeight(QFont::Bold);
        const QFontMetrics metrics(font);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter;
        const QString name = QStringLiteral("Vrel Works");
        // For example, if the name measures 70 pixels and the room is 10, the width is 80 and the
        // box is 7 + 80 + 9 + 10 = 106 pixels wide.
        int width = metrics.boundingRect(QRect(0, 0, 1000, 25), flags, name).width() + room;
        if (room < 0) {
            // A width at which the elided name leaves 10 pixels or less.
            for (width -= 5; width > 20; --width) {
                const QString elided = metrics.elidedText(name, Qt::ElideRight, width);
                if (width - metrics.boundingRect(QRect(0, 0, width, 25), flags, elided).width() <= 10) {
                    texts = QStringList{elided};
                    break;
                }
            }
            // The elided name ends with an ellipsis, which shows that the search found an elided
            // width.
            QVERIFY(texts.first().endsWith(QChar(0x2026)));
        }
        // Adds 7 pixels on the left, the 9-pixel arrow and 10 more pixels, so that exactly width
        // pixels remain for the text.
        box.resize(7 + width + 9 + 10, 30);
        box.show();
        QCOMPARE(PaintedBox(box).TextList(), texts);
    }

    void unknownTeam()
    {
        TeamComboBox box;
        box.resize(300, 30);
        // Team 77 is not in the store, so the box and the row paint "unknown" in place of the
        // team's name.
        AddEntry(box, QString(), Entry(77, 9, QStringLiteral("Design")));
        box.show();
        QCOMPARE(PaintedBox(box).TextList(), (QStringList{QStringLiteral("unknown"), QStringLiteral(" - Design")}));
        QCOMPARE(PaintedRow(box, 0).TextList(), (QStringList{QStringLiteral("unknown"), QStringLiteral(" - Design")}));
    }

    void rowSize_data()
    {
        QTest::addColumn<float>("factor");
        QTest::newRow("96 dpi") << 1.0f;
        QTest::newRow("150%") << 1.5f;
    }

    void rowSize()
    {
        QFETCH(float, factor);
        DpiUtil::SetScaleFactorForTest(factor);
        TeamComboBox box;
        AddEntry(box, QStringLiteral("Vrel Works"), Entry(1, 0));
        box.resize(240, 30);
        box.show();
        QAbstractItemDelegate* delegate = box.itemDelegate();
        // A valid row is as wide as the list's viewport and 25 pixels tall, scaled by the current
        // factor.
        QCOMPARE(delegate->sizeHint(OptionFor(box, 0), box.model()->index(0, 0)),
                 QSize(box.view()->viewport()->width(), DpiUtil::Scale(25)));
        // An invalid index, an option without a widget, or a delegate with no parent each give a
        // size hint of (-1, -1).
        QCOMPARE(delegate->sizeHint(OptionFor(box, 0), QModelIndex()), QSize(-1, -1));
        QCOMPARE(delegate->sizeHint(QStyleOptionViewItem(), box.model()->index(0, 0)), QSize(-1, -1));
        TeamComboBoxItemDelegate orphan(nullptr);
        QCOMPARE(orphan.sizeHint(OptionFor(box, 0), box.model()->index(0, 0)), QSize(-1, -1));
        // Restores the scale factor so that later tests measure at 1.0.
        DpiUtil::SetScaleFactorForTest(1.0f);
    }

private:
    QTranslator english_;
};

QTEST_MAIN(TestTeamComboBox)
#include "tst_teamcombobox.moc"
