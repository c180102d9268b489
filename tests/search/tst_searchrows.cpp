// The hit rows of the search lists, without a service: sizes, the selection, the keyword picked
// out, the layout record of each row kind, and a Ctrl-click on the current hit.

#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "search/SearchRetFeedList.h"
#include "search/SearchRetFeedListItem.h"
#include "search/SearchRetFeedListItemDelegate.h"
#include "search/SearchRetMsgList.h"
#include "search/SearchRetMsgListItem.h"
#include "search/SearchRetMsgListItemDelegate.h"
#include "search/SearchRowLayout.h"
#include "search/SearchRowPaint.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/WatchedFolder.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QStyleOptionViewItem>

#include <memory>

using namespace OrgFixture;

namespace {

// Builds a team-1 post hit in feed group 7 with a fixed creation time. The feed id is 900 plus the
// user, so user 101 gives 1001. The group name defaults to "Design".
feed_search_info FeedHit(quint64 user, const QString& content, const QString& group = QStringLiteral("Design"))
{
    feed_search_info hit;
    hit.team = 1;
    hit.user = user;
    hit.feed = 900 + user;
    hit.feedgroup = 7;
    hit.groupname = group;
    hit.content = content;
    hit.created = 1700000000;
    return hit;
}

// Builds a team-1 message hit in room 5. The message id is 500 plus the user, so user 101 gives
// 601.
msg_search_info MsgHit(quint64 user, const QString& content)
{
    msg_search_info hit;
    hit.team = 1;
    hit.user = user;
    hit.room = 5;
    hit.msg = 500 + user;
    hit.content = content;
    hit.created = 1700000000;
    return hit;
}

// The row painted alone into an image of its size.
QImage PaintRow(QListWidget* list, QStyledItemDelegate* delegate, int row, bool selected)
{
    // A hidden list has not laid its viewport out at its size yet.
    if (!list->isVisible())
        list->show();
    // The option takes the viewport's palette and state. Its width is the viewport width, and its
    // height is the delegate's size hint for that row.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.widget = list;
    option.rect = QRect(0, 0, list->viewport()->width(), delegate->sizeHint(option, list->model()->index(row, 0)).height());
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    // Filled white first, so pixels the delegate leaves untouched compare equal to white.
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A painter on a QImage does not take a widget's font, so the viewport's font is set by hand
    // to match on-screen text.
    painter.setFont(list->viewport()->font());
    delegate->paint(&painter, option, list->model()->index(row, 0));
    return image;
}

// Counts pixels that exactly equal the colour inside the area. The area is first cut to the image,
// so parts past the edges are ignored. An area of zero or negative width counts 0.
int CountColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// A member with the name of the department, as the organisation's reply gives it.
user_info Member(quint64 team, quint64 index, const QString& name, const QString& department)
{
    // Department id 11 is given only when a name is given, which matches the Engineering
    // department stored in initTestCase. An empty name leaves id 0.
    user_info user = User(team, index, name, department.isEmpty() ? 0 : 11);
    user.department.name = department;
    return user;
}

}  // namespace

// Paints rows with no service. Each test lays a row out by painting it and then reads the layout
// record kept on the list item.
class TestSearchRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowSizes();
    void selectedRowIsBlueWithAStrip_data();
    void selectedRowIsBlueWithAStrip();
    void keywordIsPickedOut_data();
    void keywordIsPickedOut();
    void unknownAuthorShowsTheFallbacks();
    void feedRowParts();
    void msgRowKeepsTheWholeName();
    void textIsPlain();
    void markupLoadsNothing_data();
    void markupLoadsNothing();
    void ctrlClickKeepsTheCurrentHit();
    void widerListLaysRowsOutAgain();

private:
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    // Records any file opened in its folder. markupLoadsNothing expects it to record none.
    WatchedFolder watched_;
};

void TestSearchRows::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    // The team store is cleared and the fallback names are set up before team 1 is stored.
    // unknownAuthorShowsTheFallbacks relies on those fallbacks for user 999.
    TeamPool::Clear();
    TeamPool::InitUnknownNames();
    // Team 1 has one department, 11. Member 102 has none, and member 103 has a long name for the
    // message-row width test.
    StoreTeam(1, QStringLiteral("Vrel Works"), {Department(1, 11, QStringLiteral("Engineering"), 0)},
              {Member(1, 101, QStringLiteral("Mina Park"), QStringLiteral("Engineering")),
               Member(1, 102, QStringLiteral("Jonas Berg"), QString()),
               Member(1, 103, QStringLiteral("Aiko Tanaka Ravensworth-Montgomery of the Northern Isles"),
                      QStringLiteral("Engineering"))});
}

void TestSearchRows::rowSizes()
{
    SearchRetMsgList list;
    list.resize(300, 400);
    list.insertItem(0, new SearchRetMsgListItem(MsgHit(101, QStringLiteral("x"))));
    list.show();
    SearchRetItemDelegate* delegate = list.GetItemDelegate();
    QStyleOptionViewItem option;
    option.widget = &list;
    option.rect = QRect(0, 0, 300, 10);
    // Whatever width the option gives, the hint is the viewport's width and 97 pixels high. The
    // viewport is narrower than the 300-pixel list by its frame.
    QCOMPARE(delegate->sizeHint(option, list.model()->index(0, 0)), QSize(list.viewport()->width(), 97));
    option.rect = QRect(10, 10, -5, 3);
    // An option rect of negative width gets a 20 by 20 hint.
    QCOMPARE(delegate->sizeHint(option, list.model()->index(0, 0)), QSize(20, 20));
    option.rect = QRect(0, 0, 300, 10);
    option.widget = nullptr;
    // Without a widget in the option, and below for an invalid index or a row past the end, the
    // hint is the invalid size (-1, -1).
    QCOMPARE(delegate->sizeHint(option, list.model()->index(0, 0)), QSize(-1, -1));
    option.widget = &list;
    QCOMPARE(delegate->sizeHint(option, QModelIndex()), QSize(-1, -1));
    QCOMPARE(delegate->sizeHint(option, list.model()->index(3, 0)), QSize(-1, -1));
}

void TestSearchRows::selectedRowIsBlueWithAStrip_data()
{
    QTest::addColumn<bool>("feed");
    QTest::newRow("post") << true;
    QTest::newRow("message") << false;
}

void TestSearchRows::selectedRowIsBlueWithAStrip()
{
    QFETCH(bool, feed);
    SearchRetFeedList feeds;
    SearchRetMsgList msgs;
    // The cast gives both branches of the conditional the common base type it needs.
    SearchRetList* list = feed ? static_cast<SearchRetList*>(&feeds) : &msgs;
    list->resize(400, 300);
    if (feed)
        feeds.insertItem(0, new SearchRetFeedListItem(FeedHit(101, QStringLiteral("text"))));
    else
        msgs.insertItem(0, new SearchRetMsgListItem(MsgHit(101, QStringLiteral("text"))));
    const QImage selected = PaintRow(list, list->GetItemDelegate(), 0, true);
    // Columns 1 and 2 hold the strong blue strip. The light-blue fill runs from column 3 to near
    // the right edge.
    QCOMPARE(selected.pixelColor(1, 50), QColor(0, 168, 255));
    QCOMPARE(selected.pixelColor(2, 50), QColor(0, 168, 255));
    QCOMPARE(selected.pixelColor(3, 50), QColor(218, 240, 255));
    QCOMPARE(selected.pixelColor(selected.width() - 2, 50), QColor(218, 240, 255));
    // The grey line along the bottom.
    QCOMPARE(selected.pixelColor(200, selected.height() - 1), QColor(219, 219, 219));
    const QImage plain = PaintRow(list, list->GetItemDelegate(), 0, false);
    // Unselected, the strip's column stays white.
    QCOMPARE(plain.pixelColor(1, 50), QColor(Qt::white));
}

void TestSearchRows::keywordIsPickedOut_data()
{
    QTest::addColumn<bool>("feed");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("picked");
    // Matching ignores case: "HeLLo" is picked out in "say hello".
    QTest::newRow("post, other case") << true << QStringLiteral("HeLLo") << true;
    QTest::newRow("message, other case") << false << QStringLiteral("HeLLo") << true;
    QTest::newRow("message, absent") << false << QStringLiteral("bye") << false;
    QTest::newRow("post, absent") << true << QStringLiteral("bye") << false;
}

void TestSearchRows::keywordIsPickedOut()
{
    QFETCH(bool, feed);
    QFETCH(QString, keyword);
    QFETCH(bool, picked);
    SearchRetFeedList feeds;
    SearchRetMsgList msgs;
    SearchRetList* list = feed ? static_cast<SearchRetList*>(&feeds) : &msgs;
    list->resize(400, 300);
    const QString text = QStringLiteral("say hello");
    if (feed)
        feeds.insertItem(0, new SearchRetFeedListItem(FeedHit(101, text)));
    else
        msgs.insertItem(0, new SearchRetMsgListItem(MsgHit(101, text)));
    list->SetKeyword(keyword);
    const QImage image = PaintRow(list, list->GetItemDelegate(), 0, false);
    const search_row_layout& layout = feed ? static_cast<SearchRetFeedListItem*>(feeds.item(0))->layout_
                                           : static_cast<SearchRetMsgListItem*>(msgs.item(0))->layout_;
    // This is the width of "say " in the regular 9-point list font, which puts "hello" at that
    // offset from the text's left.
    const int width = QFontMetrics(SearchRowPaint::ListFont(list, 9, false)).horizontalAdvance(QStringLiteral("say "));
    // This area stops 2 pixels short of the word, and the word's area starts 2 pixels past the
    // offset, so the highlight's edge counts in neither.
    const QRect before(layout.textRect.left(), layout.textRect.top(), width - 2, layout.textRect.height());
    const QRect word(layout.textRect.left() + width + 2, layout.textRect.top(), width, layout.textRect.height());
    QCOMPARE(CountColour(image, before, QColor(255, 222, 127)), 0);
    // The highlight colour appears over the word only when the keyword is found.
    QCOMPARE(CountColour(image, word, QColor(255, 222, 127)) > 0, picked);
}

void TestSearchRows::unknownAuthorShowsTheFallbacks()
{
    SearchRetFeedList list;
    list.resize(400, 300);
    list.insertItem(0, new SearchRetFeedListItem(FeedHit(999, QStringLiteral("x"))));
    // Painting the row builds its layout record.
    PaintRow(&list, list.GetDelegate(), 0, false);
    const search_row_layout& layout = list.HitAt(0)->layout_;
    // User 999 is not stored in team 1, so the name, department and picture key all come from
    // TeamPool and PixPool fallbacks. A profile pixmap still exists.
    QCOMPARE(layout.name, TeamPool::GetUserName(1, 999));
    QVERIFY(!layout.name.isEmpty());
    QCOMPARE(layout.department, TeamPool::GetUserDepartmentName(1, 999));
    QCOMPARE(layout.pictureKey, PixPool::GetProfileThumbUrl(1, 999, 80));
    QVERIFY(!list.GetDelegate()->ProfilePixmap().isNull());
}

void TestSearchRows::feedRowParts()
{
    SearchRetFeedList list;
    list.resize(400, 300);
    list.insertItem(0, new SearchRetFeedListItem(FeedHit(102, QStringLiteral("x"))));
    // Row 1's group name is forty 'G' characters, longer than the space left for it.
    list.insertItem(1, new SearchRetFeedListItem(FeedHit(101, QStringLiteral("x"), QString(40, QLatin1Char('G')))));
    PaintRow(&list, list.GetDelegate(), 0, false);
    PaintRow(&list, list.GetDelegate(), 1, false);
    // No department: the arrow 5 pixels after the name.
    const search_row_layout& alone = list.HitAt(0)->layout_;
    QVERIFY(alone.department.isEmpty());
    QCOMPARE(alone.arrowRect.left(), alone.nameRect.right() + 5);
    // A post row's picture is 31 by 31 at (10, 10).
    QCOMPARE(alone.picture, QRect(10, 10, 31, 31));
    // A long group name is elided and ends 10 pixels before the right edge.
    const search_row_layout& long_ = list.HitAt(1)->layout_;
    QCOMPARE(long_.department, QStringLiteral("Engineering"));
    QCOMPARE(long_.arrowRect.left(), long_.departmentRect.right() + 5);
    // The group area's right edge is the viewport's last column minus 10.
    QCOMPARE(long_.groupRect.right(), list.viewport()->width() - 1 - 10);
    // The elided name ends in U+2026, the ellipsis character.
    QVERIFY(long_.groupName.endsWith(QChar(0x2026)));
    // Measured in the bold 9-point list font, the elided group name fits its area.
    QVERIFY(QFontMetrics(SearchRowPaint::ListFont(&list, 9, true)).horizontalAdvance(long_.groupName) <=
            long_.groupRect.width());
    QCOMPARE(long_.teamName, QStringLiteral("Vrel Works"));
    // The team badge starts 3 pixels above the team name's text.
    QCOMPARE(long_.badgeRect.top(), long_.teamTextRect.top() - 3);
}

void TestSearchRows::msgRowKeepsTheWholeName()
{
    SearchRetMsgList list;
    // The list is only 260 pixels wide, far too narrow for member 103's name.
    list.resize(260, 300);
    list.insertItem(0, new SearchRetMsgListItem(MsgHit(103, QStringLiteral("x"))));
    PaintRow(&list, list.GetDelegate(), 0, false);
    const search_row_layout& layout = list.HitAt(0)->layout_;
    // The message row keeps the whole name, so its area runs past the viewport's right edge.
    QCOMPARE(layout.name, QStringLiteral("Aiko Tanaka Ravensworth-Montgomery of the Northern Isles"));
    QVERIFY2(layout.nameRect.right() > list.viewport()->width(),
             qPrintable(QStringLiteral("%1 %2").arg(layout.nameRect.right()).arg(list.viewport()->width())));
    // The department area starts 10 pixels after the name, and the picture is 30 by 30.
    QCOMPARE(layout.departmentArea.left(), layout.nameRect.right() + 10);
    QCOMPARE(layout.picture, QRect(10, 10, 30, 30));
    QCOMPARE(layout.textRect.height(), 18);
}

void TestSearchRows::textIsPlain()
{
    SearchRetMsgList list;
    list.resize(400, 300);
    // The body holds literal tags, and the keyword "ab" comes after them.
    list.insertItem(0, new SearchRetMsgListItem(MsgHit(101, QStringLiteral("<b>x</b> ab"))));
    list.SetKeyword(QStringLiteral("ab"));
    const QImage image = PaintRow(&list, list.GetDelegate(), 0, false);
    const search_row_layout& layout = list.HitAt(0)->layout_;
    // The tags take their own width before the highlighted word.
    const int tags = QFontMetrics(SearchRowPaint::ListFont(&list, 9, false)).horizontalAdvance(QStringLiteral("<b>x</b> "));
    QCOMPARE(CountColour(image, QRect(layout.textRect.left(), layout.textRect.top(), tags - 2, layout.textRect.height()),
                         QColor(255, 222, 127)),
             0);
    // The highlight appears in the 20 pixels just past the tags.
    QVERIFY(CountColour(image, QRect(layout.textRect.left() + tags, layout.textRect.top(), 20, layout.textRect.height()),
                        QColor(255, 222, 127)) > 0);
}

// Bodies, group names and authors' names and departments that look like markup: both kinds of
// hit row paint them as written (the keyword picked out too) and load nothing the markup names.
void TestSearchRows::markupLoadsNothing_data()
{
    QTest::addColumn<bool>("feed");
    QTest::addColumn<QString>("part");
    QTest::newRow("message body") << false << QStringLiteral("content");
    QTest::newRow("message author") << false << QStringLiteral("name");
    QTest::newRow("message author's department") << false << QStringLiteral("department");
    QTest::newRow("post body") << true << QStringLiteral("content");
    QTest::newRow("post group") << true << QStringLiteral("group");
    QTest::newRow("post author") << true << QStringLiteral("name");
}

void TestSearchRows::markupLoadsNothing()
{
    QFETCH(bool, feed);
    QFETCH(QString, part);
    // The watched folder must exist, or the final check could not tell whether anything was
    // loaded.
    QVERIFY(watched_.isValid());
    // The string from the watched folder goes into the one part this row names. Every other part
    // gets ordinary text, and the body contains the keyword "img" unless the body itself is the
    // part.
    const QString hostile = watched_.hostile(QStringLiteral("Aiko "));
    user_info author = Member(1, 104, part == QLatin1String("name") ? hostile : QStringLiteral("Per"),
                              part == QLatin1String("department") ? hostile : QStringLiteral("Engineering"));
    // Author 104 is added to the store so that the row's name and department lookups find this
    // member.
    TeamPool::InsertUser(author);
    const QString content = part == QLatin1String("content") ? hostile : QStringLiteral("img x");
    // The list is owned through its QListWidget base, whichever kind of list the row builds.
    std::unique_ptr<QListWidget> list;
    const search_row_layout* layout = nullptr;
    if (feed) {
        auto* feeds = new SearchRetFeedList;
        list.reset(feeds);
        feed_search_info hit = FeedHit(104, content, part == QLatin1String("group") ? hostile : QStringLiteral("Design"));
        feeds->insertItem(0, new SearchRetFeedListItem(hit));
        feeds->SetKeyword(QStringLiteral("img"));
        list->resize(400, 300);
        PaintRow(list.get(), feeds->GetDelegate(), 0, true);
        layout = &feeds->HitAt(0)->layout_;
    } else {
        auto* msgs = new SearchRetMsgList;
        list.reset(msgs);
        msgs->insertItem(0, new SearchRetMsgListItem(MsgHit(104, content)));
        msgs->SetKeyword(QStringLiteral("img"));
        list->resize(400, 300);
        PaintRow(list.get(), msgs->GetDelegate(), 0, true);
        layout = &msgs->HitAt(0)->layout_;
    }
    // A long name may be elided. The painted name, without its trailing ellipsis, must be the
    // start of the string as written.
    if (part == QLatin1String("name"))
        QVERIFY2(hostile.startsWith(layout->name.chopped(layout->name.endsWith(QChar(0x2026)) ? 1 : 0)),
                 qPrintable(layout->name));
    // grab renders the whole list once more. The folder must then report that no file was opened
    // by either paint.
    list->grab();
    QCOMPARE(watched_.takeOpened(), QStringList());
}

void TestSearchRows::ctrlClickKeepsTheCurrentHit()
{
    SearchRetMsgList list;
    list.resize(300, 400);
    for (int i = 0; i < 3; ++i)
        list.insertItem(i, new SearchRetMsgListItem(MsgHit(101, QStringLiteral("x"))));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentRow(1);
    const QPoint middle = list.visualItemRect(list.item(1)).center();
    // A Ctrl-click on the current row leaves it current and selected.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, middle);
    QCOMPARE(list.currentRow(), 1);
    QVERIFY(list.item(1)->isSelected());
    // A plain click on another row moves the current row there.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(2)).center());
    QCOMPARE(list.currentRow(), 2);
}

void TestSearchRows::widerListLaysRowsOutAgain()
{
    SearchRetMsgList list;
    list.resize(300, 400);
    list.insertItem(0, new SearchRetMsgListItem(MsgHit(101, QStringLiteral("x"))));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Once shown, the row's layout is made for the viewport's width.
    QTRY_COMPARE(list.HitAt(0)->layout_.width, list.viewport()->width());
    list.resize(500, 400);
    // After the list widens, the row's rectangle follows the new width, and its layout record is
    // made again to match.
    QTRY_COMPARE(list.visualItemRect(list.item(0)).width(), list.viewport()->width());
    QTRY_COMPARE(list.HitAt(0)->layout_.width, list.viewport()->width());
}

QTEST_MAIN(TestSearchRows)
#include "tst_searchrows.moc"
