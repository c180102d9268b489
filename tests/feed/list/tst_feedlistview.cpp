// The feed list view driven by real mouse and key events on its viewport (offscreen): the part of
// a post under a click, header-card buttons, double clicks and Return, cursor and tooltips, the
// scroll-stop reports, page steps over tall rows, the empty state of a user page, and the summary
// of a post number asked of the local service while the pointer rests on it.

#include "FeedFixture.h"

#include "support/ShownToolTip.h"
#include "support/RequestsBack.h"
#include "support/ServiceFixture.h"
#include "support/TimeFactor.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilWindow.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QScrollBar>

#include <memory>

using namespace FeedFixture;

namespace {

// Builds the path the view asks of the service for a post number's summary, from the API version
// and the number, with a fixed trailing 0.
QString SummaryPath(quint64 feed)
{
    return QStringLiteral("/%1/feed/summary/%2/0").arg(Holvikapi::GetVersion()).arg(feed);
}

// Test doubles for the tooltip helper's clock and display, kept in statics. Tooltips are recorded
// as text instead of shown, and the tests move time on by hand.
struct ToolTips
{
    static QStringList& Texts()
    {
        static QStringList texts;
        return texts;
    }
    static qint64& Now()
    {
        static qint64 now = 0;
        return now;
    }
    static qint64 Clock() { return Now(); }
    static void Display(const QPoint&, const QString& text)
    {
        // What the tooltip reads: the helper shows its text as plain text.
        Texts().append(TipReads(text));
    }
    static void Install()
    {
        Texts().clear();
        // Clears the texts left by the previous test. cleanup passes nullptr to take the doubles
        // out again.
        CommonUtil::SetToolTipSeamsForTest(&ToolTips::Clock, &ToolTips::Display);
    }
    // Moves the fake clock on by 1000. Tests call it before a hover that must show a new tooltip.
    static void Later() { Now() += 1000; }
};

void Send(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    // The button state matches Qt's real events: nothing is held after a release or during a plain
    // move. Moves also carry no changing button.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                      Qt::NoModifier);
    // sendEvent delivers the event at once, so the view has handled it when Send returns.
    QCoreApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, const QPoint& pos)
{
    Send(widget, QEvent::MouseButtonPress, pos);
    Send(widget, QEvent::MouseButtonRelease, pos);
}

void DoubleClick(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    Send(widget, QEvent::MouseButtonPress, pos, button);
    Send(widget, QEvent::MouseButtonRelease, pos, button);
    // This follows the order Qt delivers for a double click: press, release, double-click,
    // release.
    Send(widget, QEvent::MouseButtonDblClick, pos, button);
    Send(widget, QEvent::MouseButtonRelease, pos, button);
}

// Every signal of the view as a line of text.
class Signals : public QObject
{
public:
    // Each signal becomes a line naming the signal and the row; Tag lines carry the team, the kind
    // and the id. Tests compare these lines with the expected list.
    explicit Signals(FeedListView* view)
    {
        auto row = [](const QModelIndex& index) { return QString::number(index.row()); };
        connect(view, &FeedListView::sig_feed_clicked, this, [=](QModelIndex i, bool bottom) {
            lines << QStringLiteral("feed_clicked:%1,%2").arg(row(i)).arg(bottom);
        });
        connect(view, &FeedListView::sig_UserProfileClicked, this, [=](QModelIndex i) { lines << QStringLiteral("UserProfile:") + row(i); });
        connect(view, &FeedListView::sig_FeedGroupClicked, this, [=](QModelIndex i) { lines << QStringLiteral("FeedGroup:") + row(i); });
        connect(view, &FeedListView::sig_LikeIconClicked, this, [=](QModelIndex i) { lines << QStringLiteral("Like:") + row(i); });
        connect(view, &FeedListView::sig_WatchIconClicked, this, [=](QModelIndex i) { lines << QStringLiteral("Watch:") + row(i); });
        connect(view, &FeedListView::sig_DeleteFeedClicked, this, [=](QModelIndex i) { lines << QStringLiteral("Delete:") + row(i); });
        connect(view, &FeedListView::sig_FeedNumberClicked, this, [=](QModelIndex i) { lines << QStringLiteral("Number:") + row(i); });
        connect(view, &FeedListView::sig_TagClicked, this, [=](qulonglong team, TagRange tag) {
            lines << QStringLiteral("Tag:%1,%2,%3").arg(team).arg(tag.kind).arg(tag.id);
        });
        connect(view, &FeedListView::sig_WebLinkURLClicked, this, [=](QString url) { lines << QStringLiteral("Link:") + url; });
        connect(view, &FeedListView::sig_GroupMemberClicked, this, [=] { lines << QStringLiteral("GroupMember"); });
        connect(view, &FeedListView::sig_GroupFilesClicked, this, [=] { lines << QStringLiteral("GroupFiles"); });
        connect(view, &FeedListView::sig_GroupConfigClicked, this, [=] { lines << QStringLiteral("GroupConfig"); });
        connect(view, &FeedListView::sig_GroupFavoriteClicked, this, [=] { lines << QStringLiteral("GroupFavorite"); });
    }
    QStringList lines;
};

}  // namespace

class TestFeedListView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        // The local service is started once for the run. init resets it before each test.
        QVERIFY(StartService(service_));
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        // Each test starts signed in, with the organisation stored and no tooltips or host calls
        // left over.
        SignIn(service_);
        StoreOrganisation();
        ToolTips::Install();
        host_.calls.clear();
        view_ = std::make_unique<FeedListView>();
        // The recording host writes down the dialogs and views the view asks it to open.
        view_->SetHost(&host_);
        signals_ = std::make_unique<Signals>(view_.get());
    }

    void cleanup()
    {
        // The signal recorder is dropped before the view it listens to.
        signals_.reset();
        view_.reset();
        CommonUtil::SetToolTipSeamsForTest(nullptr, nullptr);
    }

    void clicks_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("emitted");
        // "part" names a spot found by PointOf. An empty "emitted" means a single click there
        // sends nothing.
        QTest::newRow("picture") << QStringLiteral("photo") << QStringList{QStringLiteral("UserProfile:0")};
        QTest::newRow("name") << QStringLiteral("name") << QStringList{QStringLiteral("UserProfile:0")};
        QTest::newRow("group") << QStringLiteral("group") << QStringList{QStringLiteral("FeedGroup:0")};
        QTest::newRow("like") << QStringLiteral("like") << QStringList{QStringLiteral("Like:0")};
        QTest::newRow("number") << QStringLiteral("number") << QStringList{QStringLiteral("Number:0")};
        QTest::newRow("mention") << QStringLiteral("mention") << QStringList{QStringLiteral("Tag:1,1,7")};
        QTest::newRow("post number") << QStringLiteral("tag") << QStringList{QStringLiteral("Tag:1,3,42")};
        QTest::newRow("link") << QStringLiteral("link") << QStringList{QStringLiteral("Link:https://x.io/a")};
        QTest::newRow("more") << QStringLiteral("more") << QStringList{QStringLiteral("feed_clicked:0,0")};
        // "more" and "files" open the post with bottom false; "reply" opens it with bottom true.
        QTest::newRow("files") << QStringLiteral("files") << QStringList{QStringLiteral("feed_clicked:0,0")};
        QTest::newRow("reply") << QStringLiteral("reply") << QStringList{QStringLiteral("feed_clicked:0,1")};
        QTest::newRow("watch") << QStringLiteral("watch") << QStringList{QStringLiteral("Watch:0")};
        QTest::newRow("delete") << QStringLiteral("delete") << QStringList{QStringLiteral("Delete:0")};
        QTest::newRow("empty space") << QStringLiteral("space") << QStringList();
    }
    void clicks()
    {
        // This post has every part the rows click: a listed mention, a post number, a link, a cut
        // body, one file and a delete button.
        Feed post = Post(5, QStringLiteral("@{7,Ann} see #{42} at https://x.io/a ok"));
        post.tagusers = QStringLiteral("7");
        post.taguser_ids = {7};
        post.cut = true;
        post.filecount = 1;
        post.removable = true;
        view_->Model()->AppendFeeds({post, Post(6)}, true);
        SetUpView(*view_, 500, 700);
        QFETCH(QString, part);
        const QPoint point = PointOf(0, part);
        // Before clicking, checks that the point lies on row 0, and names the part if it does not.
        QVERIFY2(view_->indexAt(point).row() == 0, qPrintable(part));
        Click(view_->viewport(), point);
        QTEST(signals_->lines, "emitted");
    }

    void tagAfterEmoji()
    {
        // Two emoji before the tag shift its characters by four UTF-16 units. TagAt must still map
        // the point to range kind 3, id 42.
        view_->Model()->AppendFeeds({Post(5, QStringLiteral("\U0001F600\U0001F600 #{42} end"))}, false);
        SetUpView(*view_);
        const QPoint point = PointOf(0, QStringLiteral("tag"));
        const TagRange tag = view_->TagAt(point);
        QCOMPARE(tag.kind, 3);
        QCOMPARE(tag.id, quint64(42));
        Click(view_->viewport(), point);
        QCOMPARE(signals_->lines, QStringList{QStringLiteral("Tag:1,3,42")});
    }

    void doubleClicksAndReturn()
    {
        view_->Model()->AppendFeeds({Post(5), Post(6)}, false);
        SetUpView(*view_);
        const QPoint space = PointOf(0, QStringLiteral("space"));
        // A single click or a right double click on empty space sends nothing. Only a left double
        // click opens the post.
        Click(view_->viewport(), space);
        QVERIFY(signals_->lines.isEmpty());
        DoubleClick(view_->viewport(), space, Qt::RightButton);
        QVERIFY(signals_->lines.isEmpty());
        DoubleClick(view_->viewport(), space);
        QCOMPARE(signals_->lines, QStringList{QStringLiteral("feed_clicked:0,0")});
        signals_->lines.clear();
        view_->setCurrentIndex(view_->Model()->index(1, 0));
        // Return opens the current row, which here is row 1.
        QTest::keyClick(view_.get(), Qt::Key_Return);
        QCOMPARE(signals_->lines, QStringList{QStringLiteral("feed_clicked:1,0")});
    }

    void groupHeaderButtons_data()
    {
        // "button" indexes the buttons array below: members, files, settings, favourite.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("emitted");
        QTest::newRow("members") << 0 << QStringLiteral("GroupMember");
        QTest::newRow("files") << 1 << QStringLiteral("GroupFiles");
        QTest::newRow("settings") << 2 << QStringLiteral("GroupConfig");
        QTest::newRow("favourite") << 3 << QStringLiteral("GroupFavorite");
    }
    void groupHeaderButtons()
    {
        // A kind-5 row sits on top as the group card, with one post below it.
        view_->Model()->InsertFeed(0, Row(5, 0));
        view_->Model()->AppendFeeds({Post(5)}, false);
        SetUpView(*view_);
        const QModelIndex index = view_->Model()->index(0, 0);
        const QRect row = view_->visualRect(index);
        FeedListItemDelegate* d = view_->Delegate();
        const QRect buttons[] = {d->GroupMembersRect(row, index), d->GroupFilesRect(row, index),
                                 d->GroupConfigRect(row, index), d->GroupFavoriteRect(row, index)};
        QFETCH(int, button);
        // Hovering a button turns the pointer into a hand before the click.
        Send(view_->viewport(), QEvent::MouseMove, buttons[button].center());
        QCOMPARE(view_->viewport()->cursor().shape(), Qt::PointingHandCursor);
        Click(view_->viewport(), buttons[button].center());
        QFETCH(QString, emitted);
        QCOMPARE(signals_->lines, QStringList{emitted});
        // Near the card's bottom-left corner no button is under the pointer, so the arrow comes
        // back.
        Send(view_->viewport(), QEvent::MouseMove, QPoint(row.left() + 5, row.bottom() - 5));
        QCOMPARE(view_->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void teamCardInvite()
    {
        // A kind-6 row alone is the team card.
        view_->Model()->InsertFeed(0, Row(6));
        SetUpView(*view_);
        const QModelIndex index = view_->Model()->index(0, 0);
        const QRect invite = view_->Delegate()->TeamInviteRect(view_->visualRect(index), index);
        Click(view_->viewport(), invite.center());
        // Clicking the invite asks the host for the team invite view of team 1. A click at (10,
        // 10) adds no call.
        QCOMPARE(host_.calls, QStringList{QStringLiteral("ShowTeamInviteView:1")});
        Click(view_->viewport(), QPoint(10, 10));
        QCOMPARE(host_.calls.size(), 1);
    }

    void toolTipsAndCursor()
    {
        view_->Model()->AppendFeeds({Post(5)}, false);
        SetUpView(*view_);
        // Hovering the post number shows a hand and the "Copy post number" tooltip.
        Send(view_->viewport(), QEvent::MouseMove, PointOf(0, QStringLiteral("number")));
        QCOMPARE(view_->viewport()->cursor().shape(), Qt::PointingHandCursor);
        ToolTips::Later();
        Send(view_->viewport(), QEvent::MouseMove, PointOf(0, QStringLiteral("watch")));
        // Because the clock was moved on, the hover on watch adds a second tooltip.
        QCOMPARE(ToolTips::Texts(), (QStringList{QStringLiteral("Copy post number"), QStringLiteral("Watch this post")}));
        Send(view_->viewport(), QEvent::MouseMove, PointOf(0, QStringLiteral("space")));
        QCOMPARE(view_->viewport()->cursor().shape(), Qt::ArrowCursor);
        // Empty space brings back the arrow and no new tooltip. None of these parts asks the
        // service for a summary.
        QCOMPARE(ToolTips::Texts().size(), 2);
        QCOMPARE(service_.RequestCount(Role::Edge), 0);
    }

    void scrollStopReports()
    {
        QVector<Feed> posts;
        for (int i = 0; i < 200; ++i)
            posts.append(Post(quint64(i + 1)));
        // 200 posts make the list much taller than the 400 by 400 view.
        view_->Model()->AppendFeeds(posts, true);
        QSignalSpy settled(view_.get(), &FeedListView::sig_ScrollVisibleIndex);
        SetUpView(*view_, 400, 400);
        // The report of the first layout (however late a loaded machine delivers it), and none due.
        QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty() && !view_->IsScrollTimerPending(), 10000 * TimeFactor());
        QSignalSpy reports(view_.get(), &FeedListView::sig_ScrollVisibleIndex);
        QScrollBar* bar = view_->verticalScrollBar();
        QElapsedTimer clock;
        clock.start();
        // Every move of the contents and every report, in the order they happened: the test's
        // steps timed before they move (so before the wait they start), any move the view makes
        // itself when it is heard.
        struct Seen
        {
            bool report;
            qint64 at;
        };
        QVector<Seen> seen;
        bool stepping = false;
        // A report is recorded when the view sends it. Scroll-bar moves are recorded only when the
        // view makes them itself; the test's own steps are recorded before they are taken.
        connect(view_.get(), &FeedListView::sig_ScrollVisibleIndex, this, [&] { seen.append({true, clock.elapsed()}); });
        connect(bar, &QScrollBar::valueChanged, this, [&] {
            if (!stepping)
                seen.append({false, clock.elapsed()});
        });
        // Scrolling goes on, a step every 40 ms, until the view has reported three times: a wait
        // that each step restarted would report only once the scrolling stops.
        while (reports.size() < 3 && bar->value() < bar->maximum() && clock.elapsed() < 20000 * TimeFactor()) {
            seen.append({false, clock.elapsed()});
            stepping = true;
            // The stepping flag stops valueChanged from recording the test's own step a second
            // time.
            bar->setValue(bar->value() + 7);
            stepping = false;
            // The loop stops after three reports, at the bottom of the list, or after 20 s scaled.
            QTest::qWait(40);
        }
        QStringList order;
        for (const Seen& event : seen)
            order << QStringLiteral("%1%2").arg(event.report ? QStringLiteral("R") : QString()).arg(event.at);
        const QString text = order.join(QLatin1Char(' '));
        QVERIFY2(reports.size() >= 3, qPrintable(text));
        // Never sooner than the wait: each report at least 450 ms (a coarse timer fires up to 5 %
        // early) after the first move since the one before it, which started its wait.
        qint64 windowStart = -1;
        // Each report must come at least 450 ms after the first move since the previous report.
        // For example, with moves at 0, 40, 80 and so on and a report at 520, the window starts at
        // 0 and 520 passes. The window then resets, and the next move opens a new one.
        for (const Seen& event : seen) {
            if (!event.report) {
                if (windowStart < 0)
                    windowStart = event.at;
                continue;
            }
            QVERIFY2(windowStart >= 0 && event.at - windowStart >= 450, qPrintable(text));
            windowStart = -1;
        }
        const QList<QVariant> last = reports.last();
        // When the list overflows the view, both indexes in the last report are valid.
        QVERIFY(last.at(0).value<QModelIndex>().isValid());
        QVERIFY(last.at(1).value<QModelIndex>().isValid());
    }

    void contentThatFits()
    {
        view_->Model()->AppendFeeds({Post(1)}, false);
        // One post fits in 400 by 600. The report gives row 0 and an invalid second index, and the
        // view reports one vertical scroll end.
        SetUpView(*view_, 400, 600);
        QSignalSpy reports(view_.get(), &FeedListView::sig_ScrollVisibleIndex);
        QSignalSpy end(view_.get(), &FeedListView::sig_VerticalScrollEnd);
        view_->StartScrollTimer();
        view_->StartScrollTimer();
        QVERIFY(reports.wait(5000));
        QCOMPARE(reports.first().at(0).value<QModelIndex>().row(), 0);
        QVERIFY(!reports.first().at(1).value<QModelIndex>().isValid());
        QCOMPARE(end.count(), 1);
        // The second start joined the running wait: no other report is due.
        QVERIFY(!view_->IsScrollTimerPending());
        QCOMPARE(reports.count(), 1);
    }

    // Posts of 60 lines are taller than the 300-pixel view. From each start row, six PageDown
    // presses never take the current row back up, and PageUp never takes it down.
    void pageDownNeverMovesUp()
    {
        QString tall;
        for (int i = 0; i < 60; ++i)
            tall += QStringLiteral("line %1\n").arg(i);
        view_->Model()->AppendFeeds({Post(1), Post(2, tall), Post(3), Post(4, tall), Post(5)}, false);
        SetUpView(*view_, 400, 300);
        for (int start = 0; start < 5; ++start) {
            view_->setCurrentIndex(view_->Model()->index(start, 0));
            int row = start;
            for (int step = 0; step < 6; ++step) {
                QTest::keyClick(view_.get(), Qt::Key_PageDown);
                QVERIFY(view_->currentIndex().row() >= row);
                row = view_->currentIndex().row();
            }
            QTest::keyClick(view_.get(), Qt::Key_PageUp);
            QVERIFY(view_->currentIndex().row() <= row);
        }
    }

    void emptyState_data()
    {
        QTest::addColumn<bool>("userPage");
        QTest::newRow("user page") << true;
        QTest::newRow("news feed") << false;
    }
    void emptyState()
    {
        QFETCH(bool, userPage);
        // The user page is the kind-4 row of kTeam and kAnn. The news feed has no rows.
        if (userPage)
            view_->Model()->InsertFeed(0, Row(4, kTeam, kAnn));
        view_->SetEmpty(true);
        SetUpView(*view_, 400, 600);
        // PaintRecorder keeps the texts, fills and pictures that one render paints.
        PaintRecorder recorder(view_->viewport()->size());
        view_->viewport()->render(&recorder);
        const Painted::Text* notice = recorder.Find(QStringLiteral("There are no posts."));
        QCOMPARE(notice != nullptr, userPage);
        if (notice) {
            // On a user page the notice is painted in 9 pt grey (75, 75, 75) below y 230, with a
            // picture.
            QCOMPARE(notice->font.pointSize(), 9);
            QCOMPARE(notice->color, QColor(75, 75, 75));
            QVERIFY(notice->box.top() > 230);
            QVERIFY(!recorder.painted.pictures.isEmpty());
        } else {
            // The empty news feed paints no text or picture, only a grey (240, 240, 240) fill over
            // the whole viewport.
            QVERIFY(recorder.TextList().isEmpty());
            QVERIFY(recorder.painted.pictures.isEmpty());
            bool grey = false;
            for (const Painted::Fill& fill : recorder.painted.fills)
                grey = grey || (fill.color == QColor(240, 240, 240) && fill.rect.size() == QSizeF(view_->viewport()->size()));
            QVERIFY(grey);
        }
    }

    // An empty group page offers its first post, an empty team page a feed group of its own: a
    // press and release on the link opens it, the pointer is a hand over it; a press that began
    // elsewhere opens nothing.
    void emptyPageLink_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        // "kind" is the top row's kind, "link" the text painted on the empty page, and "opened"
        // the host call it makes.
        QTest::newRow("group page") << 5 << QStringLiteral("Write the first post.") << QStringLiteral("ShowAddNewFeedDlg");
        QTest::newRow("team page") << 6 << QStringLiteral("Create a group feed.")
                                   << QStringLiteral("ShowCreateFeedGroupDlg:%1").arg(kTeam);
    }
    void emptyPageLink()
    {
        QFETCH(int, kind);
        QFETCH(QString, link);
        QFETCH(QString, opened);
        view_->Model()->InsertFeed(0, Row(kind, kTeam));
        view_->SetEmpty(true);
        SetUpView(*view_, 400, 600);
        PaintRecorder recorder(view_->viewport()->size());
        view_->viewport()->render(&recorder);
        const Painted::Text* shown = recorder.Find(link);
        QVERIFY(shown);
        // The link is painted below y 230.
        QVERIFY(shown->box.top() > 230);
        const QPoint at = shown->box.center().toPoint();
        QWidget* viewport = view_->viewport();
        viewport->repaint();
        // The pointer starts in the bottom-left corner so the arrow is seen before the hand. QTRY
        // waits for the cursor change.
        QTest::mouseMove(viewport, QPoint(5, viewport->height() - 5));
        QTRY_COMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(viewport, at);
        QTRY_COMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
        // A press outside, released on the link: nothing.
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, viewport->height() - 5));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(host_.calls, QStringList());
        // A press and release both on the link makes exactly one host call. On a team page the
        // call carries kTeam.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(host_.calls, QStringList{opened});
    }

    void summaries_data()
    {
        // "kept" says whether a second hover shows the first answer again without a new request.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("kept");
        // User 7 shows a department in parentheses and user 8 none. A len larger than the
        // content's length adds "...". An unknown user leaves the name empty, which gives two
        // spaces.
        QTest::newRow("department") << 200 << J("{'team':1,'user':7,'len':5,'content':'hello'}")
                                    << QStringLiteral("#42 Ann(Sales) : hello") << true;
        QTest::newRow("no department") << 200 << J("{'team':1,'user':8,'len':5,'content':'hello'}")
                                       << QStringLiteral("#42 Bob : hello") << true;
        QTest::newRow("cut") << 200 << J("{'team':1,'user':8,'len':90,'content':'long text'}")
                             << QStringLiteral("#42 Bob : long text...") << true;
        QTest::newRow("unknown author") << 200 << J("{'team':1,'user':999,'len':5,'content':'hello'}")
                                        << QStringLiteral("#42  : hello") << true;
        QTest::newRow("markup shows as typed") << 200 << J("{'team':1,'user':8,'len':8,'content':'<b>x</b>'}")
                                               << QStringLiteral("#42 Bob : <b>x</b>") << true;
        // A refusal is not kept, so the next hover asks again. A deleted post is kept.
        QTest::newRow("refused") << 403 << J("{'error':'forbidden'}") << QStringLiteral("You do not have permission.")
                                 << false;
        QTest::newRow("deleted") << 404 << J("{'error':'not_found'}") << QStringLiteral("The post has been deleted.") << true;
    }
    void summaries()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(bool, kept);
        // Only #42 is scripted, and it is the first post number in the body.
        service_.Script(Role::Edge, "GET", SummaryPath(42), Answer(Response::Text(body, status, "application/json")));
        view_->Model()->AppendFeeds({Post(5, QStringLiteral("see #{42} and #{43}"))}, false);
        SetUpView(*view_);
        const QPoint tag = PointOf(0, QStringLiteral("tag"));
        Send(view_->viewport(), QEvent::MouseMove, tag);
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        // The first hover asks for the first number, 42.
        QCOMPARE(QString::fromLatin1(service_.Requests(Role::Edge).first().target), SummaryPath(42));
        QTRY_COMPARE(ToolTips::Texts(), QStringList{shown});

        ToolTips::Later();
        Send(view_->viewport(), QEvent::MouseMove, PointOf(0, QStringLiteral("space")));
        Send(view_->viewport(), QEvent::MouseMove, tag);
        // When kept, the second tooltip appears, and once every request is back only one was ever
        // sent.
        if (kept) {
            QTRY_COMPARE(ToolTips::Texts(), (QStringList{shown, shown}));
            QVERIFY(WaitForRequestsBack());
            QCOMPARE(service_.RequestCount(Role::Edge), 1);
        } else {
            QVERIFY(service_.WaitForRequests(Role::Edge, 2, 10000));
            QTRY_COMPARE(ToolTips::Texts(), (QStringList{shown, shown}));
        }
    }

    void oneSummaryAtATime()
    {
        // The answer is held, so the first request stays open until ReleaseHeld.
        Answer held = Response::Text(J("{'team':1,'user':7,'len':3,'content':'one'}"), 200, "application/json");
        held.mode = Response::Hold;
        service_.Script(Role::Edge, "GET", SummaryPath(42), held);
        view_->Model()->AppendFeeds({Post(5, QStringLiteral("see #{42} and #{43}"))}, false);
        SetUpView(*view_);
        Send(view_->viewport(), QEvent::MouseMove, PointOf(0, QStringLiteral("tag")));
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        Send(view_->viewport(), QEvent::MouseMove, PointOf(0, QStringLiteral("tag2")));
        // Every request back but the held one.
        QVERIFY(WaitForRequestsBack([] { return 1; }));
        // Hovering #43 while #42 is open sends no second request.
        QCOMPARE(service_.RequestCount(Role::Edge), 1);
        service_.ReleaseHeld();
        // Once released, only the #42 summary is shown, even though the pointer last rested on
        // #43.
        QTRY_COMPARE(ToolTips::Texts(), QStringList{QStringLiteral("#42 Ann(Sales) : one")});
    }

    void summaryOfAServicePost()
    {
        // The sample data's posts answer for themselves; an unknown number is a deleted post.
        view_->Model()->AppendFeeds({Post(5, QStringLiteral("see #{987654321} and #{801}"))}, false);
        SetUpView(*view_);
        Send(view_->viewport(), QEvent::MouseMove, PointOf(0, QStringLiteral("tag")));
        QTRY_COMPARE(ToolTips::Texts(), QStringList{QStringLiteral("The post has been deleted.")});
        ToolTips::Later();
        Send(view_->viewport(), QEvent::MouseMove, PointOf(0, QStringLiteral("tag2")));
        QTRY_COMPARE(ToolTips::Texts().size(), 2);
        QCOMPARE(ToolTips::Texts().last(), QStringLiteral("#801 Me : Office closed on Friday for the move. #office"));
    }

private:
    // A point on a part of a post row.
    QPoint PointOf(int row, const QString& part)
    {
        const QModelIndex index = view_->Model()->index(row, 0);
        FeedListItemDelegate* d = view_->Delegate();
        // Every part is found inside the row's card rect.
        const QRect card = d->CardRect(index);
        if (part == QLatin1String("photo"))
            return d->PhotoRect(card, index).center();
        if (part == QLatin1String("name"))
            return d->NameRect(card, index).center();
        if (part == QLatin1String("group"))
            return d->GroupNameRect(card, index).center() + QPoint(10, 0);
        if (part == QLatin1String("like"))
            return d->LikeRect(card, index).center();
        if (part == QLatin1String("number"))
            return d->NumberRect(card, index).center();
        if (part == QLatin1String("more"))
            return d->MoreRect(card, index).center();
        if (part == QLatin1String("files"))
            return d->FilesRect(card, index).center();
        if (part == QLatin1String("reply"))
            return d->ReplyRect(card, index).center();
        if (part == QLatin1String("watch"))
            return d->WatchRect(card, index).center();
        if (part == QLatin1String("delete"))
            return d->DeleteRect(card, index).center();
        // The space point is 40 pixels in from the card's right edge and 4 above its bottom.
        if (part == QLatin1String("space"))
            return QPoint(card.right() - 40, card.bottom() - 4);
        const QVector<TagRange> ranges = d->TagRangesAt(card, index);
        if (part == QLatin1String("mention") || part == QLatin1String("tag") || part == QLatin1String("tag2")) {
            const int kind = part == QLatin1String("mention") ? 1 : 3;
            // skip counts the matches to pass over: "tag2" is the second post number.
            int skip = part == QLatin1String("tag2") ? 1 : 0;
            for (const TagRange& range : ranges) {
                if (range.kind == kind && skip-- == 0)
                    return range.rects.first().center();
            }
            // A part with no range gives (-1, -1), a point outside every row.
            return QPoint(-1, -1);
        }
        // The link: its characters in the body.
        const FeedRow* feedRow = view_->Model()->RowAt(row);
        const int at = feedRow->document->toPlainText().indexOf(QStringLiteral("https"));
        QVector<QRect> rects;
        // The rects of the first five characters of the link are in document coordinates. The body
        // rect's top-left moves them to where the delegate draws the body.
        CommonUtil::TextRangeRects(feedRow->document, at, at + 5, rects);
        return rects.first().center() + d->BodyRect(card, index).topLeft();
    }

    QTranslator english_;
    LocalService service_;
    RecordingHost host_;
    // The members are destroyed in reverse order, so signals_ goes before view_, and the view
    // before host_ and service_.
    std::unique_ptr<FeedListView> view_;
    std::unique_ptr<Signals> signals_;
};

QTEST_MAIN(TestFeedListView)
#include "tst_feedlistview.moc"
