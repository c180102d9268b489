// The feed-group list by itself: clicks answered from the painted hit areas (the pointer placed
// first), the search filter and the headers' triangles, placeholders and removal, row heights by
// kind and screen scale, and what the rows paint (new-post dot, highlighted copies, the last
// row's line, the hovered favourite's star, names as plain text).

#include "tests/feed/list/FeedFixture.h"

#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListItemDelegate.h"
#include "feed/groups/FeedGroupListWidget.h"

#include <QtGui/QCursor>
#include <QtGui/QImage>

using namespace FeedFixture;

namespace {

// Builds one group record; star marks a favourite and newfeed is the new-post count that decides
// the dot.
feedgroups_info Group(quint64 team, quint64 feedgroup, const QString& name, bool star = false, int newfeed = 0)
{
    feedgroups_info group;
    group.team = team;
    group.feedgroup = feedgroup;
    group.groupname = name;
    group.star = star;
    group.newfeed = newfeed;
    return group;
}

// A header record carries only the team and the name shown; feedgroup keeps its default.
feedgroups_info Header(quint64 team, const QString& name)
{
    feedgroups_info header;
    header.team = team;
    header.groupname = name;
    return header;
}


}  // namespace

class TestFeedGroupRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(SetUp(english_)); }

    void init()
    {
        // Every test gets a fresh list with the same eight rows: the favourites header and its Dev
        // tools copy, Alpha's header with three groups, Partners' header with one.
        DpiUtil::SetScaleFactorForTest(1.0f);
        StoreOrganisation();
        team_info partners;
        // Partners is stored as team 7 so the list has a second team with its own header.
        partners.index = 7;
        partners.name = QStringLiteral("Partners");
        partners.state = 1;
        TeamPool::InsertTeam(partners);
        list_ = std::make_unique<FeedGroupListWidget>();
        list_->setMouseTracking(true);
        list_->setFrameShape(QFrame::NoFrame);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list_->setResizeMode(QListView::Adjust);
        list_->SetHost(&host_);
        list_->resize(300, 600);
        host_.calls.clear();
        // The pointer is parked far off the list so no row counts as hovered until a test moves
        // it.
        QCursor::setPos(QPoint(5000, 5000));
        // Favourites: Dev tools (Alpha); Alpha: Design, Dev tools, Sales; Partners: Devices.
        Add(FeedGroupListItem::kFavoritesHeader, 0, Header(0, QStringLiteral("Favorites")));
        Add(FeedGroupListItem::kFavoriteRow, kTeam, Group(kTeam, 12, QStringLiteral("Dev tools"), true));
        Add(FeedGroupListItem::kTeamHeader, kTeam, Header(kTeam, QStringLiteral("Alpha")));
        Add(FeedGroupListItem::kGroupRow, kTeam, Group(kTeam, 11, QStringLiteral("Design")));
        Add(FeedGroupListItem::kGroupRow, kTeam, Group(kTeam, 12, QStringLiteral("Dev tools"), true));
        Add(FeedGroupListItem::kGroupRow, kTeam, Group(kTeam, 13, QStringLiteral("Sales")));
        Add(FeedGroupListItem::kTeamHeader, 7, Header(7, QStringLiteral("Partners")));
        Add(FeedGroupListItem::kGroupRow, 7, Group(7, 71, QStringLiteral("Devices")));
        list_->show();
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
    }

    void cleanup() { list_.reset(); }

    // ---- Clicks ----

    void clicks_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("toggles");
        // Arrow hits reach 5 pixels past the corner: +5 still opens the team feed, +6 falls
        // through to flipping the header.
        QTest::newRow("team arrow") << 2 << "arrow" << "ShowTeamFeed:1" << false;
        QTest::newRow("team arrow grown by 5") << 2 << "arrow+5" << "ShowTeamFeed:1" << false;
        QTest::newRow("team header elsewhere") << 2 << "middle" << "" << true;
        QTest::newRow("team arrow grown by 6") << 2 << "arrow+6" << "" << true;
        QTest::newRow("group star") << 4 << "star" << "ToggleFavoriteGroup:12" << false;
        QTest::newRow("group star grown by 5") << 4 << "star+5" << "ToggleFavoriteGroup:12" << false;
        QTest::newRow("favourite star") << 1 << "star" << "ToggleFavoriteGroup:12" << false;
        QTest::newRow("group elsewhere") << 3 << "middle" << "ShowGroupFeed:1,11" << false;
        QTest::newRow("favourite elsewhere") << 1 << "middle" << "ShowGroupFeed:1,12" << false;
        // The edit-order area still answers 3 pixels beyond its corner.
        QTest::newRow("edit order") << 0 << "edit" << "ShowGroupOrderingWidget" << false;
        QTest::newRow("edit order grown by 3") << 0 << "edit+3" << "ShowGroupOrderingWidget" << false;
        // Row 0 at 40 pixels from the left is off the edit area, so the favourites header flips
        // instead.
        QTest::newRow("favourites header elsewhere") << 0 << "left" << "" << true;
    }
    void clicks()
    {
        QFETCH(int, row);
        QFETCH(QString, where);
        QFETCH(QString, call);
        QFETCH(bool, toggles);
        // Each row puts the pointer on a hit area's bottom-right corner, moved diagonally by the
        // number after "+", then checks which host call follows and whether the header flipped.
        FeedGroupListItem* item = list_->ItemAt(row);
        const QRect rect = list_->visualItemRect(item);
        FeedGroupListItemDelegate* delegate = list_->Delegate();
        QPoint point = rect.center();
        if (where.startsWith(QLatin1String("arrow")))
            point = delegate->GetTeamArrowRect(rect).bottomRight();
        else if (where.startsWith(QLatin1String("star")))
            point = delegate->GetStarRect(rect).bottomRight();
        else if (where.startsWith(QLatin1String("edit")))
            point = delegate->GetEditOrderRect(rect).bottomRight();
        else if (where == QLatin1String("left"))
            point = QPoint(rect.left() + 40, rect.center().y());
        // For "arrow+6" the part after "+" is "6", so the point moves 6 pixels right and down;
        // names without "+" move nothing.
        const int grown = where.contains(QLatin1Char('+')) ? where.section(QLatin1Char('+'), 1).toInt() : 0;
        point += QPoint(grown, grown);
        // The pointer is placed before the signal because the list answers itemClicked from the
        // cursor position, not from an event.
        QCursor::setPos(list_->viewport()->mapToGlobal(point));
        const bool expanded = item->IsExpanded();
        emit list_->itemClicked(item);
        QCOMPARE(host_.calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(item->IsExpanded(), toggles ? !expanded : expanded);
    }

    void headerClicksHideAndShowTheirSection()
    {
        // The pointer sits near the top of the viewport, outside Alpha's arrow in row 2, so
        // clicking Alpha collapses its three groups instead of opening the team feed.
        QCursor::setPos(list_->viewport()->mapToGlobal(QPoint(40, 5)));
        emit list_->itemClicked(list_->ItemAt(2));
        QCOMPARE(Listed(list_.get()), QStringLiteral("3:Favorites 4:Dev tools 1:Alpha -2:Design -2:Dev tools -2:Sales "
                                                     "1:Partners 2:Devices"));
        // Clicking the favourites header the same way hides the favourite copy; CollapsedIds then
        // lists 0 for favourites and the team id for Alpha.
        emit list_->itemClicked(list_->ItemAt(0));
        QCOMPARE(Listed(list_.get()), QStringLiteral("3:Favorites -4:Dev tools 1:Alpha -2:Design -2:Dev tools -2:Sales "
                                                     "1:Partners 2:Devices"));
        QCOMPARE(list_->CollapsedIds(), (QVector<quint64>{0, kTeam}));
        // A placeholder answers nothing.
        list_->RemoveTeamGroupItems(7);
        list_->addItem(new FeedGroupListItem(nullptr, FeedGroupListItem::kTeamHeader, 7, Header(7, QStringLiteral("P"))));
        list_->AddEmptyTeamRows();
        emit list_->itemClicked(list_->ItemAt(list_->count() - 1));
        QVERIFY(host_.calls.isEmpty());
        // Flipping a header while a search text is set hides again what does not match.
        list_->SetFilterText(QStringLiteral("dev"));
        emit list_->itemClicked(list_->ItemAt(2));
        emit list_->itemClicked(list_->ItemAt(2));
        QCOMPARE(Listed(list_.get()), QStringLiteral("3:Favorites 4:Dev tools 1:Alpha -2:Design 2:Dev tools -2:Sales "
                                                     "1:P 0:"));
    }

    // ---- Filter ----

    void filterShowsMatchesAndRestoresByTheTriangles()
    {
        // Header 6 is Partners; collapsing it hides Devices.
        list_->SetHeaderExpanded(6, false);
        QCOMPARE(Listed(list_.get()), QStringLiteral("3:Favorites 4:Dev tools 1:Alpha 2:Design 2:Dev tools 2:Sales "
                                                     "1:Partners -2:Devices"));
        // A filter shows each match even under a collapsed header and expands that header, while
        // non-matching groups hide and headers stay.
        list_->SetFilterText(QStringLiteral("dev"));
        QCOMPARE(Listed(list_.get()), QStringLiteral("3:Favorites 4:Dev tools 1:Alpha -2:Design 2:Dev tools -2:Sales "
                                                     "1:Partners 2:Devices"));
        QVERIFY(list_->ItemAt(6)->IsExpanded());
        // ApplyFilter never shows a row.
        list_->ItemAt(4)->setHidden(true);
        list_->ApplyFilter();
        QVERIFY(list_->ItemAt(4)->isHidden());
        QVERIFY(list_->ItemAt(3)->isHidden());
        // Clearing the filter shows rows by each header's triangle again: Partners, collapsed
        // anew, keeps Devices hidden, while the hand-hidden Dev tools returns under expanded
        // Alpha.
        list_->SetHeaderExpanded(6, false);
        list_->SetFilterText(QString());
        QCOMPARE(Listed(list_.get()), QStringLiteral("3:Favorites 4:Dev tools 1:Alpha 2:Design 2:Dev tools 2:Sales "
                                                     "1:Partners -2:Devices"));
        QCOMPARE(list_->GetFilterText(), QString());
    }

    // ---- Placeholders and removal ----

    void placeholdersAndRemoval()
    {
        // With Devices gone Partners has no groups; the second AddEmptyTeamRows adds no second
        // placeholder, so the list ends "1:Partners 0:".
        list_->RemoveGroupItems(71);
        list_->AddEmptyTeamRows();
        list_->AddEmptyTeamRows();
        QCOMPARE(Listed(list_.get()).section(QLatin1Char(' '), -2),
                 QStringLiteral("1:Partners 0:"));
        // The placeholder follows its header's triangle like a group row.
        list_->SetHeaderExpanded(6, false);
        QVERIFY(list_->ItemAt(7)->isHidden());
        list_->SetHeaderExpanded(6, true);
        QVERIFY(!list_->ItemAt(7)->isHidden());
        bool flag = true;
        // An unknown team gives -1 and leaves the flag untouched; a found header writes its
        // expanded state into it, false here after the collapse.
        QCOMPARE(list_->FindTeamHeader(99, &flag), -1);
        QVERIFY(flag);
        flag = true;
        list_->SetHeaderExpanded(2, false);
        QCOMPARE(list_->FindTeamHeader(kTeam, &flag), 2);
        QVERIFY(!flag);
        // The new count reaches every copy of group 12, favourite and Alpha row alike, and no
        // other group.
        list_->SetGroupNewCount(12, 4);
        QCOMPARE(list_->ItemAt(1)->Group().newfeed, 4);
        QCOMPARE(list_->ItemAt(4)->Group().newfeed, 4);
        QCOMPARE(list_->ItemAt(3)->Group().newfeed, 0);
        // Id 0 removes nothing, all eight rows remain; removing Alpha also drops its favourite
        // copy but keeps the favourites header.
        list_->RemoveTeamGroupItems(0);
        QCOMPARE(list_->count(), 8);
        list_->RemoveTeamGroupItems(kTeam);
        QCOMPARE(Listed(list_.get()), QStringLiteral("3:Favorites 1:Partners 0:"));
    }

    // ---- Heights ----

    void heights_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("cover");
        // low and high are the two row heights and cover the cover picture's width; the 150 % row
        // is each of them times 1.5.
        QTest::newRow("100 %") << 1.0f << 30 << 40 << 20;
        QTest::newRow("150 %") << 1.5f << 45 << 60 << 30;
    }
    void heights()
    {
        QFETCH(float, scale);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, cover);
        DpiUtil::SetScaleFactorForTest(scale);
        FeedGroupListWidget list;
        list.resize(300, 400);
        // One row per kind 0 to 6, all with the same record, so only the kind decides the height.
        for (int kind = 0; kind <= 6; ++kind)
            list.addItem(new FeedGroupListItem(nullptr, kind, 1, Group(1, 10 + kind, QStringLiteral("g"))));
        QStyleOptionViewItem option;
        option.widget = &list;
        QVector<int> heights;
        for (int row = 0; row < list.count(); ++row)
            heights << list.Delegate()->sizeHint(option, list.model()->index(row, 0)).height();
        // Kinds 1, 3, 5 and 6 get the taller height, 0, 2 and 4 the lower one.
        QCOMPARE(heights, (QVector<int>{low, high, low, high, low, high, high}));
        QCOMPARE(list.Delegate()->GetCoverRect(QRect(0, 0, 300, high)).width(), cover);
        // The offsets stay unscaled.
        QCOMPARE(list.Delegate()->GetCoverRect(QRect(0, 0, 300, high)).left(), 10);
        QCOMPARE(list.Delegate()->GetStarRect(QRect(0, 0, 300, high)).left(), 299 - 21);
        // A rectangle with negative width gives a null star rectangle.
        QVERIFY(list.Delegate()->GetStarRect(QRect(10, 10, -5, 20)).isNull());
    }

    // ---- Painting ----

    void newPostDotOnlyOnGroupsWithNewPosts()
    {
        // Design (row 3) gets 2 new posts and only it may show the dot, looked for in a 6-pixel
        // square just left of the cover's top.
        list_->SetGroupNewCount(11, 2);
        list_->ItemAt(2)->MutableGroup().newfeed = 3;  // a header carries no dot
        const QImage image = list_->viewport()->grab().toImage();
        const QColor dot(237, 56, 91);
        for (int row : {2, 3, 4}) {
            const QRect rect = list_->visualItemRect(list_->ItemAt(row));
            const QRect cover = list_->Delegate()->GetCoverRect(rect);
            const QRect area(cover.left() - 6, cover.top(), 6, 6);
            QCOMPARE(HasColourNear(image, area, dot, 60), row == 3);
        }
    }

    void highlightedGroupInEveryCopy()
    {
        // Team 0 with group 12 marks both copies of the group, favourite and Alpha row, in the
        // highlight colour while Design and Alpha's header stay black; the order follows the
        // painted rows 1, 3, 4.
        list_->SetSelection(0, 12);
        PaintRecorder recorder(list_->viewport()->size());
        PaintAll(recorder);
        QVector<QColor> colours;
        for (const PaintRecorder::Text& text : recorder.painted.texts) {
            if (text.text == QLatin1String("Dev tools") || text.text == QLatin1String("Design"))
                colours << text.color;
        }
        QCOMPARE(colours, (QVector<QColor>{QColor(0, 168, 255), QColor(Qt::black), QColor(0, 168, 255)}));
        QCOMPARE(HeaderColour(recorder), QColor(Qt::black));
        // Selecting the team with group 0 colours Alpha's header instead and reports a selected
        // team and no selected group.
        list_->SetSelection(kTeam, 0);
        PaintRecorder team(list_->viewport()->size());
        PaintAll(team);
        QCOMPARE(HeaderColour(team), QColor(0, 168, 255));
        QVERIFY(list_->HasSelectedTeam());
        QVERIFY(!list_->HasSelectedGroup());
    }

    void lastVisibleRowHasABottomLine()
    {
        // With Partners collapsed its header, row 6, is the last visible row; only its bottom
        // pixel carries the grey line, while the row above ends white.
        list_->SetHeaderExpanded(6, false);
        const QImage image = list_->viewport()->grab().toImage();
        const QRect last = list_->visualItemRect(list_->ItemAt(6));
        QCOMPARE(image.pixelColor(last.center().x(), last.bottom()), QColor(219, 219, 219));
        const QRect above = list_->visualItemRect(list_->ItemAt(5));
        QCOMPARE(image.pixelColor(above.center().x(), above.bottom()), QColor(Qt::white));
    }

    void hoveredFavouriteShowsTheStarInPlaceOfItsTeam()
    {
        const QRect rect = list_->visualItemRect(list_->ItemAt(1));
        // With the pointer off the list and no hover state, the favourite row names its team,
        // Alpha.
        QCursor::setPos(list_->viewport()->mapToGlobal(QPoint(-50, -50)));
        PaintRecorder away(list_->viewport()->size());
        PaintRow(away, 1, false);
        QVERIFY(away.Find(QStringLiteral("Alpha")));
        // When hovered, the team name gives way to the star picture drawn exactly in GetStarRect,
        // and the first fill is the hover background.
        QCursor::setPos(list_->viewport()->mapToGlobal(rect.center()));
        PaintRecorder over(list_->viewport()->size());
        PaintRow(over, 1, true);
        QVERIFY(!over.Find(QStringLiteral("Alpha")));
        const QRect star = list_->Delegate()->GetStarRect(rect);
        bool starDrawn = false;
        for (const Painted::Picture& picture : over.painted.pictures)
            starDrawn = starDrawn || picture.target.toRect() == star;
        QVERIFY(starDrawn);
        QCOMPARE(over.painted.fills.first().color, QColor(218, 240, 255));
    }

    void namesArePlainText()
    {
        // Markup in a name is drawn as literal text, with or without a search; once "x" matches,
        // the row also gets the yellow highlight fill.
        list_->ItemAt(3)->MutableGroup().groupname = QStringLiteral("<b>x</b>");
        PaintRecorder plain(list_->viewport()->size());
        PaintRow(plain, 3, false);
        QVERIFY(plain.TextList().join(QString()).contains(QStringLiteral("<b>x</b>")));
        list_->SetFilterText(QStringLiteral("x"));
        PaintRecorder searched(list_->viewport()->size());
        PaintRow(searched, 3, false);
        QVERIFY(searched.TextList().join(QString()).contains(QStringLiteral("</b>")));
        bool yellow = false;
        for (const Painted::Fill& fill : searched.painted.fills)
            yellow = yellow || fill.color == QColor(255, 222, 127);
        QVERIFY(yellow);
    }

private:
    // The colour of the team name in Alpha's header row.
    QColor HeaderColour(const PaintRecorder& recorder) const
    {
        // Alpha's name is also painted by the favourite row, so only a text whose box centre lies
        // in row 2's rectangle counts; an invalid colour means none was found.
        const QRect header = list_->visualItemRect(list_->ItemAt(2));
        for (const PaintRecorder::Text& text : recorder.painted.texts) {
            if (text.text == QLatin1String("Alpha") && header.contains(text.box.center().toPoint()))
                return text.color;
        }
        return QColor();
    }

    void Add(int kind, quint64 rowId, const feedgroups_info& record)
    {
        // Passing the list as parent adds the item to it, so the pointer is not needed afterwards.
        auto* item = new FeedGroupListItem(list_.get(), kind, rowId, record);
        Q_UNUSED(item);
    }

    void PaintRow(QPaintDevice& device, int row, bool hovered)
    {
        // Paints one row through the delegate with the enabled state, adding mouse-over when
        // hovered is set; the pointer itself is placed by the caller.
        QPainter painter(&device);
        QStyleOptionViewItem option;
        option.widget = list_.get();
        option.rect = list_->visualItemRect(list_->ItemAt(row));
        option.state = QStyle::State_Enabled;
        if (hovered)
            option.state |= QStyle::State_MouseOver;
        list_->Delegate()->paint(&painter, option, list_->model()->index(row, 0));
    }

    void PaintAll(QPaintDevice& device)
    {
        // Hidden rows are skipped, so the recorder holds only what the list shows, in row order.
        for (int row = 0; row < list_->count(); ++row) {
            if (!list_->ItemAt(row)->isHidden())
                PaintRow(device, row, false);
        }
    }

    QTranslator english_;
    RecordingHost host_;
    // Owned here and reset in cleanup, so each init builds a new list.
    std::unique_ptr<FeedGroupListWidget> list_;
};

QTEST_MAIN(TestFeedGroupRows)
#include "tst_feedgrouprows.moc"
