// The people window: tab texts, the split of a note's recipients, read times only when asked
// before the first show, a profile only from a click on the picture, the hidden tab bar.

#include "tests/feed/list/FeedFixture.h"

#include "api/NoteRecords.h"
#include "feed/detail/FeedPeopleDetailView.h"
#include "feed/detail/FeedPeopleList.h"
#include "feed/detail/FeedPeopleListItem.h"
#include "feed/detail/FeedPeopleListItemDelegate.h"

#include <QtWidgets/QPushButton>

using namespace FeedFixture;

namespace {

// The time defaults to 0, which the read-time test treats as having no time to show.
people_info Person(quint64 user, quint64 time = 0)
{
    people_info person;
    person.user = user;
    person.created = time;
    return person;
}

// A readtime of 0 marks a recipient as unread in SplitReaders.
note_to_info Recipient(quint64 user, quint64 time)
{
    note_to_info recipient;
    recipient.user = user;
    recipient.readtime = time;
    return recipient;
}

// Keeps the list order, so comparisons check ordering as well as membership.
QList<quint64> Users(const QList<people_info>& people)
{
    QList<quint64> users;
    for (const people_info& person : people)
        users << person.user;
    return users;
}

}  // namespace

class TestFeedPeople : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(SetUp(english_)); }

    void emptyListsCountZero()
    {
        FeedPeopleDetailView view({}, {}, kTeam);
        view.show();
        QCOMPARE(view.GetTabButton(0)->text(), QStringLiteral("Read (0)"));
        QCOMPARE(view.GetTabButton(1)->text(), QStringLiteral("Not read (0)"));
        QCOMPARE(view.GetList(0)->count(), 0);
        QCOMPARE(view.CurrentTab(), 0);
        QVERIFY(view.GetList(0)->isVisible());
        // Only the current tab's list is visible, and tab 0 is current by default.
        QVERIFY(!view.GetList(1)->isVisible());
    }

    void splitReadersByTime()
    {
        QList<people_info> read;
        QList<people_info> unread;
        // Bob and Ann unread (Ann < Bob by name), two users unknown to the organisation after them by id.
        FeedPeopleDetailView::SplitReaders(kTeam,
                                           {Recipient(kBob, 0), Recipient(kMe, 5), Recipient(9002, 0),
                                            Recipient(kAnn, 0), Recipient(9001, 0)},
                                           read, unread);
        // Only kMe has a nonzero readtime (5), and that time is carried into created.
        QCOMPARE(Users(read), (QList<quint64>{kMe}));
        QCOMPARE(read.first().created, 5ull);
        // The input puts 9002 before 9001, but unknown users come after the known ones, ordered by
        // id.
        QCOMPARE(Users(unread), (QList<quint64>{kAnn, kBob, 9001, 9002}));

        QList<people_info> one;
        QList<people_info> two;
        // A second call with new output lists must give the same 1 and 2 split without the unknown
        // users.
        FeedPeopleDetailView::SplitReaders(kTeam, {Recipient(kBob, 0), Recipient(kMe, 5), Recipient(kAnn, 0)}, one, two);
        QCOMPARE(one.size(), 1);
        QCOMPARE(two.size(), 2);
    }

    void readTimesOnlyWhenAskedBeforeTheFirstShow_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("shown");
        QTest::newRow("asked before") << true << true;
        // Asking after the first show has no effect on the read-time text.
        QTest::newRow("asked after") << false << false;
    }
    void readTimesOnlyWhenAskedBeforeTheFirstShow()
    {
        QFETCH(bool, before);
        QFETCH(bool, shown);
        // Ann has a nonzero time and Bob has 0, so only Ann can ever show a read time.
        FeedPeopleDetailView view({Person(kAnn, 1700000000), Person(kBob, 0)}, {}, kTeam);
        if (before)
            view.SetShowTime(true);
        // ShowTabs(false) hides both the tab header and the second list, as checked at the end.
        view.ShowTabs(false);
        view.show();
        if (!before)
            view.SetShowTime(true);
        auto* ann = static_cast<FeedPeopleListItem*>(view.GetList(0)->item(0));
        auto* bob = static_cast<FeedPeopleListItem*>(view.GetList(0)->item(1));
        QCOMPARE(!ann->GetReadTimeText().isEmpty(), shown);
        QVERIFY(bob->GetReadTimeText().isEmpty());
        QVERIFY(!view.GetHeader()->isVisible());
        QVERIFY(!view.GetList(1)->isVisible());
    }

    void onlyThePictureOpensAProfile()
    {
        RecordingHost host;
        FeedPeopleDetailView view({Person(kAnn), Person(kBob)}, {}, kTeam);
        view.SetHost(&host);
        view.ShowTabs(false);
        // The view is sized and exposed so that the delegate rectangles and mouse hits use real
        // geometry.
        view.resize(330, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        FeedPeopleList* list = view.GetList(0);
        const QModelIndex second = list->model()->index(1, 0);
        const QRect picture = list->Delegate()->PictureRect(second);
        QCOMPARE(picture.size(), QSize(40, 40));
        // Each picture is 40 by 40, inset 10 from the left and 5 from the top of its row.
        QCOMPARE(picture.topLeft(), list->visualRect(second).topLeft() + QPoint(10, 5));
        const QRect name = list->Delegate()->NameRect(second);
        // QTest::mouseClick only sends events, so the real cursor is moved to each click point as
        // well.
        QCursor::setPos(list->viewport()->mapToGlobal(name.center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, name.center());
        // A click on the name of the second row must record no host call.
        QVERIFY(host.calls.isEmpty());
        QCursor::setPos(list->viewport()->mapToGlobal(picture.center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, picture.center());
        // A click on the picture of the second row, Bob, records exactly one profile call for his
        // id.
        QCOMPARE(host.calls, QStringList{QStringLiteral("ShowUserProfile:1,%1").arg(kBob)});
    }

    void secondTabShowsItsList()
    {
        FeedPeopleDetailView view({Person(kAnn)}, {Person(kBob), Person(kMe)}, kTeam);
        view.show();
        QCOMPARE(view.GetTabButton(0)->text(), QStringLiteral("Read (1)"));
        QCOMPARE(view.GetTabButton(1)->text(), QStringLiteral("Not read (2)"));
        view.SelectTab(1);
        QCOMPARE(view.CurrentTab(), 1);
        QVERIFY(view.GetList(1)->isVisible());
        QVERIFY(!view.GetList(0)->isVisible());
        // An out-of-range tab index leaves the current tab unchanged at 1.
        view.SelectTab(7);
        QCOMPARE(view.CurrentTab(), 1);
    }

private:
    QTranslator english_;
};

QTEST_MAIN(TestFeedPeople)
#include "tst_feedpeople.moc"
