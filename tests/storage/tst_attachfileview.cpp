// The attached-files manager against the local service: the first page and the capacity, paging,
// another team, sorting by menu and header with late pages dropped, searching, deleting and
// downloading.

#include "app/DpiUtil.h"
#include "resources/HolvikResources.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "org/OrgSession.h"
#include "org/TeamComboBox.h"
#include "org/TeamPool.h"
#include "storage/AttachFileListHeaderView.h"
#include "storage/AttachFileListView.h"
#include "storage/AttachFileModel.h"
#include "storage/AttachFileView.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ServiceFixture.h"
#include "transfer/FileDownloadDlg.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

using namespace StorageFixture;

namespace {

// Team 1's first stash page; later pages add an offset after it, as in "/100".
const QString kStash1 = QStringLiteral("/v3/storage/stash/1/100");

// Only supplies sig_close: it is set as the session's feed tab, so the download test can emit it
// and check that the open download dialog goes away.
class FeedTabDouble : public QObject
{
    Q_OBJECT

signals:
    void sig_close();
};

}  // namespace

class TestAttachFileView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(&service_, &session_));
        // Two teams go into the pool so the team combo has an index 1, team 2, to switch to.
        for (quint64 index : {1, 2}) {
            team_info team;
            team.index = index;
            team.name = QStringLiteral("Team %1").arg(index);
            TeamPool::InsertTeam(team);
        }
        CreateUserConfig(QStringLiteral("storage-manager@vrel.example"));
        // The session's feed tab is the double above, whose sig_close the download test emits.
        session_.feedTab = &feedTab_;
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        DropStorageSamples(service_);
        // Each test starts from sort type 3 and ascent type 2, which the first request sends as
        // order=size&reverse=1.
        UserConfig::GetInstance()->SetAttachFileViewFilterOrderType(3);
        UserConfig::GetInstance()->SetAttachFileViewAscentType(2);
        AttachFileView::ResetManageGuardForTest();
        // Team 1's quota is 10 MB (10 * 1048576 bytes); the capacity test replaces it per row.
        session_.capacities = {{1, 10 * 1048576ull}};
        // With no folder and no questions counted, the download test's first attempt must ask for
        // a folder.
        session_.folder.clear();
        session_.folderQuestions = 0;
    }

    void cleanup()
    {
        // Releases any held answer so a page kept back by one test cannot arrive during the next.
        service_.ReleaseHeld();
        DeleteWindows<AttachFileView>();
        DeleteWindows<FileDownloadDlg>();
    }

    // The first show asks for the stash by size, descending, and for the team's capacity.
    void firstShow()
    {
        AttachFileView* view = Open();
        // Exactly one stash request goes out on first show, in the stored size-descending order.
        QTRY_COMPARE_WITH_TIMEOUT(Targets("/v3/storage/stash/.*"), QStringList{kStash1 + "?order=size&reverse=1"}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(Targets("/v3/storage/[0-9]+"), QStringList{"/v3/storage/1"}, 10000);
        // The header shows column 3 descending, matching the stored sort type.
        QCOMPARE(view->Form().fileListHeader_->sortOrders_.value(3), QSkinHeaderView::SortDescending);
        QTRY_COMPARE(view->Form().fileList_->DisplayState(), 2);
        QCOMPARE(view->NavigationTitle(), QStringLiteral("Manage attached files"));
        QCOMPARE(view->SelectionText(), QStringLiteral("0 item selected"));
    }

    // mina.park's sample stash: a first page of 100 rows, then the thumbnails of the images and
    // videos on screen at the manager's size, each address once and without a token.
    void sampleStashThumbnails()
    {
        // Resets without DropStorageSamples, so the sample stash that init dropped is back for
        // this test.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        AttachFileView* view = Open();
        // The window size fixes how many rows are on screen and so bounds the thumbnail requests.
        view->resize(1059, 627);
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 100, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r500x500/.*")).isEmpty(),
                                 10000);
        // All thumbnail answers are back before the addresses are checked, so a late GET cannot be
        // missed.
        QVERIFY(WaitForRequestsBack());
        QStringList targets;
        for (const auto& request : service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r500x500/.*"))) {
            QVERIFY(!request.HasHeader("Authorization"));
            // Each thumbnail address is asked for only once.
            QVERIFY(!targets.contains(QString::fromUtf8(request.target)));
            targets << QString::fromUtf8(request.target);
        }
        // Only the rows on screen (and one above and below), never all hundred.
        QVERIFY(targets.size() < 20);
    }

    void capacity_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<quint64>("used");
        QTest::addColumn<quint64>("quota");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("rest");
        // 1 MB used of 10 MB shows "1.00MB / 10.00MB" and leaves 10 - 1 = 9.00MB.
        QTest::newRow("megabytes") << 4 << quint64(1048576) << quint64(10 * 1048576) << "1.00MB / 10.00MB" << "9.00MB";
        // Use above the quota shows the rest as 0.00MB, not a negative amount.
        QTest::newRow("over the quota") << 4 << quint64(11 * 1048576) << quint64(10 * 1048576) << "11.00MB / 10.00MB"
                                        << "0.00MB";
        // 10240 - 1234 = 9006, and edition 4 keeps megabytes even past a gigabyte.
        QTest::newRow("ten gigabytes") << 4 << quint64(1234) * 1048576 << quint64(10240) * 1048576
                                       << "1234.00MB / 10240.00MB" << "9006.00MB";
        // A quota of 0 is shown as "-" both in the total and in the rest.
        QTest::newRow("unknown quota") << 4 << quint64(1048576) << quint64(0) << "1.00MB / -" << "-";
        // Edition 2 picks the unit by size: 2048 bytes is 2.00KB, and 1048576 - 2048 = 1046528
        // bytes is 1022.00KB.
        QTest::newRow("other edition") << 2 << quint64(2048) << quint64(1048576) << "2.00KB / 1.00MB" << "1022.00KB";
    }
    void capacity()
    {
        QFETCH(int, edition);
        QFETCH(quint64, used);
        QFETCH(quint64, quota);
        QFETCH(QString, usage);
        QFETCH(QString, rest);
        // Installs an edition config with the row's edition type before the view is opened; a
        // default one is put back at the end of the test.
        auto* config = new EditionConfig;
        config->editionType_ = edition;
        EditionConfig::InstallForTest(config);
        // The quota comes from the session and the used size from the service's "usesize" answer.
        session_.capacities = {{1, quota}};
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/storage/1"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("usesize"), qint64(used)}})));
        AttachFileView* view = Open();
        view->resize(1059, 627);
        QTRY_COMPARE_WITH_TIMEOUT(view->Form().usageCapacityLabel_->text(), usage, 10000);
        QCOMPARE(view->Form().restCapacityLabel_->text(), rest);
        // Every capacity line shows whole in the left pane.
        for (QLabel* label : {view->Form().label_2, view->Form().label_3, view->Form().usageCapacityLabel_,
                              view->Form().restCapacityLabel_})
            QTRY_VERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        // Puts back a default edition config for the tests that follow.
        EditionConfig::InstallForTest(new EditionConfig);
    }

    // The end of the list asks for the next page; another team lists its own stash.
    void pagingAndTeams()
    {
        // 120 planted files plus the one stash file left after init make 121 rows once the second
        // page is in.
        QJsonArray entries;
        for (int i = 0; i < 120; ++i)
            entries.append(Entry(QStringLiteral("p%1").arg(i), QStringLiteral("page %1.txt").arg(i), true, 1, 1000 + i));
        PlantStorage(service_, entries);
        AttachFileView* view = Open();
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 100, 10000);
        // Reaching the end of the list asks for the page at offset 100, which adds the last 21
        // rows.
        view->OnAttachFileViewScrollEnd();
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 121, 10000);
        QVERIFY(Targets("/v3/storage/stash/.*").contains(kStash1 + "/100?order=size&reverse=1"));
        service_.ClearRequests();
        // Index 1 is team 2, so the stash and capacity requests go out with team 2's number.
        view->Form().teamCombo_->setCurrentIndex(1);
        QTRY_COMPARE_WITH_TIMEOUT(Targets("/v3/storage/stash/.*"),
                                  QStringList{"/v3/storage/stash/2/100?order=size&reverse=1"}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(Targets("/v3/storage/[0-9]+"), QStringList{"/v3/storage/2"}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(view->Form().fileList_->DisplayState(), 1, 10000);
        // Team 2 has no files, so the list is emptied.
        QCOMPARE(view->Model()->rowCount(), 0);
    }

    // A header click stores the choice and reloads; a page of the old order still on its way is
    // never added.
    void headerSortDropsLatePages()
    {
        // The two planted files plus the stash file left after init make the 3 rows expected after
        // the reload.
        PlantStorage(service_, {Entry(QStringLiteral("s-a"), QStringLiteral("apple.txt"), true, 1, 500),
                                Entry(QStringLiteral("s-b"), QStringLiteral("banana.txt"), true, 1, 900)});
        // The first page, holding the file "late", is kept back until ReleaseHeld.
        HoldFirstStashPage();
        AttachFileView* view = Open();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        // A click on column 0 ascending is stored as sort type 0 and ascent type 1, which the
        // reload sends as order=name&reverse=0.
        emit view->Form().fileListHeader_->sig_headerClicked(0, QSkinHeaderView::SortAscending);
        QCOMPARE(UserConfig::GetInstance()->AttachFileViewFilterOrderType(-1), 0);
        QCOMPARE(UserConfig::GetInstance()->AttachFileViewAscentType(-1), 1);
        // The held page is released only after the reload has started, so it arrives late and must
        // be dropped.
        service_.ReleaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(Targets("/v3/storage/stash/.*").contains(kStash1 + "?order=name&reverse=0"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 3, 10000);
        QVERIFY(WaitForRequestsBack());
        QStringList names;
        for (const file_info& file : view->Model()->GetFiles())
            names << file.name;
        // Name order, ascending, and no late.txt among the rows.
        QCOMPARE(names, (QStringList{"apple.txt", "banana.txt", "draft notes.txt"}));
    }

    // A page of the team or listing shown before is never added once another one is shown.
    void latePageOfAnotherListing_data()
    {
        QTest::addColumn<bool>("changeTeam");
        QTest::newRow("another team") << true;
        QTest::newRow("a search") << false;
    }
    void latePageOfAnotherListing()
    {
        QFETCH(bool, changeTeam);
        // The first page of team 1 is held while another team or a search is shown.
        HoldFirstStashPage();
        AttachFileView* view = Open();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        if (changeTeam) {
            view->Form().teamCombo_->setCurrentIndex(1);
        } else {
            view->Form().searchEdit_->setText(QStringLiteral("draft"));
            view->OnSearchButtonClicked();
        }
        // Waits until the list has left display state 0 for the new team or search before the old
        // page is let go.
        QTRY_COMPARE_WITH_TIMEOUT(view->Form().fileList_->DisplayState() != 0, true, 10000);
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        for (const file_info& file : view->Model()->GetFiles())
            QVERIFY(file.id != QLatin1String("late"));
        // Team 2 lists nothing; the search for "draft" finds the one stash file left after init.
        QCOMPARE(view->Model()->rowCount(), changeTeam ? 0 : 1);
    }

    void search()
    {
        AttachFileView* view = Open();
        QTRY_COMPARE_WITH_TIMEOUT(Targets("/v3/storage/stash/.*").size(), 1, 10000);
        service_.ClearRequests();
        MsgBoxRecorder boxes;
        // " a " counts as one character, so the search is refused with a notice and no search
        // request is sent.
        view->Form().searchEdit_->setText(QStringLiteral(" a "));
        QTest::keyClick(view->Form().searchEdit_, Qt::Key_Return);
        QCOMPARE(boxes.Texts(), QStringList{"Noti/One character searches are not supported."});
        // Only searches count: the view's other first requests (its capacity) may still be on their way.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(Targets("/v3/search/storage/.*").isEmpty());
        view->Form().searchEdit_->setText(QStringLiteral("abc"));
        QTest::keyClick(view->Form().searchEdit_, Qt::Key_Return);
        // The search request keeps the stored size-descending order and asks for the stash
        // location.
        QTRY_COMPARE_WITH_TIMEOUT(Targets("/v3/search/storage/.*"),
                                  QStringList{"/v3/search/storage/1/100?q%5B%5D=YWJj&order=size&reverse=1&location=stash"},
                                  10000);
        // A search changes the navigation title to the search-result one.
        QCOMPARE(view->NavigationTitle(), QStringLiteral("Manage attached files search result"));
        QTRY_COMPARE_WITH_TIMEOUT(view->Form().fileList_->DisplayState(), 1, 10000);
    }

    void deleteFiles()
    {
        PlantStorage(service_, {Entry(QStringLiteral("f1"), QStringLiteral("one.txt"), true, 1, 900),
                                Entry(QStringLiteral("f2"), QStringLiteral("two.txt"), true, 1, 800)});
        AttachFileView* view = Open();
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 3, 10000);
        MsgBoxRecorder boxes;
        // With no selection only a notice is shown and nothing is deleted.
        view->OnFileDelete();
        QCOMPARE(boxes.Texts(), QStringList{"Notice/There is no selected item."});
        boxes.calls.clear();

        // A refused delete keeps the rows.
        service_.Script(Role::Edge, "DELETE", QStringLiteral("/v3/storage/1"), Answer(Response::Error(500, "server_error")),
                        QString());
        // In size-descending order rows 0 and 1 are f1 (900) and f2 (800), the ids that the later
        // DELETE carries.
        SelectRows(view, {0, 1});
        // Answers Yes to the confirmation; the second box is the error that follows.
        boxes.answers = {QMessageBox::Yes};
        view->OnFileDelete();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.calls.size(), 2, 10000);
        QCOMPARE(boxes.Texts().last(), QStringLiteral("error/unknown error."));
        // The confirmation's yes button reads "Delete".
        QCOMPARE(boxes.calls.first().yes_text, QStringLiteral("Delete"));
        // The refused delete leaves all three rows.
        QCOMPARE(view->Model()->rowCount(), 3);

        // With the scripts cleared the service accepts the next DELETE.
        service_.ClearScripts();
        service_.ClearRequests();
        boxes.calls.clear();
        boxes.answers = {QMessageBox::Yes};
        view->OnFileDelete();
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 1, 10000);
        const auto deletes = service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral("/v3/storage/1"));
        QCOMPARE(deletes.size(), 1);
        // One DELETE for both files, each id sent as its own ids parameter.
        QCOMPARE(deletes.first().target, QByteArray("/v3/storage/1?ids=f1&ids=f2"));
        // After the delete the team's capacity is asked for again.
        QTRY_COMPARE_WITH_TIMEOUT(Targets("/v3/storage/[0-9]+"), QStringList{"/v3/storage/1"}, 10000);

        // Signed out while the question is open: nothing goes out.
        service_.ClearRequests();
        SelectRows(view, {0});
        boxes.calls.clear();
        // The hook signs out by clearing the access token while the confirmation is open and then
        // answers Yes.
        MsgBox::SetHookForTest([&](const msgbox_call& call) {
            boxes.calls << call;
            Holvikapi::SetAccessToken(QString());
            return call.yes_text.isEmpty() ? QMessageBox::Ok : QMessageBox::Yes;
        });
        view->OnFileDelete();
        // Nothing reaches the Edge service once the token is gone, and the no-selection notice is
        // shown instead.
        QVERIFY(NothingReached(service_, Role::Edge));
        QCOMPARE(boxes.Texts().last(), QStringLiteral("Notice/There is no selected item."));
    }

    // Empty ids and owner -1 are left out; team, room 0 and no opening go to the dialog.
    void download()
    {
        AttachFileView* view = Open();
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 1, 10000);
        // A file whose owner is kAllOnesId and one with an empty id are added beside the stash
        // file s-9.
        file_info ownerless = File(QStringLiteral("x1"), QStringLiteral("gone.txt"), 1, kAllOnesId);
        file_info empty = File(QString(), QStringLiteral("none.txt"));
        view->Model()->AddFiles({ownerless, empty});
        MsgBoxRecorder boxes;
        view->OnFileDownload();
        // With nothing selected only a notice is shown.
        QCOMPARE(boxes.Texts(), QStringList{"Notice/There is no selected item."});
        SelectRows(view, {0, 1, 2});
        view->OnFileDownload();
        // With no folder set the session is asked once for a folder, and without one no dialog
        // opens.
        QCOMPARE(session_.folderQuestions, 1);
        QVERIFY(Windows<FileDownloadDlg>().isEmpty());
        QTemporaryDir folder;
        // Once a folder is known the same selection opens the download dialog.
        session_.folder = folder.path();
        view->OnFileDownload();
        QTRY_COMPARE(Windows<FileDownloadDlg>().size(), 1);
        FileDownloadDlg* dialog = Windows<FileDownloadDlg>().first();
        QCOMPARE(dialog->Info().team, quint64(1));
        QCOMPARE(dialog->Info().room, quint64(0));
        QCOMPARE(dialog->Info().open, false);
        // Of the three selected rows only s-9 is passed on; the ownerless file and the one with no
        // id are left out.
        QCOMPARE(dialog->Info().files.size(), 1);
        QCOMPARE(dialog->Info().files.first().id, QStringLiteral("s-9"));
        // QPointer turns null when the dialog is deleted, which is how the close is seen.
        const QPointer<FileDownloadDlg> watched(dialog);
        // The feed tab's close signal must also close the download dialog.
        emit feedTab_.sig_close();
        QTRY_VERIFY(!watched);
    }

private:
    // Team 1's first stash page ("late.txt") waits until the service releases it.
    void HoldFirstStashPage()
    {
        Answer held(Response::Text(J("{'cnt':1,'files':[{'id':'late','type':'normal','name':'late.txt'}]}")));
        // Only the first matching request is held; later ones are answered normally.
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", kStash1, held);
    }

    AttachFileView* Open()
    {
        auto* view = new AttachFileView(nullptr);
        // The view deletes itself on close, and cleanup deletes any view still open.
        view->setAttribute(Qt::WA_DeleteOnClose);
        // The team is set before show so the first show asks for team 1's stash and capacity.
        view->teamIndex_ = 1;
        view->show();
        return view;
    }

    void SelectRows(AttachFileView* view, const QList<int>& rows)
    {
        AttachFileListView* list = view->Form().fileList_;
        // Clears the old selection so only the given rows are selected, each as a full row.
        list->selectionModel()->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(view->Model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QStringList Targets(const char* path) const
    {
        QStringList targets;
        // Edge GET targets matching path, in the order the service recorded them.
        for (const auto& request : service_.RequestsMatching(Role::Edge, "GET", QLatin1String(path)))
            targets << QString::fromUtf8(request.target);
        return targets;
    }

    template <class W>
    QList<W*> Windows() const
    {
        QList<W*> found;
        // Every top-level widget of type W, found through qobject_cast.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* typed = qobject_cast<W*>(window))
                found << typed;
        }
        return found;
    }

    LocalService service_;
    Session session_;
    FeedTabDouble feedTab_;
};

QTEST_MAIN(TestAttachFileView)
#include "tst_attachfileview.moc"
