// The message list as the user works it: clicks and double-clicks, drag selection and copying,
// scrolling and the owner's paging signals, keys, hover cursors, the click dispatch of every part
// of a row, the pictures of the rows on screen fetched from the local service once the list
// rests, and the layout after a width change.

#include "MsgViewFixture.h"

#include "api/StorageRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/TextPatterns.h"
#include "image/ChatImageViewer.h"
#include "image/PixPool.h"
#include "tests/support/BodyFixtures.h"
#include "tests/support/PastTimer.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"
#include "widgets/MsgBox.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtWidgets/QScrollBar>
#include <QtTest/QtTest>

#include <memory>

using namespace MsgViewFixture;

namespace {

// Update interval given to every list in initTestCase. WaitPastTimer(kTimerMs) waits past one
// interval, so any pass the list had pending has run by then.
const int kTimerMs = 40;

// Repeats the sentence until it reaches at least 600 characters, so each row wraps over several
// lines and its height depends on the list's width.
QString Long(int seed)
{
    QString text;
    while (text.size() < 600)
        text += QStringLiteral("Row %1 says a few words that wrap over several lines of the bubble. ").arg(seed);
    return text;
}

// A picture row by Alice whose thumbnail is 800x600 at /thumb/F<id>.png on the given host. The
// tests expect the list to ask for it as /r500x500/thumb/F<id>.png at scale 1 and to cache it
// under "F<id>".
msg_info Picture(quint64 id, const QString& host)
{
    msg_info msg = FileMessage(id, kAlice, QStringLiteral("photo%1.jpg").arg(id), 4000, 2);
    msg.file.thumbnail.host = host;
    msg.file.thumbnail.path = QStringLiteral("/thumb/F%1.png").arg(id);
    msg.file.thumbnail.width = 800;
    msg.file.thumbnail.height = 600;
    return msg;
}

// Encodes a solid image as PNG bytes, for answers the local service is scripted to send.
QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sorted, so that comparisons ignore the order in which the list sent its requests.
QStringList Targets(const QVector<LocalService::RecordedRequest>& requests)
{
    QStringList targets;
    for (const auto& request : requests)
        targets << QString::fromLatin1(request.target);
    targets.sort();
    return targets;
}

// Reads the Clipboard mode, which is what every Ctrl+C below is checked against.
QString Clipboard()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

}  // namespace

// What the list opened a viewer with: "OpenImage:<team>,<room name>,<file id>".
QString OpenedImage(const ChatImageViewer* viewer)
{
    // The viewer's members are read directly. value() gives a default entry with an empty id when
    // index_ is out of range, rather than failing.
    return QStringLiteral("OpenImage:%1,%2,%3")
        .arg(viewer->Team())
        .arg(viewer->roomName_(), viewer->images_().value(viewer->index_()).id);
}

class TestMsgListView : public QObject
{
    Q_OBJECT

private slots:
    // Registering extra_button_info lets QSignalSpy record the argument of sig_BotButtonClicked.
    // The pool instance made here is released in cleanupTestCase.
    void initTestCase()
    {
        QVERIFY(SetUp(english_, session_));
        QVERIFY(StartService(service_));
        qRegisterMetaType<extra_button_info>();
        MsgListView::SetUpdateIntervalForTest(kTimerMs);
        PixPool::GetInstance();
    }

    // Every test starts from a reset service with a signed-in session and an empty picture pool
    // and thumbnail folder, so no picture comes from an earlier test's cache. Each test also gets
    // cleared session records, a new recording shell and viewer host, and a fresh list.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        PixPool::ClearAll();
        QDir(CommonUtil::GetThumbFolder()).removeRecursively();
        session_.calls.clear();
        session_.parents.clear();
        StoreOrganisation();
        shell_ = new RecordingShell;
        DesktopShell::InstallForTest(shell_);
        viewerHost_ = std::make_unique<RecordingViewerHost>();
        view_ = std::make_unique<MsgListView>();
        SetUpList(*view_);
        // Mouse events, key events and the layout need a shown viewport.
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }

    // Puts every test hook back, so a test that changed the layout budget, the scale, the message
    // box hook or the edition leaves nothing behind.
    void cleanup()
    {
        view_.reset();
        viewerHost_.reset();
        DesktopShell::InstallForTest(nullptr);
        shell_ = nullptr;
        MsgBox::SetHookForTest({});
        MsgListView::SetLayoutBudgetForTest(-1);
        DpiUtil::SetScaleFactorForTest(1.0f);
        // A default edition undoes the personalCloud_ set by clickTable.
        EditionConfig::InstallForTest(new EditionConfig);
    }

    void cleanupTestCase()
    {
        PixPool::ReleaseInstance();
        OrgSession::GetInstance()->SetProvider(nullptr);
    }

    // ---- Clicks ----

    void clickIsMeasuredFromThePress_data()
    {
        // The offset is between press and release, and a click needs the two distances added
        // together to stay under 10. (9,0) gives 9 and (4,5) gives 9, both clicks. (10,0) and
        // (-5,5) give 10 and are not clicks, although (-5,5) is only about 7 pixels away in a
        // straight line.
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<bool>("click");
        QTest::newRow("9 apart") << QPoint(9, 0) << true;
        QTest::newRow("10 apart") << QPoint(10, 0) << false;
        QTest::newRow("4 + 5 apart") << QPoint(4, 5) << true;
        QTest::newRow("5 + 5 apart") << QPoint(-5, 5) << false;
    }

    // The press is on the link's last character, and the release moves by the case's offset.
    void clickIsMeasuredFromThePress()
    {
        QFETCH(QPoint, moved);
        QFETCH(bool, click);
        Add(Message(1, 1, kAlice, QStringLiteral("see https://x.io/a")));
        LayOut(*view_);
        // The link's last character: 9 pixels to the right is past the text.
        const QPoint press = TextPoint(*view_, 0, TextPosition(*view_, 0, QStringLiteral("/a")) + 1);
        // The press is on the link and 9 pixels to its right is not, so whether a URL opens
        // depends on the distance from the press, not on where the button is released.
        QCOMPARE(view_->GetHrefAt(press), QStringLiteral("https://x.io/a"));
        QVERIFY(view_->GetHrefAt(press + QPoint(9, 0)).isEmpty());
        Press(Viewport(), press);
        Release(Viewport(), press + moved);
        // The shell records every opened URL; without a click it must stay empty.
        QCOMPARE(shell_->urls, click ? QStringList{QStringLiteral("https://x.io/a")} : QStringList());
    }

    void doubleClickSelectsTheWord()
    {
        Add(Message(1, 1, kAlice, QStringLiteral("alpha bravo charlie")));
        LayOut(*view_);
        // Character 8 sits in "bravo", which spans positions 6 to 11.
        DoubleClick(Viewport(), TextPoint(*view_, 0, 8));
        // The release that ends the double-click is no click: the word stays selected.
        QCOMPARE(view_->textSelIndex_, QPersistentModelIndex(Index(0)));
        QCOMPARE(view_->textSelStart_, 6);
        QCOMPARE(view_->textSelEnd_, 11);
        QVERIFY(shell_->urls.isEmpty());
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        // Ctrl+C copies only the selected word.
        QCOMPARE(Clipboard(), QStringLiteral("bravo"));
    }

    void doubleClickSelectsNothing_data()
    {
        // Row kinds with nothing to select by double-click: deleted (5), file (2), invitation (3),
        // date pill (-9) and failed text (-7).
        QTest::addColumn<int>("kind");
        QTest::newRow("deleted message") << 5;
        QTest::newRow("file") << 2;
        QTest::newRow("invitation") << 3;
        QTest::newRow("date") << -9;
        QTest::newRow("failed text") << -7;
    }

    void doubleClickSelectsNothing()
    {
        QFETCH(int, kind);
        // Positive kinds get id 1 and the others id 0; the failed text row is the user's own.
        msg_info msg = kind == 2 ? FileMessage(1, kAlice, QStringLiteral("report.txt"), 2000)
                                 : Message(kind, kind > 0 ? 1 : 0, kind == -7 ? kMe : kAlice,
                                           QStringLiteral("words in a row"));
        if (kind == 3)
            msg.users = {kBob};
        if (kind == -9)
            msg.content = QStringLiteral("2023-11-14");
        Add(msg);
        LayOut(*view_);
        const QRect bubble = view_->GetDelegate()->GetBubbleRect(Index(0));
        // A row without a bubble, such as the date pill, is hit at the centre of its whole rect.
        const QPoint at = bubble.isValid() ? view_->GetDelegate()->GetTextRect(Index(0), QRect()).center()
                                           : view_->visualRect(Index(0)).center();
        DoubleClick(Viewport(), at);
        QVERIFY(!view_->textSelIndex_.isValid());
        // After the double-click there is no index, and the start is back at -1.
        QCOMPARE(view_->textSelStart_, -1);
    }

    // ---- Drag selection and copying ----

    void dragSelectsInsideOneBubble()
    {
        // Selection() reads row, start and end; -1 in all three means no text selection.
        Add(Message(1, 1, kAlice, QStringLiteral("first row")));
        Add(Message(1, 2, kMe, QStringLiteral("one two three four five")));
        Add(Message(1, 3, kAlice, QStringLiteral("third row")));
        LayOut(*view_);
        const QPoint press = TextPoint(*view_, 1, 4);
        Press(Viewport(), press);
        Move(Viewport(), TextPoint(*view_, 1, 13), Qt::LeftButton);
        // Dragging from 4 to 13 in row 1 selects "two three", and the view's row selection stays
        // empty.
        QCOMPARE(Selection(), (QVector<int>{1, 4, 13}));
        QVERIFY(view_->selectionModel()->selectedIndexes().isEmpty());

        // Out of the bubble (same row), into another row, back: cleared, cleared, selected.
        const QRect bubble = view_->GetDelegate()->GetBubbleRect(Index(1));
        // Leaving the bubble clears the selection, but the press point is kept, so coming back to
        // 13 restores it.
        Move(Viewport(), QPoint(bubble.left() - 20, bubble.center().y()), Qt::LeftButton);
        QCOMPARE(Selection(), (QVector<int>{-1, -1, -1}));
        Move(Viewport(), TextPoint(*view_, 1, 13), Qt::LeftButton);
        QCOMPARE(Selection(), (QVector<int>{1, 4, 13}));
        Move(Viewport(), TextPoint(*view_, 2, 3), Qt::LeftButton);
        QCOMPARE(Selection(), (QVector<int>{-1, -1, -1}));
        // Backwards: the selection runs in reading order.
        Move(Viewport(), TextPoint(*view_, 1, 0), Qt::LeftButton);
        // Dragged back to 0, before the press at 4, the ends swap so that start is the lower
        // position.
        QCOMPARE(Selection(), (QVector<int>{1, 0, 4}));
        Release(Viewport(), TextPoint(*view_, 1, 0));
        QCOMPARE(Selection(), (QVector<int>{1, 0, 4}));
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        // Positions 0 to 4 copy "one " with its trailing space.
        QCOMPARE(Clipboard(), QStringLiteral("one "));

        // Older rows above: the selection stays on its message.
        Move(Viewport(), QPoint(1, 1));
        // A fresh drag over "two three", finished before the older rows arrive.
        Press(Viewport(), press);
        Move(Viewport(), TextPoint(*view_, 1, 13), Qt::LeftButton);
        Release(Viewport(), TextPoint(*view_, 1, 13));
        // Twenty rows inserted above shift the message from row 1 to row 21, and the selection
        // follows it.
        for (int i = 0; i < 20; ++i)
            view_->GetModel()->InsertMessage(0, Message(1, 100 - i, kBob, QStringLiteral("older %1").arg(i)));
        QCOMPARE(view_->textSelIndex_.row(), 21);
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), QStringLiteral("two three"));
        // Its row leaves: no selection.
        view_->GetModel()->RemoveRow(21);
        // Removing the selected row leaves no selection at all.
        QCOMPARE(Selection(), (QVector<int>{-1, -1, -1}));
    }

    // Text in row 1 and the whole rows 0 and 2 are selected together, and the text alone decides
    // what Ctrl+C copies.
    void copyTakesTheTextSelectionFirst()
    {
        Add(Message(1, 1, kAlice, QStringLiteral("first row")));
        Add(Message(1, 2, kMe, QStringLiteral("one two three")));
        Add(Message(1, 3, kAlice, QStringLiteral("third row")));
        LayOut(*view_);
        Press(Viewport(), TextPoint(*view_, 1, 4));
        Move(Viewport(), TextPoint(*view_, 1, 7), Qt::LeftButton);
        Release(Viewport(), TextPoint(*view_, 1, 7));
        view_->selectionModel()->select(Index(0), QItemSelectionModel::Select);
        view_->selectionModel()->select(Index(2), QItemSelectionModel::Select);
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), QStringLiteral("two"));
    }

    void copyRowsWithoutTextSelection()
    {
        Add(Message(1, 1, kAlice, QStringLiteral("first row")));
        Add(Message(1, 2, kMe, QStringLiteral("second row")));
        Add(FileMessage(3, kAlice, QStringLiteral("report.txt"), 2048));
        LayOut(*view_);
        view_->selectionModel()->select(Index(2), QItemSelectionModel::Select);
        view_->selectionModel()->select(Index(0), QItemSelectionModel::Select);
        // The expected text takes each selected row's display text plus a newline, in the
        // selection model's own order, which the copy must match exactly.
        QString expected;
        for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
            expected += index.data().toString() + QLatin1Char('\n');
        QVERIFY(expected.contains(MsgListModel::FileMessageLine(*view_->GetModel()->GetMessage(Index(2)))));
        QVERIFY(expected.contains(MsgListModel::TextMessageLine(*view_->GetModel()->GetMessage(Index(0)))));
        // Two rows give two newlines: one per row, the last included.
        QCOMPARE(expected.count(QLatin1Char('\n')), 2);
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Clipboard(), expected);

        // Nothing selected: the clipboard keeps what it held.
        view_->selectionModel()->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"), QClipboard::Clipboard);
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        // Ctrl+C with nothing selected leaves the clipboard as it was.
        QCOMPARE(Clipboard(), QStringLiteral("kept"));

        // Ctrl+A selects every row and no text.
        QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A selects all three rows and drops any text selection.
        QCOMPARE(view_->selectionModel()->selectedIndexes().size(), 3);
        QVERIFY(!view_->textSelIndex_.isValid());
    }

    void copyGivesEmojiBackAsCharacters()
    {
        QTemporaryDir emoji;
        // An emoji set with one picture, loaded into the pool so the row draws U+1F600 as a single
        // character of the document.
        QVERIFY(WriteEmojiSet(emoji.path(), "[1]\n1f600\n", {QStringLiteral("1f600")}));
        PixPool::GetInstance()->LoadEmojiFolder(emoji.path());
        Add(Message(1, 1, kAlice, QStringLiteral("ab\U0001F600cd\nnext line")));
        LayOut(*view_);
        // In the document the emoji is one picture: a0 b1 [picture]2 c3 d4 (line end)5 n6.
        Press(Viewport(), TextPoint(*view_, 0, 1));
        Move(Viewport(), TextPoint(*view_, 0, 7), Qt::LeftButton);
        Release(Viewport(), TextPoint(*view_, 0, 7));
        // Positions 1 to 7 cover "b", the picture, "cd", the line end and "n".
        QCOMPARE(Selection(), (QVector<int>{0, 1, 7}));
        QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
        // The copy puts the emoji back as its two UTF-16 units, and the line end as '\n'.
        QCOMPARE(Clipboard(), QStringLiteral("b\U0001F600cd\nn"));
        // The pool is pointed away from the temporary folder before that folder is removed at the
        // end of the test.
        PixPool::GetInstance()->LoadEmojiFolder(QString());
    }

    // ---- Scrolling, keys and the owner's paging ----

    void emptyListAsksForOlderMessages()
    {
        // The signal comes when the list rests near the top. An empty list rests at the top, so it
        // asks once for older messages.
        QSignalSpy top(view_.get(), &MsgListView::sig_VerticalScrollTop);
        view_->StartUpdateTimer();
        view_->StartUpdateTimer();  // pending: not started again
        QTRY_COMPARE(top.count(), 1);
        // One interval later there is still only one signal, so the second start queued no further
        // pass.
        QVERIFY(WaitPastTimer(kTimerMs));
        QCOMPARE(top.count(), 1);
    }

    void nearTheTopOnly()
    {
        // The boundary is 100 pixels from the top: a rest at 101 asks nothing, and a rest at 100
        // asks.
        QSignalSpy top(view_.get(), &MsgListView::sig_VerticalScrollTop);
        AddRows(40);
        // Laid out without running the event loop: a rest that the list's own showing started is
        // still waiting, however slow the machine, and comes at 101, never at the top.
        view_->doItemsLayout();
        QScrollBar* bar = view_->verticalScrollBar();
        // The content must be taller than 101 pixels so that both positions can be reached.
        QVERIFY(bar->maximum() > 101);
        bar->setValue(101);
        QVERIFY(WaitPastTimer(kTimerMs));
        QCOMPARE(top.count(), 0);
        bar->setValue(100);
        QTRY_COMPARE(top.count(), 1);
    }

    void scrollEndNeedsAScrollBar()
    {
        // Two short rows fit in the viewport, so the scroll bar has no range.
        QSignalSpy end(view_.get(), &MsgListView::sig_ScrollEnd);
        AddRows(2);
        LayOut(*view_);
        QCOMPARE(view_->verticalScrollBar()->maximum(), 0);
        view_->OnEnd();
        view_->OnPageDown();
        view_->ScrollToBottom();
        // One notch downward; -120 is the standard angle delta of one wheel step.
        QWheelEvent wheel(QPointF(50, 50), QPointF(view_->viewport()->mapToGlobal(QPoint(50, 50))), QPoint(0, -120),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Viewport(), &wheel);
        // Without a range, none of the four ways to the bottom sends sig_ScrollEnd.
        QCOMPARE(end.count(), 0);
    }

    void everyStepToTheBottomEndsTheScroll()
    {
        // In the chat window each arrival at the bottom sends sig_ScrollEnd.
        PutInChatWindow(*view_);
        QSignalSpy end(view_.get(), &MsgListView::sig_ScrollEnd);
        AddRows(40);
        LayOut(*view_);
        QScrollBar* bar = view_->verticalScrollBar();
        QVERIFY(bar->maximum() > 300);
        bar->setValue(bar->maximum());
        // Arriving at the maximum signals once, and moving 30 pixels up does not signal.
        QCOMPARE(end.count(), 1);
        bar->setValue(bar->maximum() - 30);
        QCOMPARE(end.count(), 1);
        view_->OnEnd();
        // OnEnd brings the list back from 30 pixels above the bottom, and that arrival signals.
        QCOMPARE(end.count(), 2);
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
        // Stepping one pixel off and back again is another arrival.
        QCOMPARE(end.count(), 3);
    }

    void keysScrollByAHundredPixels()
    {
        AddRows(40);
        LayOut(*view_);
        view_->activateWindow();
        // Key clicks go to the active window, so the list must be active first.
        QVERIFY(QTest::qWaitForWindowActive(view_.get()));
        QScrollBar* bar = view_->verticalScrollBar();
        bar->setValue(300);
        // From 300, every arrow or page key moves 100: Up to 200, PageUp to 100, Down to 200,
        // PageDown to 300. Home and End go to the two ends.
        const QList<QPair<Qt::Key, int>> steps{{Qt::Key_Up, 200},     {Qt::Key_PageUp, 100}, {Qt::Key_Down, 200},
                                               {Qt::Key_PageDown, 300}, {Qt::Key_Home, 0},     {Qt::Key_End, bar->maximum()}};
        for (const auto& step : steps) {
            QTest::keyClick(view_.get(), step.first);
            QCOMPARE(bar->value(), step.second);
        }
        // A hidden scroll bar: the keys do nothing.
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The bar keeps its range while hidden, so only the policy can be what stops the keys.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(300);
        QTest::keyClick(view_.get(), Qt::Key_PageUp);
        QTest::keyClick(view_.get(), Qt::Key_Home);
        // Neither key moved the value from 300.
        QCOMPARE(bar->value(), 300);
    }

    void anchorsForPaging()
    {
        // An empty list gives id 0 and no shown message.
        QCOMPARE(view_->FirstMessageId(true), quint64(0));
        QCOMPARE(view_->LastShownMessage(), nullptr);
        msg_info pill = Message(-9, 0, 0, QStringLiteral("2023-11-14"));
        Add(pill);
        Add(Message(3, 4, kAlice));
        Add(Message(1, 5, kAlice, QStringLiteral("hello")));
        Add(Message(2, 6, kMe));
        Add(Message(-7, 0, kMe, QStringLiteral("failed")));
        // With the flag true, the invitation (id 4) is the first anchor. With false it is skipped,
        // and the text message (id 5) is the anchor.
        QCOMPARE(view_->FirstMessageId(true), quint64(4));
        QCOMPARE(view_->FirstMessageId(false), quint64(5));
        QCOMPARE(view_->LastMessageId(false), quint64(6));
        // The failed row at the bottom is skipped, so the last shown message is the file row, id
        // 6.
        QCOMPARE(view_->LastShownMessage()->msg, quint64(6));
        // Only the last 20 rows are looked at.
        for (int i = 0; i < 20; ++i)
            Add(Message(-7, 0, kMe, QStringLiteral("failed")));
        // Twenty more failed rows make 21 at the bottom, so none of the last 20 rows is a message.
        QCOMPARE(view_->LastShownMessage(), nullptr);
        view_->ClearMessages();
        // ClearMessages empties the model.
        QCOMPARE(view_->GetModel()->rowCount(), 0);
    }

    // ---- Pictures ----

    void picturesOfTheRowsOnScreenOnceTheListRests()
    {
        // Gives Alice a profile picture on the local service, so her rows also ask for
        // /r80x80/profile/alice.png.
        SetAlicePicture();
        for (quint64 id = 1; id <= 30; ++id)
            Add(Picture(id, ThumbHost()));
        // Laid out without running the event loop, so that the list first rests where the test
        // puts it, however long the adding took.
        view_->doItemsLayout();
        QScrollBar* bar = view_->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        // Nothing while the list moves.
        QCOMPARE(service_.RequestCount(Role::File), 0);
        // These are the rows at the top and bottom edges of the viewport, and each row's Picture
        // id is row + 1.
        const int first = view_->indexAt(QPoint(1, 1)).row();
        const int last = view_->indexAt(QPoint(1, view_->viewport()->rect().bottom() - 1)).row();
        QVERIFY(first > 0 && last > first && last < 29);
        // Alice's picture is expected once, though every row is hers.
        QStringList expected{QStringLiteral("/r80x80/profile/alice.png")};
        for (int row = first; row <= last; ++row)
            expected << QStringLiteral("/r500x500/thumb/F%1.png").arg(row + 1);
        expected.sort();
        // Compared below, so that a failure shows what was asked.
        (void)service_.WaitForRequests(Role::File, expected.size(), 10000 * TimeFactor());
        // WaitForRequestsBack waits until the list has its answers.
        QVERIFY(WaitPastTimer(kTimerMs) && WaitForRequestsBack());
        const auto requests = service_.Requests(Role::File);
        QCOMPARE(Targets(requests), expected);
        for (const auto& request : requests) {
            // Thumbnails go to the file host without an authorization header.
            if (request.target.startsWith("/r500x500/thumb/"))
                QVERIFY(!request.HasHeader("authorization"));
        }
        // Every row's picture arrives (in any order).
        for (int row = first; row <= last; ++row)
            QTRY_VERIFY_WITH_TIMEOUT(view_->HasPixmap(QStringLiteral("F%1").arg(row + 1)), 5000 * TimeFactor());
        QCOMPARE(view_->GetPixmap(view_->GetModel()->GetMessage(Index(first))->file).size(), QSize(500, 500));
        // And the sender's picture: its cache file, written on the way in, would otherwise come after
        // the clearing below, and the other list would find it there.
        const QString sender = PixPool::GetProfileThumbUrl(kTeam, kAlice, 80);
        QVERIFY(!sender.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(PixPool::HasThumb(sender), 5000 * TimeFactor());

        // A sender's picture is asked for once per list, even when the pool forgot it.
        PixPool::ClearAll();
        QDir(CommonUtil::GetThumbFolder()).removeRecursively();
        service_.ClearRequests();
        // The rest at the top asks only for the thumbnails there. Alice's picture is not asked
        // again, though the pool and the disk cache forgot it.
        bar->setValue(0);
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        QVERIFY(WaitPastTimer(kTimerMs) && WaitForRequestsBack());
        for (const QString& target : Targets(service_.Requests(Role::File))) {
            QVERIFY2(target.startsWith(QLatin1String("/r500x500/thumb/")), qPrintable(target));
            // Back in the pool before the other list looks (a loaded machine answers late).
            const QString key = target.mid(int(qstrlen("/r500x500/thumb/"))).section(QLatin1Char('.'), 0, 0);
            QTRY_VERIFY2(view_->HasPixmap(key), qPrintable(key));
        }
        // From here on only the other list asks (its first pass may run while it is laid out).
        service_.ClearRequests();
        // A second list asks for Alice's picture itself. It finds F1's thumbnail in the pool,
        // which the scroll to the top filled.
        MsgListView other;
        SetUpList(other);
        other.GetModel()->AppendMessage(Picture(1, ThumbHost()));
        LayOut(other);
        other.StartUpdateTimer();
        (void)service_.WaitForRequests(Role::File, 1, 10000 * TimeFactor());
        QVERIFY(WaitPastTimer(kTimerMs) && WaitForRequestsBack());
        // That list requested only the profile picture.
        QCOMPARE(Targets(service_.Requests(Role::File)), QStringList{QStringLiteral("/r80x80/profile/alice.png")});
    }

    void thumbnailAddressFollowsTheScale_data()
    {
        // The size in the address is 500 times the scale, so 1.5 gives 750.
        QTest::addColumn<float>("scale");
        QTest::addColumn<QString>("target");
        QTest::newRow("1x") << 1.0f << QStringLiteral("/r500x500/thumb/F1.png");
        QTest::newRow("1.5x") << 1.5f << QStringLiteral("/r750x750/thumb/F1.png");
    }

    void thumbnailAddressFollowsTheScale()
    {
        QFETCH(float, scale);
        QFETCH(QString, target);
        DpiUtil::SetScaleFactorForTest(scale);
        msg_info own = Picture(1, ThumbHost());
        own.user = kMe;  // no profile picture asked for
        Add(own);
        LayOut(*view_);
        view_->StartUpdateTimer();
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        // Exactly one request, at the scaled size.
        QCOMPARE(Targets(service_.Requests(Role::File)), QStringList{target});
    }

    void aThumbnailOnItsWayIsNotAskedAgain()
    {
        // The service holds this answer until ReleaseHeld.
        Answer held = Response::Text(Png(500, 375), 200, "image/png");
        held.mode = Response::Hold;
        service_.Script(Role::File, "GET", QStringLiteral("/r500x500/thumb/F1\\.png"), held);
        msg_info own = Picture(1, ThumbHost());
        own.user = kMe;
        Add(own);
        LayOut(*view_);
        view_->StartUpdateTimer();
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        // Further rests while the answer is held must not ask for F1 again.
        view_->StartUpdateTimer();
        QVERIFY(WaitPastTimer(kTimerMs) && WaitForRequestsBack([] { return 1; }));  // the held thumbnail
        view_->StartUpdateTimer();
        QVERIFY(WaitPastTimer(kTimerMs) && WaitForRequestsBack([] { return 1; }));
        // Three rest passes made one request.
        QCOMPARE(service_.RequestCount(Role::File), 1);
        QVERIFY(!view_->HasPixmap(QStringLiteral("F1")));
        // The late answer fills the list's cache and the pool's disk cache.
        service_.ReleaseHeld();
        QTRY_VERIFY(view_->HasPixmap(QStringLiteral("F1")));
        QCOMPARE(view_->GetPixmap(own.file).size(), QSize(500, 375));
        // The pool's disk cache has a non-empty file under the thumbnail's URL.
        const QString url = PixPool::GetThumbUrl(own.file.thumbnail.host, own.file.thumbnail.path, 0, 500);
        QVERIFY(PixPool::HasThumb(url));
        QVERIFY(QFileInfo(PixPool::GetCacheFilePath(url)).size() > 0);
    }

    // A picture row that comes to a list at rest, below the others or in place of the sender's own
    // upload row, is asked for although nothing scrolls.
    void pictureRowComingToARestingList_data()
    {
        QTest::addColumn<bool>("replacesUploadRow");
        QTest::newRow("below the others") << false;
        QTest::newRow("in place of the upload row") << true;
    }

    void pictureRowComingToARestingList()
    {
        QFETCH(bool, replacesUploadRow);
        Add(Message(1, 1, kMe, QStringLiteral("the plan follows")));
        const int upload = replacesUploadRow ? Add(Message(-5, 0, kMe, QStringLiteral("/no/such/site-photo.png"))) : -1;
        LayOut(*view_);
        // Lets the list's first passes finish, then counts only what the new row brings.
        QVERIFY(WaitPastTimer(kTimerMs) && WaitForRequestsBack());
        // There is no scroll range, so nothing scrolls and only the new row can start the pass.
        QCOMPARE(view_->verticalScrollBar()->maximum(), 0);
        service_.ClearRequests();
        msg_info own = Picture(2, ThumbHost());
        own.user = kMe;
        Add(own);
        // The upload row goes only after the picture row has arrived, as when the picture takes
        // its place.
        if (upload >= 0)
            view_->GetModel()->RemoveRow(upload);
        (void)service_.WaitForRequests(Role::File, 1, 5000 * TimeFactor());
        // Only the new picture is asked for, since own rows ask no profile picture.
        QCOMPARE(Targets(service_.Requests(Role::File)), QStringList{QStringLiteral("/r500x500/thumb/F2.png")});
        QTRY_VERIFY(view_->HasPixmap(QStringLiteral("F2")));
    }

    void thumbnailCacheKeepsThirty()
    {
        // The list's pixmap cache holds 30 entries.
        for (int i = 1; i <= 30; ++i)
            view_->CachePixmap(QStringLiteral("K%1").arg(i), QPixmap(4, 4));
        QVERIFY(view_->HasPixmap(QStringLiteral("K1")));
        // The 31st entry evicts the first one cached, K1, and K2 stays.
        view_->CachePixmap(QStringLiteral("K31"), QPixmap(4, 4));
        QVERIFY(!view_->HasPixmap(QStringLiteral("K1")));
        QVERIFY(view_->HasPixmap(QStringLiteral("K2")));
        QVERIFY(view_->HasPixmap(QStringLiteral("K31")));
    }

    void pictureStandIns()
    {
        // The missing-picture image, scaled to 80 pixels wide, stands in for a deleted file (owner
        // kAllOnesId), an expired file (id "AA") and a thumbnail of unknown width.
        const QImage none = QImage(QStringLiteral(":/Holvik/image/img_none.png")).scaledToWidth(80, Qt::FastTransformation);
        msg_info gone = Picture(1, ThumbHost());
        gone.file.owner = kAllOnesId;
        msg_info expired = Picture(2, ThumbHost());
        expired.file.id = QStringLiteral("AA");
        msg_info unknownSize = Picture(3, ThumbHost());
        unknownSize.file.thumbnail.width = 0;
        const msg_info loading = Picture(4, ThumbHost());
        for (const msg_info& msg : {gone, expired, unknownSize})
            QCOMPARE(view_->GetPixmap(msg.file).toImage().convertToFormat(none.format()), none);
        const QImage grey = view_->GetPixmap(loading.file).toImage();
        QCOMPARE(grey.size(), QSize(800, 600));
        QCOMPARE(grey.pixelColor(400, 300), QColor(Qt::lightGray));
        // Cached pictures win over the stand-in, deleted files never show one.
        view_->CachePixmap(QStringLiteral("F4"), QPixmap::fromImage(QImage::fromData(Png(20, 20), "PNG")));
        QCOMPARE(view_->GetPixmap(loading.file).size(), QSize(20, 20));
        view_->CachePixmap(QStringLiteral("F1"), QPixmap(20, 20));
        QCOMPARE(view_->GetPixmap(gone.file).toImage().convertToFormat(none.format()), none);

        // Painted: the grey stand-in fitted into its bubble; the missing-picture image as it is.
        Add(loading);
        Add(Picture(5, ThumbHost()));
        Add(gone);
        LayOut(*view_);
        const QRect bubble = view_->GetDelegate()->GetBubbleRect(Index(1));
        QCOMPARE(bubble.size(), QSize(300, 225));
        QCOMPARE(PaintRow(*view_, 1).pixelColor(bubble.center()), QColor(Qt::lightGray));
        const QRect empty = view_->GetDelegate()->GetBubbleRect(Index(2));
        // The missing-picture image is drawn at its own size, not fitted to a bubble.
        QCOMPARE(empty.size(), none.size());
        const QPoint middle(none.width() / 2, none.height() / 2);
        QCOMPARE(PaintRow(*view_, 2).pixelColor(empty.topLeft() + middle), none.pixelColor(middle));
    }

    // ---- Cursors and signals ----

    void textButtonCursor_data()
    {
        // Text buttons show a pointing hand only inside a chat window and the forbidden cursor
        // elsewhere; url buttons show the hand in both.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("inChat");
        QTest::addColumn<int>("cursor");
        QTest::newRow("text, read view") << QStringLiteral("text") << false << int(Qt::ForbiddenCursor);
        QTest::newRow("text, chat window") << QStringLiteral("text") << true << int(Qt::PointingHandCursor);
        QTest::newRow("url, read view") << QStringLiteral("url") << false << int(Qt::PointingHandCursor);
    }

    void textButtonCursor()
    {
        QFETCH(QString, type);
        QFETCH(bool, inChat);
        QFETCH(int, cursor);
        if (inChat)
            PutInChatWindow(*view_);
        msg_info msg = Message(1, 1, kBot, QStringLiteral("Pick one"));
        msg.extras.msg_buttons = {Button(type, QStringLiteral("Yes"), QStringLiteral("https://x.io"))};
        Add(msg);
        LayOut(*view_);
        const QRect bubble = view_->GetDelegate()->GetBubbleRect(Index(0));
        // The button strip lies inside the bubble, and its centre is the one button.
        Move(Viewport(), view_->GetDelegate()->GetButtonsRect(Index(0), bubble).center());
        QCOMPARE(int(view_->cursor().shape()), cursor);
        // Elsewhere in the bubble: text; outside it: the arrow; on the sender's name: a hand.
        Move(Viewport(), TextPoint(*view_, 0, 2));
        QCOMPARE(view_->cursor().shape(), Qt::IBeamCursor);
        Move(Viewport(), QPoint(bubble.right() + 20, bubble.center().y()));
        QCOMPARE(view_->cursor().shape(), Qt::ArrowCursor);
        Move(Viewport(), view_->GetDelegate()->GetNameRect(Index(0)).center());
        // The sender's name opens the profile, hence the hand.
        QCOMPARE(view_->cursor().shape(), Qt::PointingHandCursor);
    }

    void markAndCancelClicksSignal_data()
    {
        // Own failed or uploading rows: -7 and -8 have a status mark, and -4 and -5 have an upload
        // cancel area.
        QTest::addColumn<int>("kind");
        QTest::newRow("failed text") << -7;
        QTest::newRow("failed upload") << -8;
        QTest::newRow("file upload") << -4;
        QTest::newRow("image upload") << -5;
    }

    void markAndCancelClicksSignal()
    {
        QFETCH(int, kind);
        PutInChatWindow(*view_);
        QSignalSpy failed(view_.get(), &MsgListView::sig_SendFailMsgClicked);
        QSignalSpy cancel(view_.get(), &MsgListView::sig_FileUploadCancel);
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("upload.bin"));
        QFile file(path);
        // Upload rows point at a real 100-byte file.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(100, 'x')) == 100);
        file.close();
        Add(Message(1, 1, kAlice, QStringLiteral("before")));
        Add(Message(kind, 0, kMe, kind == -7 ? QStringLiteral("failed text") : path));
        LayOut(*view_);
        const bool upload = kind == -4 || kind == -5;
        // Uploads are hit on their cancel area, and failed rows on their status mark.
        const QRect target = upload ? view_->GetDelegate()->GetUploadCancelRect(Index(1))
                                    : view_->GetDelegate()->GetStatusMarkRect(Index(1));
        QVERIFY(target.isValid());
        // The bubble itself is no target.
        Click(Viewport(), view_->GetDelegate()->GetBubbleRect(Index(1)).center());
        QCOMPARE(failed.count() + cancel.count(), 0);
        Move(Viewport(), target.center());
        // The hand shows over the target before the click.
        QCOMPARE(view_->cursor().shape(), Qt::PointingHandCursor);
        Click(Viewport(), target.center());
        QSignalSpy& fired = upload ? cancel : failed;
        // One click gives one signal, of the kind the row calls for.
        QCOMPARE(failed.count() + cancel.count(), 1);
        QCOMPARE(fired.count(), 1);
        // The signal carries the model index of the clicked row.
        QCOMPARE(fired.first().first().value<QModelIndex>(), Index(1));
    }

    void photoAndNameOpenTheProfile()
    {
        Add(Message(1, 1, kAlice, QStringLiteral("hello")));
        Add(Message(1, 2, kMe, QStringLiteral("mine")));
        LayOut(*view_);
        Click(Viewport(), view_->GetDelegate()->GetPhotoRect(Index(0)).center());
        Click(Viewport(), view_->GetDelegate()->GetNameRect(Index(0)).center());
        // The photo and the name both lead to the same profile call, with the list as parent.
        QCOMPARE(session_.calls, (QStringList{QStringLiteral("ShowUserProfile:1,2,0"), QStringLiteral("ShowUserProfile:1,2,0")}));
        QCOMPARE(session_.parents.first(), view_.get());
        // Own rows have neither.
        QCOMPARE(view_->GetDelegate()->GetPhotoRect(Index(1)), QRect());
        Click(Viewport(), QPoint(20, view_->visualRect(Index(1)).top() + 10));
        // A click at the left of the own row, where a photo would be, adds no call.
        QCOMPARE(session_.calls.size(), 2);
    }

    void clickTable_data()
    {
        // Each case builds a row with RowOf, clicks the point PointOf names, and expects the
        // listed actions in order, joined by '|'. An empty action means the click does nothing,
        // and "box" means only a notice box. Traced: the url button sends sig_BotButtonClicked and
        // also opens its URL, hence two entries, while the text button only sends the signal.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("action");
        QTest::newRow("cut text: footer") << QStringLiteral("cut") << QStringLiteral("footer") << QStringLiteral("LongMessage");
        QTest::newRow("cut text: text") << QStringLiteral("cut") << QStringLiteral("text") << QStringLiteral("");
        QTest::newRow("link card") << QStringLiteral("card") << QStringLiteral("bubble") << QString(QStringLiteral("OpenUrl:") + DocumentPage());
        QTest::newRow("link") << QStringLiteral("link") << QStringLiteral("link") << QStringLiteral("OpenUrl:https://x.io/a");
        QTest::newRow("post number") << QStringLiteral("tag") << QStringLiteral("tag") << QStringLiteral("ShowFeedDetail:123,0,0");
        QTest::newRow("text button") << QStringLiteral("buttons") << QStringLiteral("first button") << QStringLiteral("BotButton:text,Yes");
        QTest::newRow("url button") << QStringLiteral("buttons") << QStringLiteral("second button") << QStringLiteral("BotButton:url,Site|OpenUrl:https://x.io");
        QTest::newRow("plain text") << QStringLiteral("text") << QStringLiteral("text") << QStringLiteral("");
        QTest::newRow("file: save to pc") << QStringLiteral("file") << QStringLiteral("footer left") << QStringLiteral("DownloadFiles:1,77,F1,0");
        QTest::newRow("file: save to cloud") << QStringLiteral("file") << QStringLiteral("footer right") << QStringLiteral("SaveToCloud:0");
        QTest::newRow("file: card") << QStringLiteral("file") << QStringLiteral("bubble top") << QStringLiteral("DownloadFiles:1,77,F1,1");
        QTest::newRow("expired file: footer") << QStringLiteral("expired") << QStringLiteral("footer left") << QStringLiteral("");
        // An expired file does nothing from its footer but still downloads from its card.
        QTest::newRow("expired file: card") << QStringLiteral("expired") << QStringLiteral("bubble top") << QStringLiteral("DownloadFiles:1,77,AA,1");
        QTest::newRow("picture") << QStringLiteral("picture") << QStringLiteral("bubble") << QStringLiteral("OpenImage:1,,F1");
        QTest::newRow("deleted file") << QStringLiteral("deleted file") << QStringLiteral("bubble") << QStringLiteral("box");
    }

    void oneImageViewerAtATime()
    {
        // Collects every top-level image viewer window.
        const auto viewers = [] {
            QList<ChatImageViewer*> found;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* viewer = qobject_cast<ChatImageViewer*>(window))
                    found << viewer;
            }
            return found;
        };
        view_->SetRoomName(QStringLiteral("Platform"));
        file_info first;
        first.id = QStringLiteral("F1");
        file_info second;
        second.id = QStringLiteral("F2");
        view_->ShowImageViewer(1, first);
        const QPointer<ChatImageViewer> earlier = viewers().value(0);
        QVERIFY(earlier);
        // A second picture closes the first viewer.
        view_->ShowImageViewer(1, second);
        // The QPointer turns null once the first viewer is deleted.
        QTRY_VERIFY(!earlier);
        QCOMPARE(viewers().size(), 1);
        const QPointer<ChatImageViewer> viewer = viewers().first();
        QVERIFY(viewer->isVisible());
        view_->RefreshImageViewer();
        // The refreshed viewer shows the room name set above and the second file.
        QCOMPARE(OpenedImage(viewer), QStringLiteral("OpenImage:1,Platform,F2"));
        view_->CloseImageViewer();
        // CloseImageViewer deletes the viewer.
        QTRY_VERIFY(!viewer);
        // Nothing open: nothing to refresh or close.
        view_->RefreshImageViewer();
        view_->CloseImageViewer();
        // Refresh and close with nothing open create no viewer.
        QVERIFY(viewers().isEmpty());
    }

    void clickTable()
    {
        QFETCH(QString, row);
        QFETCH(QString, area);
        QFETCH(QString, action);
        EditionConfig* edition = new EditionConfig;
        // A fresh edition with personalCloud_ set, installed before the row is laid out; cleanup
        // replaces it.
        edition->personalCloud_ = true;
        EditionConfig::InstallForTest(edition);
        QList<msgbox_call> boxes;
        // The hook records each message box and answers Ok at once instead of showing a dialog.
        MsgBox::SetHookForTest([&boxes](const msgbox_call& call) {
            boxes << call;
            return QMessageBox::Ok;
        });
        Add(RowOf(row));
        LayOut(*view_);
        QSignalSpy buttons(view_.get(), &MsgListView::sig_BotButtonClicked);
        QSignalSpy cloud(view_.get(), &MsgListView::sig_SaveToCloud);
        service_.ClearRequests();
        Click(Viewport(), PointOf(area));
        if (action == QLatin1String("box")) {
            QVERIFY(viewerHost_->calls.isEmpty());
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes.first().title, QStringLiteral("Notice"));
            QCOMPARE(boxes.first().text, QStringLiteral("The original file is deleted or unavailable."));
            QCOMPARE(boxes.first().parent, view_.get());
            // A deleted file opens only the notice box, parented to the list.
            return;
        }
        QVERIFY(boxes.isEmpty());
        // What the click led to: the answers and cloud saves the list hands on, the pages opened,
        // the windows asked of the session, the downloads asked of the viewers' host, the whole
        // text of a long message asked of the service, the image viewers opened.
        QStringList calls;
        for (const QList<QVariant>& button : qAsConst(buttons)) {
            const auto pressed = button.first().value<extra_button_info>();
            calls << QStringLiteral("BotButton:%1,%2").arg(pressed.type, pressed.button_text);
        }
        for (const QList<QVariant>& save : qAsConst(cloud))
            calls << QStringLiteral("SaveToCloud:%1").arg(save.first().value<QModelIndex>().row());
        for (const QString& url : qAsConst(shell_->urls))
            calls << QStringLiteral("OpenUrl:") + url;
        calls += session_.calls;
        calls += viewerHost_->calls;
        // The request for the whole text of a cut message is looked for on the service's edge
        // role.
        const auto longMessage = [this] {
            return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[0-9]+/message/[0-9]+/[0-9]+"));
        };
        // That request can come later than the click, so it is waited for when expected and
        // otherwise checked only once.
        if (action == QLatin1String("LongMessage"))
            QTRY_VERIFY(!longMessage().isEmpty());
        if (!longMessage().isEmpty())
            calls << QStringLiteral("LongMessage");
        QList<QPointer<ChatImageViewer>> viewers;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<ChatImageViewer*>(window))
                viewers << viewer;
        }
        for (const QPointer<ChatImageViewer>& viewer : viewers) {
            QVERIFY(viewer->isVisible());
            calls += OpenedImage(viewer);
            // Deleting each viewer leaves none for the next case.
            delete viewer.data();
        }
        // The actions are collected in a fixed order (buttons, cloud saves, URLs, session calls,
        // viewer host calls, long message, viewers), which is the order the expected strings use.
        QCOMPARE(calls, action.isEmpty() ? QStringList() : action.split(QLatin1Char('|')));
    }

    void secondReleaseWhileABoxIsOpen()
    {
        // A second list with the same deleted file, to take the click that the first list ignores.
        MsgListView other;
        SetUpList(other);
        msg_info gone = FileMessage(1, kAlice, QStringLiteral("gone.txt"), 100);
        gone.file.owner = kAllOnesId;
        Add(gone);
        other.GetModel()->AppendMessage(gone);
        LayOut(*view_);
        LayOut(other);
        const QPoint point = view_->GetDelegate()->GetBubbleRect(Index(0)).center();
        QList<QWidget*> parents;
        // The hook runs while the first box is open, so the clicks made inside it show what each
        // list does meanwhile.
        MsgBox::SetHookForTest([&](const msgbox_call& call) {
            parents << call.parent;
            if (parents.size() == 1) {
                // While the first box is open: this list ignores a click, the other one takes it.
                Click(Viewport(), point);
                Click(other.viewport(), point);
            }
            return QMessageBox::Ok;
        });
        Click(Viewport(), point);
        // Only two boxes opened: the first list's own and the other list's. The first list's
        // second click opened none.
        QCOMPARE(parents, (QList<QWidget*>{view_.get(), &other}));
        // Once the box has closed, this list takes clicks again.
        Click(Viewport(), point);
        // After the box has closed, the first list opens a third box.
        QCOMPARE(parents.size(), 3);
    }

    // ---- Layout after a width change ----

    void widthChangeAtTheBottom()
    {
        // With a budget of 0, the relayout after a resize of these 300 rows stays pending; the 60
        // rows of shortListsLayOutAtOnce are laid out at once.
        MsgListView::SetLayoutBudgetForTest(0);
        AddLongRows(300);
        LayOut(*view_);
        view_->ScrollToBottom();
        QScrollBar* bar = view_->verticalScrollBar();
        // One pixel off and back gives an arrival at the bottom by the scroll bar, as in
        // everyStepToTheBottomEndsTheScroll.
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
        // Rows measured before the resize, so that the difference counts only what the resize
        // measured at once.
        const int measured = view_->GetDelegate()->MeasuredCount();
        view_->resize(460, 440);
        // At once: the first hundred rows and those on screen; the others in slices.
        QVERIFY(view_->IsRelayoutPending());
        const int atOnce = view_->GetDelegate()->MeasuredCount() - measured;
        // The resize itself measured at least the first 100 rows, and fewer than 200 once the
        // bottom screenful is added.
        QVERIFY2(atOnce >= 100 && atOnce < 200, qPrintable(QString::number(atOnce)));
        // The list stays at the bottom while the rest of the relayout is still pending.
        QCOMPARE(bar->value(), bar->maximum());
        for (int row = 290; row < 300; ++row)
            QVERIFY(view_->GetDelegate()->IsMeasured(Index(row)));
        QTRY_VERIFY(!view_->IsRelayoutPending());
        // It is still at the bottom once every row is laid out.
        QCOMPARE(bar->value(), bar->maximum());
        ExpectFreshLayout();
    }

    void widthChangeKeepsTheTopRow()
    {
        MsgListView::SetLayoutBudgetForTest(0);
        AddLongRows(300);
        LayOut(*view_);
        QScrollBar* bar = view_->verticalScrollBar();
        bar->setValue(bar->maximum() / 3);
        // The top row and its offset, taken before the resize, must hold both during and after the
        // relayout.
        const QModelIndex top = view_->indexAt(QPoint(1, 1));
        const int offset = view_->visualRect(top).top();
        view_->resize(360, 440);
        QVERIFY(view_->IsRelayoutPending());
        QCOMPARE(view_->visualRect(top).top(), offset);
        QTRY_VERIFY(!view_->IsRelayoutPending());
        QCOMPARE(view_->indexAt(QPoint(1, 1)), top);
        QCOMPARE(view_->visualRect(top).top(), offset);
        ExpectFreshLayout();
    }

    void shortListsLayOutAtOnce()
    {
        MsgListView::SetLayoutBudgetForTest(0);
        AddLongRows(60);
        LayOut(*view_);
        view_->resize(460, 440);
        // 60 rows are laid out at once: nothing is pending and no row has an interim size.
        QVERIFY(!view_->IsRelayoutPending());
        QVERIFY(!view_->GetDelegate()->HasInterimSizes());
        ExpectFreshLayout();
    }

private:
    QWidget* Viewport() const { return view_->viewport(); }
    QModelIndex Index(int row) const { return view_->GetModel()->index(row, 0); }
    // Returns the row where the message landed.
    int Add(const msg_info& msg) { return view_->GetModel()->AppendMessage(msg).row(); }
    // Port of the local service's file role, the host the thumbnails are asked from.
    QString ThumbHost() const { return QStringLiteral("127.0.0.1:%1").arg(service_.Port(Role::File)); }

    QVector<int> Selection() const
    {
        // -1 stands for the row when no text is selected.
        return {view_->textSelIndex_.isValid() ? view_->textSelIndex_.row() : -1, view_->textSelStart_,
                view_->textSelEnd_};
    }

    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i)
            Add(Message(1, quint64(i + 1), i % 2 ? kMe : kAlice, QStringLiteral("row %1").arg(i)));
    }

    void AddLongRows(int count)
    {
        for (int i = 0; i < count; ++i)
            Add(Message(1, quint64(i + 1), i % 2 ? kMe : kAlice, Long(i)));
    }

    void SetAlicePicture()
    {
        // On failure, QVERIFY returns only from this helper; the test is marked failed but carries
        // on.
        user_info* alice = TeamPool::GetUser(kTeam, kAlice);
        QVERIFY(alice);
        alice->profile_image = service_.BaseUrl(Role::File) + QStringLiteral("/profile/alice.png");
    }

    // Every row where a list laid out afresh at this size puts it.
    void ExpectFreshLayout()
    {
        // A fresh list of the same size, given the same rows, shows where every row should be
        // after the width change.
        MsgListView fresh;
        SetUpList(fresh, view_->width(), view_->height());
        for (int row = 0; row < view_->GetModel()->rowCount(); ++row)
            fresh.GetModel()->AppendMessage(*view_->GetModel()->GetMessage(Index(row)));
        LayOut(fresh);
        QTRY_VERIFY(!fresh.IsRelayoutPending());
        QCOMPARE(fresh.viewport()->width(), view_->viewport()->width());
        QCOMPARE(fresh.verticalScrollBar()->maximum(), view_->verticalScrollBar()->maximum());
        // visualRect is relative to the viewport, so both lists' rects are moved by their scroll
        // value into content coordinates before they are compared.
        const int offset = view_->verticalScrollBar()->value();
        const int freshOffset = fresh.verticalScrollBar()->value();
        for (int row = 0; row < view_->GetModel()->rowCount(); ++row) {
            QCOMPARE(view_->visualRect(Index(row)).translated(0, offset),
                     fresh.visualRect(fresh.GetModel()->index(row, 0)).translated(0, freshOffset));
        }
    }

    msg_info RowOf(const QString& row) const
    {
        if (row == QLatin1String("cut")) {
            // A cut message whose full length, 9000, exceeds its content. Clicking its footer asks
            // the service for the rest.
            msg_info msg = Message(1, 1, kAlice, QStringLiteral("the first part of a long text"));
            msg.cut = true;
            msg.len = 9000;
            return msg;
        }
        if (row == QLatin1String("card")) {
            // The link card. Its click opens spare_text2, the document page, not the link in the
            // text.
            msg_info msg = Message(1, 1, kAlice, QStringLiteral("https://x.io/page"));
            msg.spare.spare_text1 = QStringLiteral("Page title");
            msg.spare.spare_text2 = DocumentPage();
            msg.spare.spare_text3 = QStringLiteral("https://x.io/property");
            return msg;
        }
        if (row == QLatin1String("link"))
            return Message(1, 1, kAlice, QStringLiteral("see https://x.io/a then"));
        if (row == QLatin1String("tag"))
            return Message(1, 1, kAlice, QStringLiteral("see #{123} here"));
        if (row == QLatin1String("buttons")) {
            msg_info msg = Message(1, 1, kBot, QStringLiteral("Pick one"));
            // Two buttons, so PointOf splits the strip into two halves.
            msg.extras.msg_buttons = {Button(QStringLiteral("text"), QStringLiteral("Yes")),
                                      Button(QStringLiteral("url"), QStringLiteral("Site"), QStringLiteral("https://x.io"))};
            return msg;
        }
        if (row == QLatin1String("file"))
            return FileMessage(1, kAlice, QStringLiteral("report.txt"), 2048);
        if (row == QLatin1String("expired")) {
            msg_info msg = FileMessage(1, kAlice, QStringLiteral("old.txt"), 2048);
            // The id "AA" is what these tests use for an expired file.
            msg.file.id = QStringLiteral("AA");
            return msg;
        }
        if (row == QLatin1String("picture"))
            return Picture(1, QString());
        if (row == QLatin1String("deleted file")) {
            msg_info msg = FileMessage(1, kAlice, QStringLiteral("gone.txt"), 2048);
            // An owner of kAllOnesId makes this the deleted file.
            msg.file.owner = kAllOnesId;
            return msg;
        }
        return Message(1, 1, kAlice, QStringLiteral("just some words"));
    }

    QPoint PointOf(const QString& area) const
    {
        MsgListItemDelegate* delegate = view_->GetDelegate();
        const QRect bubble = delegate->GetBubbleRect(Index(0));
        const QRect footer = delegate->GetFooterRect(Index(0), bubble);
        if (area == QLatin1String("footer"))
            return footer.center();
        if (area == QLatin1String("text"))
            return TextPoint(*view_, 0, 1);
        if (area == QLatin1String("link"))
            return TextPoint(*view_, 0, TextPosition(*view_, 0, QStringLiteral("x.io")));
        if (area == QLatin1String("tag"))
            return TextPoint(*view_, 0, TextPosition(*view_, 0, QStringLiteral("123")));
        if (area.endsWith(QLatin1String("button"))) {
            const QRect buttons = delegate->GetButtonsRect(Index(0), bubble);
            // The two button rows have equal height, so the first button's centre is a quarter of
            // the way down the strip and the second's is three quarters.
            const int rowHeight = buttons.height() / 2;
            return QPoint(buttons.center().x(),
                          buttons.top() + rowHeight / 2 + (area.startsWith(QLatin1String("second")) ? rowHeight : 0));
        }
        QRect left;
        QRect right;
        // Splits the footer into the left part (save to PC) and the right part (save to cloud), as
        // the data rows use them.
        MsgListItemDelegate::SplitFooter(footer, left, right);
        if (area == QLatin1String("footer left"))
            return left.center();
        if (area == QLatin1String("footer right"))
            return right.center();
        if (area == QLatin1String("bubble top"))
            return QPoint(bubble.center().x(), bubble.top() + 8);
        // Any other area, "bubble" included, is the bubble's centre.
        return bubble.center();
    }

    // A page of the document store: a link card opens only those.
    static QString DocumentPage() { return QStringLiteral("https://" HOLVIK_VORN_DOC_HOST "/sso/fileReadOpen_sso.jsp?id=1"); }

    QTranslator english_;
    RecordingSession session_;
    RecordingShell* shell_ = nullptr;  // owned by the desktop shell
    std::unique_ptr<RecordingViewerHost> viewerHost_;
    // The local service that the list talks to: the file role serves pictures and the edge role
    // serves messages.
    LocalService service_;
    // Declared last, so it is destroyed first among the members, before the service, the viewer
    // host and the session.
    std::unique_ptr<MsgListView> view_;
};

QTEST_MAIN(TestMsgListView)
#include "tst_msglistview.moc"
