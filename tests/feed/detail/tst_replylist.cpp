// The reply list and its rows: hidden rows and "More comments", threads, the merge of a fresh
// list, removal with placeholders, the shared input moved into a row, the guard before unsent
// text is dropped, the author-line clicks, search marks and the flash; a row's like, likers and
// whole text against the local service.

#include "tests/feed/pages/FeedPageFixture.h"
#include "ReplyFixture.h"
#include "support/BodyFixtures.h"
#include "support/DocumentText.h"
#include "support/MsgBoxRecorder.h"
#include "support/RequestsBack.h"

#include "feed/detail/DetailReplyListItemDelegate.h"
#include "feed/detail/DetailReplyStyle.h"
#include "app/CommonUtilWindow.h"
#include "feed/detail/FeedFileList.h"
#include "feed/detail/FeedFileListItemDelegate.h"
#include "image/PixPool.h"
#include "transfer/FileDownloadDlg.h"
#include "platform/DesktopShell.h"
#include "widgets/ContentsBrowser.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QUrlQuery>
#include <QtGui/QTextDocument>

using namespace ReplyFixture;

// Tests DetailReplyList on its own: each test gets a new list wired to a recording ReplyHost and a
// local service that is reset before it, so rows, widgets and the shared reply input never carry
// over from one test to the next.
class TestReplyList : public QObject
{
    Q_OBJECT

private:
    // Adds up the widget heights of the rows that are not hidden, which is what the list's own
    // height is expected to equal once layout settles. It reads widget_ straight from each item,
    // so it relies on every shown row having a widget by the time it is called.
    int ShownHeightSum() const
    {
        int sum = 0;
        for (int row = 0; row < list_->count(); ++row) {
            // Hidden rows are skipped: the hidden-row test shows they have no widget to measure.
            if (!list_->isRowHidden(row))
                sum += static_cast<DetailReplyItem*>(list_->item(row))->widget_->height();
        }
        return sum;
    }

private slots:
    // Runs once before all tests. The translator goes to SetUp, and the English message texts
    // compared later come through it. Registering reply_info and QList<people_info> lets
    // QSignalSpy store signal arguments of those types as QVariants.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("reply-list@vrel.example"));
        qRegisterMetaType<reply_info>();
        qRegisterMetaType<QList<people_info>>();
    }

    // Runs before every test. The service is reset before signing in, so each test starts from the
    // service's fresh state. The host and the list are both replaced, and SetUpList connects the
    // new list to the new host.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreOrganisation();
        host_ = ReplyHost();
        list_ = std::make_unique<DetailReplyList>();
        SetUpList(*list_, &host_);
    }

    // The list is destroyed after each test; the service runs for the whole case and is stopped
    // only at the end.
    void cleanup() { list_.reset(); }
    void cleanupTestCase() { service_.Stop(); }

    // ---- hidden rows ----

    void hiddenRowsAndMoreComments()
    {
        // Ids 1 to 25 fill rows 0 to 24 and only the last ten are shown. The first shown row is
        // therefore 25 - 10 = 15, which holds id 16. ReplyWidget takes a reply id, not a row
        // number.
        list_->SetReplies(TopLevel(1, 25));
        QCOMPARE(list_->count(), 25);
        QCOMPARE(list_->FirstVisibleRow(), 15);
        QCOMPARE(ShownRows(*list_), QStringLiteral("16 17 18 19 20 21 22 23 24 25"));
        // Only shown rows have widgets.
        QVERIFY(!list_->ReplyWidget(15));
        QVERIFY(list_->ReplyWidget(16));
        QVERIFY(list_->HasHiddenRows());
        // The height is checked with QTRY because the list updates it after the widgets are laid
        // out, not inside SetReplies.
        QTRY_COMPARE(list_->height(), ShownHeightSum());
        // Each press reveals up to ten more rows: 15 becomes 5, which shows ids 6 to 25 and leaves
        // id 5 (row 4) hidden.
        list_->ShowMoreReplies();
        QCOMPARE(list_->FirstVisibleRow(), 5);
        QVERIFY(list_->ReplyWidget(6));
        QVERIFY(!list_->ReplyWidget(5));
        QTRY_COMPARE(list_->height(), ShownHeightSum());
        // Only five rows are left to reveal, so the first shown row stops at 0 and no hidden rows
        // remain.
        list_->ShowMoreReplies();
        QCOMPARE(list_->FirstVisibleRow(), 0);
        QVERIFY(!list_->HasHiddenRows());
        QCOMPARE(ShownRows(*list_).split(QLatin1Char(' ')).size(), 25);
        QTRY_COMPARE(list_->height(), ShownHeightSum());
    }

    // With slices on (the detail page's long threads), a fresh list's shown rows get their widgets
    // between events, not inside SetReplies; a row asked for before its turn is made at once, a
    // hidden row never; at the end every shown row has its widget and the height is their sum.
    void rowsMadeInSlices()
    {
        // Slicing has to be switched on before SetReplies for the new rows to be built lazily.
        list_->SetBuildInSlices(true);
        list_->SetReplies(TopLevel(1, 25));
        QCOMPARE(list_->FirstVisibleRow(), 15);
        QVERIFY(list_->HasUnbuiltRows());
        for (int row = 15; row < 25; ++row)
            QVERIFY(!static_cast<DetailReplyItem*>(list_->item(row))->widget_);
        // Rows without widgets are counted at the scaled base height, so ten shown rows give ten
        // times that value before any widget exists.
        QCOMPARE(list_->height(), 10 * DpiUtil::Scale(DetailReplyStyle::kRowBaseHeight));
        // Asking for id 20 (row 19) builds its widget out of turn. Id 15 sits in hidden row 14, so
        // asking for it still gives null.
        DetailReplyItemWidget* asked = list_->ReplyWidget(20);
        QVERIFY(asked);
        QVERIFY(!list_->ReplyWidget(15));
        QTRY_VERIFY(!list_->HasUnbuiltRows());
        // When the slices reach row 19 later, they keep the widget made on request instead of
        // building a second one.
        QCOMPARE(list_->ReplyWidget(20), asked);
        // Rows 15 to 24 end up with widgets and rows 0 to 14 stay without them.
        for (int row = 0; row < 25; ++row)
            QCOMPARE(bool(static_cast<DetailReplyItem*>(list_->item(row))->widget_), row >= 15);
        QTRY_COMPARE(list_->height(), ShownHeightSum());
        // What a person does is made at once: "More comments" shows its rows with their widgets.
        list_->ShowMoreReplies();
        QVERIFY(!list_->HasUnbuiltRows());
        QVERIFY(list_->ReplyWidget(6));
        // A new list while slices are due: nothing of the old one is made afterwards.
        list_->SetReplies(TopLevel(100, 130));
        list_->Clear();
        // The slices are zero timers: one started now fires after every one due before it.
        QTimer turn;
        turn.setSingleShot(true);
        QSignalSpy turned(&turn, &QTimer::timeout);
        turn.start(0);
        // The wait is scaled by TimeFactor for slow machines. The timeout of this timer shows that
        // the pending zero timers have already run.
        QVERIFY(turned.wait(10000 * TimeFactor()));
        QCOMPARE(list_->count(), 0);
        QVERIFY(!list_->HasUnbuiltRows());
    }

    void fewRepliesAreAllShown()
    {
        // Eight replies are within the ten shown by default, so nothing is hidden.
        list_->SetReplies(TopLevel(1, 8));
        QCOMPARE(ShownRows(*list_), QStringLiteral("1 2 3 4 5 6 7 8"));
        QVERIFY(!list_->HasHiddenRows());
    }

    void emptyListRowSize()
    {
        list_->SetReplies(TopLevel(1, 1));
        DetailReplyListItemDelegate delegate(list_.get());
        QStyleOptionViewItem option;
        option.widget = list_.get();
        // The rect starts 100 wide and 0 high, and the adjustment makes it -1 high, so the
        // delegate is given an invalid rect.
        option.rect = QRect(0, 0, 100, 0).adjusted(0, 0, 0, -1);
        // With the list set as the option's widget the hint is 20 x 20. Without a widget the
        // delegate answers the invalid size -1 x -1.
        QCOMPARE(delegate.sizeHint(option, list_->model()->index(0, 0)), QSize(20, 20));
        option.widget = nullptr;
        QCOMPARE(delegate.sizeHint(option, list_->model()->index(0, 0)), QSize(-1, -1));
    }

    // ---- threads ----

    void threads()
    {
        // The second argument of Reply is the parent id. Replies in thread 10 sit right after
        // their parent, in id order.
        list_->SetReplies({Reply(10), Reply(40, 10), Reply(55, 10), Reply(20)});
        // Id 50 falls between 40 and 55. Id 60 goes after 55 as the last reply of the thread, and
        // a top-level 70 goes after every existing row.
        list_->AddReply(Reply(50, 10));
        QCOMPARE(Rows(*list_), QStringLiteral("10 40 50 55 20"));
        list_->AddReply(Reply(60, 10));
        QCOMPARE(Rows(*list_), QStringLiteral("10 40 50 55 60 20"));
        list_->AddReply(Reply(70));
        QCOMPARE(Rows(*list_), QStringLiteral("10 40 50 55 60 20 70"));
        // A reply whose thread is not shown is not inserted.
        list_->AddReply(Reply(80, 999));
        QCOMPARE(list_->count(), 7);
        // A known reply is updated in place.
        list_->AddReply(Reply(50, 10, kAnn, QStringLiteral("changed")));
        QCOMPARE(list_->ReplyInfo(50)->content, QStringLiteral("changed"));
        QCOMPARE(list_->count(), 7);
    }

    void insertionAboveTheShownRowsKeepsThem()
    {
        // With 25 top-level replies, rows 0 to 14 are hidden.
        list_->SetReplies(TopLevel(1, 25));
        const QString shown = ShownRows(*list_);
        // Id 100 replies to id 1, which is in hidden row 0, so it is inserted at row 1. That is
        // above the shown rows, so the first shown row moves from 15 to 16 and the shown ids stay
        // the same.
        list_->AddReply(Reply(100, 1));
        QCOMPARE(list_->RowOfReply(100), 1);
        QCOMPARE(list_->FirstVisibleRow(), 16);
        QCOMPARE(ShownRows(*list_), shown);
        // Removing a hidden row lowers it again.
        list_->RemoveReply(100);
        QCOMPARE(list_->FirstVisibleRow(), 15);
        QCOMPARE(ShownRows(*list_), shown);
    }

    void freshListIsMergedById()
    {
        // The second SetReplies is merged rather than rebuilt. Id 10 keeps its widget but takes
        // the new text, id 11 drops out, id 13 joins thread 10 after id 12, and id 30 is appended.
        // Five rows are within ten, so all of them are shown.
        list_->SetReplies({Reply(10), Reply(11, 10), Reply(12, 10), Reply(20)});
        DetailReplyItemWidget* kept = list_->ReplyWidget(10);
        list_->SetReplies({Reply(10, 0, kAnn, QStringLiteral("new text")), Reply(12, 10), Reply(13, 10), Reply(20),
                           Reply(30)});
        QCOMPARE(Rows(*list_), QStringLiteral("10 12 13 20 30"));
        QCOMPARE(ShownRows(*list_), QStringLiteral("10 12 13 20 30"));
        QCOMPARE(list_->ReplyWidget(10), kept);
        QCOMPARE(list_->ReplyInfo(10)->content, QStringLiteral("new text"));
        QVERIFY(!list_->ReplyWidget(11));
        QCOMPARE(list_->RowOfReply(11), -1);
    }

    // ---- removal ----

    void removalLeavesAPlaceholderUntilTheLastReply()
    {
        list_->SetReplies({Reply(10), Reply(11, 10), Reply(12, 10), Reply(20)});
        // Id 10 still has replies under it, so its row stays as a placeholder for a deleted reply:
        // 40 high and with no photo area.
        list_->RemoveReply(10);
        QCOMPARE(Rows(*list_), QStringLiteral("10 11 12 20"));
        DetailReplyItemWidget* placeholder = list_->ReplyWidget(10);
        QVERIFY(placeholder->IsDeletedReply());
        QCOMPARE(placeholder->height(), 40);
        QVERIFY(placeholder->PhotoRect(placeholder->rect()).isEmpty());
        list_->RemoveReply(11);
        QCOMPARE(Rows(*list_), QStringLiteral("10 12 20"));
        // Once the last reply under id 10 is removed, the placeholder is removed with it, leaving
        // only id 20.
        list_->RemoveReply(12);
        QCOMPARE(Rows(*list_), QStringLiteral("20"));
        // Unknown ids change nothing.
        list_->RemoveReply(999);
        // ReplyInfo for an unknown id gives an entry whose id is 0, not a null pointer, so
        // dereferencing it here is expected to work.
        QCOMPARE(list_->ReplyInfo(999)->reply, quint64(0));
        QCOMPARE(list_->RowOfReply(999), -1);
    }

    void removingTheRowWithTheInputKeepsTheInput()
    {
        list_->SetReplies({Reply(10), Reply(11, 10)});
        DetailReplyInput* input = list_->GetReplyInput();
        // Replying to id 11 moves the one shared input into that row. The row then shows its
        // cancel button instead of its reply button.
        list_->OnReplyButtonClicked(list_->ReplyWidget(11));
        QCOMPARE(input->parentWidget(), list_->ReplyWidget(11));
        QVERIFY(input->isVisible());
        QVERIFY(list_->ReplyWidget(11)->ReplyCancelButton()->isVisible());
        QVERIFY(!list_->ReplyWidget(11)->ReplyButton()->isVisible());
        QPointer<DetailReplyInput> alive(input);
        list_->RemoveReply(11);
        // Flushing deferred deletes makes any deleteLater on the removed row take effect now. The
        // QPointer then shows that the input was not deleted along with the row, and that it went
        // back to the list, hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive);
        QCOMPARE(input->parentWidget(), list_.get());
        QVERIFY(!input->isVisible());
        // Clear has to keep the input alive in the same way, even though it removes every row.
        list_->Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive);
        QCOMPARE(list_->count(), 0);
    }

    // ---- replying to a reply ----

    void replyToAReply()
    {
        list_->SetReplies({Reply(10), Reply(11, 10, kAnn), Reply(12, 10, kMe)});
        DetailReplyInput* input = list_->GetReplyInput();
        QSignalSpy scrolls(input, &DetailReplyInput::sig_ScrollToWidget);
        // Replying to a top-level reply makes that reply the parent and starts with an empty edit.
        // The team and feed come from the list's setup. The scroll request arrives later, hence
        // QTRY.
        list_->OnReplyButtonClicked(list_->ReplyWidget(10));
        QCOMPARE(input->GetParentReply(), quint64(10));
        QCOMPARE(input->GetEdit()->toPlainText(), QString());
        QCOMPARE(input->GetTeam(), kTeam);
        QCOMPARE(input->GetFeed(), quint64(826));
        QTRY_COMPARE(scrolls.count(), 1);

        // Replying to Ann's sub-reply still uses the thread root, 10, as the parent, and it
        // prefills a mention of Ann in the tag form that GetContents returns.
        list_->OnReplyButtonClicked(list_->ReplyWidget(11));
        QCOMPARE(input->GetParentReply(), quint64(10));
        QString text;
        QVector<TagRange> ranges;
        input->GetContents(text, ranges);
        QCOMPARE(text, QStringLiteral("@{7,Ann} "));
        // The prefilled mention alone does not count as unsent text; the typed "x" does.
        QVERIFY(!input->HasUnsentContent());
        input->GetEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(input->GetEdit(), QStringLiteral("x"));
        QVERIFY(input->HasUnsentContent());

        // Another row while text waits: the question; "cancel" keeps the text where it was.
        MsgBoxRecorder boxes;
        // The recorder answers each queued box in turn instead of showing it. No maps to the box's
        // "Cancel" button.
        boxes.answers << QMessageBox::No;
        list_->OnReplyButtonClicked(list_->ReplyWidget(12));
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/There are comments in progress. Do you want to continue?")});
        QCOMPARE(boxes.calls.first().yes_text, QStringLiteral("Yes"));
        QCOMPARE(boxes.calls.first().no_text, QStringLiteral("Cancel"));
        QCOMPARE(input->parentWidget(), list_->ReplyWidget(11));
        QVERIFY(input->GetEdit()->toPlainText().endsWith(QLatin1Char('x')));

        // "yes": the own sub-reply gets no mention.
        boxes.answers << QMessageBox::Yes;
        list_->OnReplyButtonClicked(list_->ReplyWidget(12));
        QCOMPARE(input->parentWidget(), list_->ReplyWidget(12));
        QCOMPARE(input->GetEdit()->toPlainText(), QString());
        QCOMPARE(input->GetParentReply(), quint64(10));

        // Cancel reply takes the input out.
        list_->OnReplyCancelButtonClicked(list_->ReplyWidget(12));
        QCOMPARE(input->parentWidget(), list_.get());
        QVERIFY(list_->ReplyWidget(12)->ReplyButton()->isVisible());
    }

    void disabledReplyingHidesTheButtons()
    {
        list_->SetReplies({Reply(10), Reply(11, 10, kMe)});
        // Once replying is disabled, even the user's own sub-reply shows no reply button and no
        // modify area, and a reply click leaves the input in the list.
        list_->SetReplyDisabled(true);
        DetailReplyItemWidget* row = list_->ReplyWidget(11);
        QVERIFY(!row->ReplyButton()->isVisible());
        QVERIFY(row->ModifyRect(row->rect()).isEmpty());
        list_->OnReplyButtonClicked(row);
        QCOMPARE(list_->GetReplyInput()->parentWidget(), list_.get());
    }

    // ---- clicks on the author line ----

    void authorLineClicks()
    {
        reply_info own = Reply(10, 0, kMe);
        // Only a removable reply of the user's own has a delete area.
        own.removable = true;
        list_->SetReplies({own, Reply(11, 0, kAnn)});
        QSignalSpy deletes(list_.get(), &DetailReplyList::sig_DeleteButtonClicked);
        QList<quint64> modifies;
        // A lambda records the reply id straight from the reference argument of the modification
        // signal.
        connect(list_.get(), &DetailReplyList::sig_ModificationButtonClicked, this,
                [&modifies](reply_info& reply) { modifies << reply.reply; });
        DetailReplyItemWidget* row = list_->ReplyWidget(10);
        // Row widgets sit inside the viewport, so each click point is the row's origin plus the
        // centre of an area given in the row's own coordinates.
        const QPoint origin = row->geometry().topLeft();
        const QRect r = row->rect();
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::NoModifier, origin + row->DeleteRect(r).center());
        QCOMPARE(deletes.count(), 1);
        QCOMPARE(deletes.first().at(0).toULongLong(), quint64(10));
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::NoModifier, origin + row->ModifyRect(r).center());
        QCOMPARE(modifies, QList<quint64>{10});
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::NoModifier, origin + row->PhotoRect(r).center());
        // A photo click goes to the host as a ShowUserProfile call, recorded in the form shown.
        QCOMPARE(host_.Calls(QStringLiteral("ShowUserProfile")), QStringList{QStringLiteral("ShowUserProfile:1,101")});
        // Another's reply has no marks.
        DetailReplyItemWidget* other = list_->ReplyWidget(11);
        QVERIFY(other->DeleteRect(other->rect()).isEmpty());
    }

    // ---- likes against the service ----

    void likeFlipsAtOnceAndARefusalReverts()
    {
        reply_info reply = Reply(851, 0, 103, QStringLiteral("Will do today."));
        // The like starts at 3 so that the optimistic flip can be seen as 3 becoming 4.
        reply.likecount = 3;
        list_->SetReplies({reply});
        DetailReplyItemWidget* row = list_->ReplyWidget(851);
        QSignalSpy changes(list_.get(), &DetailReplyList::sig_ReplyLikeChangeSelf);
        QTest::mouseClick(row->LikeButton(), Qt::LeftButton);
        QVERIFY(row->ReplyInfo().liked);
        // The model flips at once, but the count button keeps showing 3 until Refresh redraws the
        // row. The change signal fires once, with true as its second argument.
        QCOMPARE(row->ReplyInfo().likecount, 4);
        QCOMPARE(row->LikeCountButton()->text(), QStringLiteral("3"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().at(1).toBool(), true);
        // The flip is sent to the edge service as one POST for reply 851.
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feed/reply/like/851")).size(), 1);
        row->Refresh();
        QCOMPARE(row->LikeCountButton()->text(), QStringLiteral("4"));
        // The like's answer handled: it changes nothing more.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(changes.count(), 1);

        // A refused unlike comes back.
        service_.Script(Role::Edge, "DELETE", QStringLiteral("/v[0-9]+/feed/reply/like/851"), Answer(Response::Error(500, "boom")));
        QTest::mouseClick(row->LikeButton(), Qt::LeftButton);
        QVERIFY(!row->ReplyInfo().liked);
        QCOMPARE(row->ReplyInfo().likecount, 3);
        // Three signals in all: the earlier like, the unlike flip (false), then the revert (true)
        // after the refusal. Liked and 4 come back.
        QTRY_COMPARE(changes.count(), 3);
        QCOMPARE(changes.at(1).at(1).toBool(), false);
        QCOMPARE(changes.at(2).at(1).toBool(), true);
        QVERIFY(row->ReplyInfo().liked);
        QCOMPARE(row->ReplyInfo().likecount, 4);
    }

    void likeEventsCountOnceForTheSignedInUser()
    {
        list_->SetReplies({Reply(10)});
        // The test expects the signed-in user's repeated like and unlike to count only once,
        // ending at 3 after the likes and at 2 after the removals.
        list_->AddReplyLike(10, kAnn);
        list_->AddReplyLike(10, kAnn);
        list_->AddReplyLike(10, kMe);
        list_->AddReplyLike(10, kMe);
        QCOMPARE(list_->ReplyInfo(10)->likecount, 3);
        QVERIFY(list_->ReplyInfo(10)->liked);
        QCOMPARE(list_->ReplyWidget(10)->LikeCountButton()->text(), QStringLiteral("3"));
        list_->RemoveReplyLike(10, kMe);
        list_->RemoveReplyLike(10, kMe);
        QCOMPARE(list_->ReplyInfo(10)->likecount, 2);
    }

    void likers_data()
    {
        // total is the count the service reports, and targets are the request paths expected in
        // order. shown is the expected size of the likers list, or -1 when no request should be
        // made.
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("served");  // what the service really lists
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<int>("shown");
        const QString base = QStringLiteral("/v3/feed/reply/likes/851/100/");
        // Pages hold 100 users, so 250 likers take offsets 0, 100 and 200.
        QTest::newRow("three pages") << 250 << 250 << QStringList{base + QLatin1Char('0'), base + QStringLiteral("100"), base + QStringLiteral("200")} << 250;
        // The first page returns only 30 users, fewer than the 100 asked for, so loading stops
        // after one request even though the service reports 250.
        QTest::newRow("short page") << 250 << 30 << QStringList{base + QLatin1Char('0')} << 30;
        // With no likes, clicking the count sends nothing and shows no list.
        QTest::newRow("none") << 0 << 0 << QStringList() << -1;
    }

    void likers()
    {
        QFETCH(int, total);
        QFETCH(int, served);
        QFETCH(QStringList, targets);
        QFETCH(int, shown);
        // The handler reads the page size and the offset from the path. It returns users 1000 +
        // offset onward, up to served and up to the page size, each time with the fixed total.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/reply/likes/851/([0-9]+)/([0-9]+)"),
                        [total, served](const LocalService::Request& r, ServiceState&) {
                            const int limit = r.captures.at(0).toInt();
                            const int offset = r.captures.at(1).toInt();
                            QJsonArray users;
                            for (int i = offset; i < served && users.size() < limit; ++i)
                                users.append(QJsonObject{{QStringLiteral("user"), 1000 + i}, {QStringLiteral("created"), 5}});
                            return Response::Json(QJsonObject{{QStringLiteral("cnt"), total}, {QStringLiteral("users"), users}});
                        });
        reply_info reply = Reply(851);
        reply.likecount = total;
        list_->SetReplies({reply});
        QSignalSpy likes(list_.get(), &DetailReplyList::sig_ShowLikeUsers);
        QTest::mouseClick(list_->ReplyWidget(851)->LikeCountButton(), Qt::LeftButton);
        if (shown < 0) {
            QVERIFY(NothingReached(service_, Role::Edge));
            QCOMPARE(likes.count(), 0);
            return;
        }
        // The likers signal comes after every page has loaded, so one signal carries the whole
        // list.
        QTRY_COMPARE(likes.count(), 1);
        QStringList sent;
        for (const auto& request : service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/reply/likes/.*")))
            sent << QString::fromLatin1(request.target);
        QCOMPARE(sent, targets);
        QCOMPARE(likes.first().at(0).value<QList<people_info>>().size(), shown);
        // The row must not stay busy once the list has been shown.
        QVERIFY(!list_->ReplyWidget(851)->IsBusy());
    }

    void seeMoreShowsTheWholeText()
    {
        reply_info cut = Reply(851, 0, 103, QStringLiteral("Will do"));
        cut.cut = true;
        // A cut reply shows its short text followed by "..." and a see-more button. len is the
        // length of the whole text, the 14 characters of "Will do today.".
        cut.len = 14;
        list_->SetReplies({cut});
        DetailReplyItemWidget* row = list_->ReplyWidget(851);
        QCOMPARE(row->GetContentsBrowser()->toPlainText(), QStringLiteral("Will do..."));
        QVERIFY(row->SeeMoreButton()->isVisible());
        QSignalSpy changed(list_.get(), &DetailReplyList::sig_ReplyChangedSelf);
        QTest::mouseClick(row->SeeMoreButton(), Qt::LeftButton);
        // Two quick clicks still produce one request and one change signal.
        QTest::mouseClick(row->SeeMoreButton(), Qt::LeftButton);
        QTRY_COMPARE(changed.count(), 1);
        const auto sent = service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/reply/851"));
        QCOMPARE(sent.size(), 1);
        // The whole text is asked for with the all=1 query. The local service answers with the
        // full text, and the see-more button goes away.
        QCOMPARE(sent.first().target, QByteArray("/v3/feed/reply/851?all=1"));
        QCOMPARE(row->GetContentsBrowser()->toPlainText(), QStringLiteral("Will do today."));
        QVERIFY(!row->SeeMoreButton()->isVisible());
        QCOMPARE(changed.first().at(0).value<reply_info>().content, QStringLiteral("Will do today."));
        QCOMPARE(changed.first().at(1).toBool(), false);
    }

    // ---- text and attachments ----

    // Emoji in a reply's text become the program's 18 x 18 pictures, as in the post body; a mention
    // after them is still marked where it stands.
    void emojiBecomePictures()
    {
        QTemporaryDir emoji;
        QVERIFY(emoji.isValid());
        // A one-entry emoji set is written to the temporary folder and loaded into the shared
        // PixPool, so the row can draw that emoji as a picture.
        QVERIFY(WriteEmojiSet(emoji.path(), "1f600\n[1]\n1f600\n", {QStringLiteral("1f600")}));
        PixPool::GetInstance()->LoadEmojiFolder(emoji.path());
        list_->SetReplies({Reply(851, 0, 103, QStringLiteral("ok \U0001F600 @{%1,Ann} done").arg(kAnn))});
        DetailReplyItemWidget* row = list_->ReplyWidget(851);
        QTextDocument* document = row->GetContentsBrowser()->document();
        // The picture stands for its character (one position) and reads as it.
        QCOMPARE(DocumentText(*document, true), QStringLiteral("ok \U0001F600 Ann done"));
        // characterCount includes the document's closing paragraph separator, hence the +1.
        // Comparing with "ok x Ann done" checks that the emoji takes one position, even though it
        // is two UTF-16 units in the QString.
        QCOMPARE(document->characterCount(), QStringLiteral("ok x Ann done").size() + 1);
        QTextCursor cursor(document);
        // charFormat reads the character before the cursor, so position 4 looks at index 3, where
        // the picture stands.
        cursor.setPosition(4);
        QVERIFY(cursor.charFormat().isImageFormat());
        const QImage picture = document->resource(QTextDocument::ImageResource,
                                                  QUrl(cursor.charFormat().toImageFormat().name()))
                                   .value<QImage>();
        QCOMPARE(picture.size(), QSize(18, 18));
        // "Ann" stands at 5 to 8 and is marked.
        cursor.setPosition(7);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    }

    // A reply's attachment is downloaded in the post's team: the download button asks the service
    // for the file under that team, with no failure box.
    void attachmentDownloadsInThePostsTeam()
    {
        // The recorder catches any message box, so a failed download would show up in its texts
        // instead of blocking the test.
        MsgBoxRecorder boxes;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        host_.downloadFolder = folder.path();
        reply_info reply = Reply(851, 0, 103, QStringLiteral("the plan"));
        file_info file;
        file.id = QStringLiteral("rf1");
        file.owner = 103;
        file.name = QStringLiteral("plan.txt");
        file.size = 4;
        file.type = 1;
        reply.files = {file};
        list_->SetReplies({reply});
        DetailReplyItemWidget* row = list_->ReplyWidget(851);
        FeedFileList* files = row->FileList();
        // The attachment list takes its team from the post, and that team is the one used in the
        // download path.
        QCOMPARE(files->GetTeam(), kTeam);
        QTRY_VERIFY(files->isVisible());
        const QModelIndex index = files->model()->index(0, 0);
        // The delegate's button rect is in viewport coordinates, so the click goes to the file
        // list's viewport.
        const QRect button = static_cast<FeedFileListItemDelegate*>(files->itemDelegate())->DownloadButtonRect(index);
        QVERIFY(button.isValid());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
        QVERIFY(service_.WaitForRequests(LocalService::Role::File, 1, 5000));
        const auto sent = service_.RequestsMatching(LocalService::Role::File, "GET", QStringLiteral("/v[0-9]+/file/.*"));
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().target.startsWith(QByteArray("/v3/file/") + QByteArray::number(kTeam) + "/rf1"),
                 sent.first().target.constData());
        QVERIFY(!boxes.Texts().join(QLatin1Char(' ')).contains(QStringLiteral("File download is fail")));
        // The download dialogs the click opened under the top-level widget are deleted so they do
        // not outlive the test.
        qDeleteAll(CommonUtil::GetTopLevelWidget(files)->findChildren<FileDownloadDlg*>());
    }

    // ---- search and flash ----

    void keywordMarksSurviveRefresh()
    {
        QVector<reply_info> replies = TopLevel(1, 25);
        // Ids 4 and 21 carry the match flag. HighlightKeyword opens hidden rows down to the first
        // match, so row 3 becomes the first shown row.
        replies[3].content = QStringLiteral("find the needle here");
        replies[3].contain = true;
        replies[20].content = QStringLiteral("another needle");
        replies[20].contain = true;
        list_->SetReplies(replies);
        list_->HighlightKeyword(QStringLiteral("needle"));
        QCOMPARE(list_->FirstVisibleRow(), 3);
        DetailReplyItemWidget* row = list_->ReplyWidget(4);
        QVERIFY(row);
        auto backgroundAt = [](DetailReplyItemWidget* widget, int position) {
            QTextCursor cursor(widget->GetContentsBrowser()->document());
            // charFormat reads the character before the cursor, so position + 1 gives the format
            // at index position. Index 9 is the first letter of "needle".
            cursor.setPosition(position + 1);
            return cursor.charFormat().background().color();
        };
        QCOMPARE(backgroundAt(row, 9), QColor(255, 222, 127));
        row->Refresh();
        QCOMPARE(backgroundAt(row, 9), QColor(255, 222, 127));
        // A row without the flag stays unmarked.
        QCOMPARE(backgroundAt(list_->ReplyWidget(5), 1), QColor(Qt::black));
    }

    void findGoesRowByRowAndStartsAgain()
    {
        list_->SetReplies({Reply(1, 0, kAnn, QStringLiteral("abc one abc")), Reply(2, 0, kAnn, QStringLiteral("no")),
                           Reply(3, 0, kAnn, QStringLiteral("abc"))});
        // FindNext takes the start row and gives back the row it searched: row 0 holds two
        // matches, so two searches stay on it. Row 1 has none and is skipped, so the third search
        // reaches row 2. After the last match the answer is empty and the row is -1, and a start
        // row past the end gives the same.
        int row = 0;
        QVERIFY(!list_->FindNext(QStringLiteral("abc"), row).isEmpty());
        QCOMPARE(row, 0);
        list_->ClearCurrentMatch();
        QVERIFY(!list_->FindNext(QStringLiteral("abc"), row).isEmpty());
        QCOMPARE(row, 0);
        list_->ClearCurrentMatch();
        QVERIFY(!list_->FindNext(QStringLiteral("abc"), row).isEmpty());
        QCOMPARE(row, 2);
        list_->ClearCurrentMatch();
        QVERIFY(list_->FindNext(QStringLiteral("abc"), row).isEmpty());
        QCOMPARE(row, -1);
        row = 7;
        QVERIFY(list_->FindNext(QStringLiteral("abc"), row).isEmpty());
        QCOMPARE(row, -1);
        // Past its last match a row answers empty once, then starts again.
        DetailReplyItemWidget* single = list_->ReplyWidget(3);
        single->ClearSearchHighlight();
        QVERIFY(!single->FindText(QStringLiteral("abc")).isEmpty());
        QVERIFY(single->FindText(QStringLiteral("abc")).isEmpty());
        QVERIFY(!single->FindText(QStringLiteral("abc")).isEmpty());
    }

    void flashPeaksAt72AndEndsAfter49Ticks()
    {
        list_->SetReplies({Reply(1)});
        DetailReplyItemWidget* row = list_->ReplyWidget(1);
        row->StartHighlight();
        QVERIFY(row->IsFlashing());
        int peak = 0;
        int ticks = 0;
        // Only advances that return true are counted inside the loop. The final advance, which
        // returns false, is added afterwards, so 49 is every call made. The bound of 100 stops the
        // loop if the flash never ends.
        while (row->AdvanceFlash()) {
            peak = qMax(peak, row->FlashAlpha());
            ++ticks;
            QVERIFY(ticks < 100);
        }
        ++ticks;
        QCOMPARE(peak, 72);
        QCOMPARE(ticks, 49);
        QVERIFY(!row->IsFlashing());
    }

    void linksOpenOnlyThroughThePolicy()
    {
        auto* shell = new FeedPageFixture::RecordingShell;
        // A recording shell takes the place of the desktop so that openings can be checked. The
        // file URL is not passed on and the https link is, and the hook is removed afterwards.
        DesktopShell::InstallForTest(shell);
        list_->OnContentsAnchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
        list_->OnContentsAnchorClicked(QUrl(QStringLiteral("https://example.com/a")));
        QCOMPARE(shell->opened, QStringList{QStringLiteral("https://example.com/a")});
        DesktopShell::InstallForTest(nullptr);
    }

private:
    // Kept alive for the whole case, because SetUp is given this translator.
    QTranslator english_;
    LocalService service_;
    ReplyHost host_;
    std::unique_ptr<DetailReplyList> list_;
};

// QTEST_MAIN creates the application and runs the slots in order. The .moc include is needed
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestReplyList)
#include "tst_replylist.moc"
