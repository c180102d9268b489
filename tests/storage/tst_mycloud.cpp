// The cloud file chooser against the local service: the first folder and a subfolder, the header's
// sort table, one request at a time, pages of known files, attaching, thumbnails of the rows on
// screen, drops only from its own list, and the wait cursor.

#include "api/TeamRecords.h"
#include "app/DpiUtil.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "storage/MyCloudDlg.h"
#include "storage/MyCloudTreeWidget.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>

using namespace StorageFixture;

namespace {

// Team 1's first page of cloud files; later pages add an offset after it, as in "/100" and "/200".
const QString kFiles1 = QStringLiteral("/v3/storage/files/1/100");
// How long a list answer may take on a busy machine (the first one opens the connection).
const int kAnswerMs = 30000 * TimeFactor();

// Files g<first> to g<first + count - 1>; cnt is always 1000, so paging has to stop on a short
// page rather than on the count.
QJsonObject PageOf(int first, int count)
{
    QJsonArray files;
    for (int i = first; i < first + count; ++i)
        files.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("g%1").arg(i)},
                                 {QStringLiteral("type"), QStringLiteral("normal")},
                                 {QStringLiteral("name"), QStringLiteral("g%1.txt").arg(i)}});
    return QJsonObject{{QStringLiteral("cnt"), 1000}, {QStringLiteral("files"), files}};
}

}  // namespace

class TestMyCloud : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(&service_, &session_));
        // Team 1's name goes into the chooser's window title.
        team_info team;
        team.index = 1;
        team.name = QStringLiteral("Vrel Works");
        TeamPool::InsertTeam(team);
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        DropStorageSamples(service_);
        // Resets the chooser's refresh guard so one test's refresh cannot hold back the next
        // test's first list.
        MyCloudDlg::ResetRefreshGuardForTest();
    }

    void cleanup()
    {
        service_.ReleaseHeld();
        // A list request still on its way when its chooser goes may reach the service during the
        // next test, among that test's requests: each one is answered first (the service records
        // a request before it answers it).
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<MyCloudDlg*>(window))
                QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsRequestInFlight(), kAnswerMs);
        }
        DeleteWindows<MyCloudDlg>();
        // Puts back every override cursor so a wait cursor left by one test cannot reach the
        // cursor checks of the next.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // The root of "my cloud", then a folder: its id goes as "parent".
    void firstShowAndFolder()
    {
        MyCloudDlg* dialog = Open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Vrel Works - attach from cloud"));
        // The root goes out once, in the default created-descending order.
        QTRY_COMPARE_WITH_TIMEOUT(Targets(), QStringList{kFiles1 + "?order=created&reverse=1"}, kAnswerMs);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->Tree()->topLevelItemCount(), 2, kAnswerMs);
        // state_ 0 after a list that was answered, against 1 after a failed one in listError.
        QCOMPARE(dialog->Tree()->state_, 0);
        QTRY_VERIFY(!dialog->IsRequestInFlight());
        QTreeWidgetItem* folder = Row(dialog, QStringLiteral("Projects"));
        QVERIFY(folder);
        // A folder shows "-" as its size.
        QCOMPARE(folder->text(2), QStringLiteral("-"));
        // The attach button stays disabled until a row is selected.
        QVERIFY(!dialog->AttachButton()->isEnabled());
        folder->setSelected(true);
        // With a folder selected the button opens it instead of attaching.
        QCOMPARE(dialog->AttachButton()->text(), QStringLiteral("open"));
        service_.ClearRequests();
        QTest::mouseClick(dialog->AttachButton(), Qt::LeftButton);
        // Opening the folder sends its id d-1 as parent, keeping the same order.
        QTRY_COMPARE_WITH_TIMEOUT(Targets(), QStringList{kFiles1 + "?parent=d-1&order=created&reverse=1"}, kAnswerMs);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->Path().size(), 2, kAnswerMs);
        QCOMPARE(dialog->Path().last().info.name, QStringLiteral("Projects"));
        QTRY_VERIFY_WITH_TIMEOUT(Row(dialog, QStringLiteral("whiteboard.png")), kAnswerMs);
        QTRY_VERIFY(!dialog->IsRequestInFlight());
        // GoUp returns true only when it acts; here it drops the path back to the root's single
        // entry.
        QVERIFY(dialog->GoUp());
        QTRY_COMPARE_WITH_TIMEOUT(dialog->Path().size(), 1, kAnswerMs);
    }

    void headerSort_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("targets");
        // Each row lists the query part of every request the clicks cause, in order.
        QTest::newRow("name first ascending") << QList<int>{0} << QStringList{"order=name&reverse=0"};
        // A second click on the same column flips reverse from 0 to 1.
        QTest::newRow("same column flips") << QList<int>{0, 0} << QStringList{"order=name&reverse=0", "order=name&reverse=1"};
        // Moving from name to date starts date over in descending order.
        QTest::newRow("date first descending") << QList<int>{0, 1}
                                               << QStringList{"order=name&reverse=0", "order=created&reverse=1"};
        // Date is sorted descending from the start, so one click flips it to reverse=0.
        QTest::newRow("date flips") << QList<int>{1} << QStringList{"order=created&reverse=0"};
        // Column 2 has no entry in sortOrders_, so no click is emitted and no request goes out.
        QTest::newRow("size is not sortable") << QList<int>{2} << QStringList{};
    }
    void headerSort()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, targets);
        MyCloudDlg* dialog = Open();
        // The first list answered, in the default order.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsRequestInFlight(), kAnswerMs);
        QCOMPARE(Targets(), QStringList{kFiles1 + "?order=created&reverse=1"});
        service_.ClearRequests();
        auto* header = static_cast<QSkinHeaderView*>(dialog->Tree()->header());
        QStringList sent;
        for (int column : clicks) {
            // What the header itself emits: descending unless the column is descending now.
            const auto order = header->sortOrders_.value(column) == QSkinHeaderView::SortDescending
                                   ? QSkinHeaderView::SortAscending
                                   : QSkinHeaderView::SortDescending;
            // Only columns the header sorts are clicked.
            if (header->sortOrders_.contains(column))
                emit header->sig_headerClicked(column, order);
            // Each reload is answered before the next click, so each click gives its own request.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsRequestInFlight(), kAnswerMs);
        }
        for (const QString& target : Targets())
            sent << target.mid(target.indexOf(QLatin1Char('?')) + 1);
        QCOMPARE(sent, targets);
    }

    // While a list request is held nothing else goes out and the view menu keeps the shown view.
    void oneRequestAtATime()
    {
        // The first list of two files is held so the chooser stays busy.
        Answer held(Response::Json(PageOf(0, 2)));
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", kFiles1, held);
        MyCloudDlg* dialog = Open();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, kAnswerMs);
        QVERIFY(dialog->IsRequestInFlight());
        // A view change while a list is in flight is refused: the menu goes back to my cloud and
        // View stays 0.
        dialog->StashAction()->trigger();
        QVERIFY(dialog->MyCloudAction()->isChecked());
        QCOMPARE(dialog->View(), 0);
        // Refresh, a header click and GoUp are refused in the same way, and GoUp returns false.
        dialog->OnRefresh();
        emit static_cast<QSkinHeaderView*>(dialog->Tree()->header())->sig_headerClicked(0, QSkinHeaderView::SortDescending);
        QVERIFY(!dialog->GoUp());
        // Waits with one request counted as still out: the held listing.
        QVERIFY(WaitForRequestsBack([] { return 1; }));  // the held listing
        QCOMPARE(service_.RequestCount(Role::Edge), 1);
        service_.ReleaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(dialog->Tree()->topLevelItemCount(), 2, kAnswerMs);
        // Once the answer is in, the chooser's wait cursor is gone.
        QVERIFY(!QApplication::overrideCursor());
        // Now idle, the chooser takes the stash view (View 1) and lists the stash.
        dialog->StashAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!Targets("/v3/storage/stash/.*").isEmpty(), kAnswerMs);
        QCOMPARE(dialog->View(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(Row(dialog, QStringLiteral("draft notes.txt")), kAnswerMs);
    }

    // A page whose files are all listed asks for the next one at once, past the skipped ones.
    void knownPageAsksNext()
    {
        // The first two pages both return g0 to g99, so the second one adds nothing and the
        // chooser goes straight on to /200 without another scroll.
        service_.Script(Role::Edge, "GET", kFiles1, Answer(Response::Json(PageOf(0, 100))));
        service_.Script(Role::Edge, "GET", kFiles1 + "/100", Answer(Response::Json(PageOf(0, 100))));
        // The third page brings 3 new files, 100 + 3 = 103 rows, and is short.
        service_.Script(Role::Edge, "GET", kFiles1 + "/200", Answer(Response::Json(PageOf(100, 3))));
        MyCloudDlg* dialog = Open();
        QTRY_COMPARE_WITH_TIMEOUT(dialog->Tree()->topLevelItemCount(), 100, kAnswerMs);
        QTRY_VERIFY(!dialog->IsRequestInFlight());
        dialog->OnTreeScrollEnd();
        QTRY_COMPARE_WITH_TIMEOUT(dialog->Tree()->topLevelItemCount(), 103, kAnswerMs);
        QCOMPARE(Targets(), (QStringList{kFiles1 + "?order=created&reverse=1", kFiles1 + "/100?order=created&reverse=1",
                                         kFiles1 + "/200?order=created&reverse=1"}));
        // The last page was short: no more.
        QTRY_VERIFY(!dialog->IsRequestInFlight());
        // After the short page a scroll end sends nothing, and the count stays at 3.
        dialog->OnTreeScrollEnd();
        QVERIFY(NothingMore(3));
    }

    // Files only: sig_cloudAttach and the chooser closes; a 0-byte file reads "0.00MB".
    void attach()
    {
        // A file of 0 bytes in my cloud, shown as "0.00MB".
        PlantStorage(service_, {Entry(QStringLiteral("z0"), QStringLiteral("zero.txt"), false, 1, 0)});
        MyCloudDlg* dialog = Open();
        QTRY_VERIFY_WITH_TIMEOUT(Row(dialog, QStringLiteral("zero.txt")), kAnswerMs);
        QCOMPARE(Row(dialog, QStringLiteral("zero.txt"))->text(2), QStringLiteral("0.00MB"));
        QSignalSpy attached(dialog, &MyCloudDlg::sig_cloudAttach);
        const QPointer<MyCloudDlg> watched(dialog);
        Row(dialog, QStringLiteral("zero.txt"))->setSelected(true);
        Row(dialog, QStringLiteral("budget plan.txt"))->setSelected(true);
        QCOMPARE(dialog->AttachButton()->text(), QStringLiteral("attach"));
        QCOMPARE(dialog->SelectionText(), QStringLiteral("2 item selected"));
        bool folder = false;
        // GetSelectedFiles sets folder only when a folder is selected; with two files it stays
        // false.
        QCOMPARE(dialog->GetSelectedFiles(folder).size(), 2);
        QVERIFY(!folder);
        // One click emits sig_cloudAttach once with both files and then closes the chooser.
        QTest::mouseClick(dialog->AttachButton(), Qt::LeftButton);
        QCOMPARE(attached.size(), 1);
        QCOMPARE(attached.first().first().value<QVector<file_info>>().size(), 2);
        QTRY_VERIFY(!watched);
    }

    // One GET per distinct r300 address of the visible images and videos.
    void thumbnails()
    {
        const QString host = service_.Host(Role::File);
        const QString shared = FreshPath(QStringLiteral("same.png"));
        const QString video = FreshPath(QStringLiteral("clip.png"));
        // a and b share one thumbnail address and c has its own, so 2 r300 GETs go out and no
        // more.
        QJsonObject a = Entry(QStringLiteral("i1"), QStringLiteral("one.png"), false, 1, 5, QStringLiteral("image"));
        QJsonObject b = Entry(QStringLiteral("i2"), QStringLiteral("two.png"), false, 1, 6, QStringLiteral("image"));
        QJsonObject c = Entry(QStringLiteral("v1"), QStringLiteral("clip.mp4"), false, 1, 7, QStringLiteral("video"));
        const QJsonObject sharedThumb{{QStringLiteral("host"), host}, {QStringLiteral("path"), shared}};
        a.insert(QStringLiteral("thumbnail"), sharedThumb);
        b.insert(QStringLiteral("thumbnail"), sharedThumb);
        c.insert(QStringLiteral("thumbnail"), QJsonObject{{QStringLiteral("host"), host}, {QStringLiteral("path"), video}});
        PlantStorage(service_, {a, b, c});
        MyCloudDlg* dialog = Open();
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r300x300/.*")).size(), 2,
                                  kAnswerMs);
        QVERIFY(NothingMoreFile(2));
        Q_UNUSED(dialog);
    }

    // Rows are taken only from the chooser's own list.
    void dropSource()
    {
        MyCloudDlg* dialog = Open();
        QMimeData rows;
        // Item rows from the chooser's own tree are taken; rows from another source or plain text
        // are refused.
        rows.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("x"));
        QVERIFY(dialog->IsCloudDrop(dialog->GetFileTree(), &rows));
        QObject elsewhere;
        QVERIFY(!dialog->IsCloudDrop(&elsewhere, &rows));
        QMimeData text;
        text.setText(QStringLiteral("x"));
        QVERIFY(!dialog->IsCloudDrop(dialog->GetFileTree(), &text));
    }

    // Closing an idle chooser gives back no cursor it did not take.
    void idleCloseKeepsOtherCursor()
    {
        // The wait cursor is set before the chooser exists, so the chooser did not take it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A chooser for team 0 that is shown and deleted while idle must leave the other cursor in
        // place.
        auto* dialog = new MyCloudDlg(nullptr, 0, nullptr);
        dialog->show();
        delete dialog;
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }

    void listError()
    {
        // The first list fails with a server error.
        service_.Script(Role::Edge, "GET", kFiles1, Answer(Response::Error(500, "server_error")));
        MsgBoxRecorder boxes;
        MyCloudDlg* dialog = Open();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{"error/unknown error."}, kAnswerMs);
        // The failed list sets state_ to 1, shows the error box and leaves no request in flight.
        QCOMPARE(dialog->Tree()->state_, 1);
        QVERIFY(!dialog->IsRequestInFlight());
    }

private:
    MyCloudDlg* Open()
    {
        // A chooser for team 1 that deletes itself on close; cleanup deletes any still open.
        auto* dialog = new MyCloudDlg(nullptr, 1, nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return dialog;
    }

    QTreeWidgetItem* Row(MyCloudDlg* dialog, const QString& name) const
    {
        // Returns the first top-level row whose column 0 text equals name, or null when none does.
        for (int i = 0; i < dialog->Tree()->topLevelItemCount(); ++i) {
            if (dialog->Tree()->topLevelItem(i)->text(0) == name)
                return dialog->Tree()->topLevelItem(i);
        }
        return nullptr;
    }

    // Edge GET targets matching path, by default the cloud file listings, in the order recorded.
    QStringList Targets(const char* path = "/v3/storage/files/.*") const
    {
        QStringList targets;
        for (const auto& request : service_.RequestsMatching(Role::Edge, "GET", QLatin1String(path)))
            targets << QString::fromUtf8(request.target);
        return targets;
    }

    // Waits for the outstanding requests and then checks that exactly count file listings have
    // gone out.
    bool NothingMore(int count)
    {
        return WaitForRequestsBack() && Targets().size() == count;
    }

    bool NothingMoreFile(int count)
    {
        // The same check for r300 thumbnail GETs on the File role.
        return WaitForRequestsBack() &&
               service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r300x300/.*")).size() == count;
    }

    LocalService service_;
    Session session_;
};

QTEST_MAIN(TestMyCloud)
#include "tst_mycloud.moc"
