// The shared-files window against the local service: paging in list and icon view, stale and
// failed pages, searching, the remembered settings and the header's sort table, opening on a
// source and the button bar of a selection.

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "org/TeamComboBox.h"
#include "org/TeamPool.h"
#include "storage/StorageFileListHeaderView.h"
#include "storage/StorageFileListView.h"
#include "storage/StorageFileModel.h"
#include "storage/StorageFileView.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/PaintRecorder.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinTabButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QTranslator>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

using namespace StorageFixture;

namespace {

// Regular expression for the feed group 760 listings. The trailing ".*" covers the count, the
// offset and the query, so Targets with this pattern collects every page asked for that group.
const QString kGroupFiles = QStringLiteral("/v3/feedgroup/files/760/.*");

// Builds a JSON array of count normal files, numbered from `from`, each owned by 104 in group 760
// with feed 9000 + i. For example, SharedPage(21, 0) gives ids s0 to s20, and SharedPage(24, 100)
// gives s100 to s123. Distinct ranges therefore add distinct rows rather than merging with rows
// already loaded.
QJsonArray SharedPage(int count, int from)
{
    QJsonArray files;
    for (int i = from; i < from + count; ++i)
        files.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("s%1").arg(i)},
                                 {QStringLiteral("name"), QStringLiteral("s%1.txt").arg(i)},
                                 {QStringLiteral("type"), QStringLiteral("normal")},
                                 {QStringLiteral("owner"), 104},
                                 {QStringLiteral("feed"), 9000 + i},
                                 {QStringLiteral("feedgroup"), 760}});
    return files;
}

}  // namespace

class TestStorageFileView : public QObject
{
    Q_OBJECT

private slots:
    // Registers teams 1 and 2, feed groups 701 and 760 of team 1, and room 504 "Crew" in the
    // session. "Group 760" and "Crew" are the place and navigation texts expected later. The user
    // config must exist before init reads UserConfig::GetInstance.
    void initTestCase()
    {
        QVERIFY(SetUp(&service_, &session_));
        QVERIFY(english_.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
        QCoreApplication::installTranslator(&english_);
        for (quint64 index : {1, 2}) {
            team_info team;
            team.index = index;
            team.name = QStringLiteral("Team %1").arg(index);
            TeamPool::InsertTeam(team);
        }
        for (quint64 group : {701, 760}) {
            feedgroups_info info;
            info.team = 1;
            info.feedgroup = group;
            info.groupname = QStringLiteral("Group %1").arg(group);
            session_.groups << info;
        }
        room_info room;
        room.team = 1;
        room.room = 504;
        room.name = QStringLiteral("Crew");
        session_.rooms << room;
        CreateUserConfig(QStringLiteral("storage-shared@vrel.example"));
    }

    // Resets the remembered settings before each test so that changes made by rememberedSettings
    // or headerTable do not carry over. Order type 2 with ascent type 2 is what produces
    // "order=created&reverse=1" in the first listing request.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        UserConfig* config = UserConfig::GetInstance();
        config->SetFileViewListMode(true);
        config->SetFileViewFilterFileType(QString());
        config->SetFileViewFilterOrderType(2);
        config->SetFileViewAscentType(2);
        config->SetFileViewFilterOwner(false);
        config->SetFileViewSelectedTeam(1);
    }

    // Held answers are released before the windows are deleted, so no request is left waiting on
    // the local service. The cursor check fails any test that leaves a busy override cursor
    // behind.
    void cleanup()
    {
        service_.ReleaseHeld();
        DeleteWindows<StorageFileView>();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A feed group of 250 files, list view 540 pixels high: pages of 20 from the loaded count,
    // nothing once all are in.
    void listPaging()
    {
        StorageFileView* view = Open();
        view->SetCurrentSource(1, 760, 0, QString());
        QTRY_COMPARE_WITH_TIMEOUT(Targets(kGroupFiles),
                                  QStringList{"/v3/feedgroup/files/760/20/0?order=created&reverse=1&own=0&replies=1"},
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 20, 10000);
        // This is the state the list reaches after a successful listing. staleAndFailedPages
        // expects it again after F5.
        QCOMPARE(view->Form().fileList_->loadState_, 3);
        // Each scroll end asks for 20 files at the loaded count. The last request, at 240, gets
        // only 10 files, so the expected count is min(260, 250) = 250. That makes 12 requests in
        // the loop, 13 with the first.
        for (int loaded = 20; loaded < 250; loaded += 20) {
            view->OnFileViewScrollEnd();
            QTRY_COMPARE_WITH_TIMEOUT(view->Model()->loadedCount_, std::min(loaded + 20, 250), 10000);
            QVERIFY(Targets(kGroupFiles).last().startsWith(QStringLiteral("/v3/feedgroup/files/760/20/%1?").arg(loaded)));
        }
        // Once all 250 are loaded, neither scroll end nor scroll stop may send another request.
        const int asked = Targets(kGroupFiles).size();
        view->OnFileViewScrollEnd();
        view->OnFileViewScrollStop();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Targets(kGroupFiles).size(), asked);
        QCOMPARE(view->Model()->totalCount_, 250);
    }

    // Icon view with 4 columns and 3 visible rows: 24 first, then 23 from 21 so that pages end
    // on a full row; "cnt" 0 with files stops the paging.
    void iconPaging()
    {
        UserConfig::GetInstance()->SetFileViewListMode(false);
        // Only the first listing gets this answer (times = 1): 21 files with cnt 250. Later pages
        // come from the service's own listing.
        Answer page = Answer(Response::Json(QJsonObject{{QStringLiteral("cnt"), 250},
                                                        {QStringLiteral("files"), SharedPage(21, 0)}}));
        page.times = 1;
        service_.Script(Role::Edge, "GET", kGroupFiles, page);
        // A list 820 wide and 400 high is expected to lay out 4 columns in icon mode.
        StorageFileView* view = Open(QSize(800 + 20, 400));
        QCOMPARE(view->Form().fileList_->GetColumnCount(), 4);
        view->SetCurrentSource(1, 760, 0, QString());
        QTRY_COMPARE_WITH_TIMEOUT(Targets(kGroupFiles).size(), 1, 10000);
        // The first icon page asks for 24 files instead of the list view's 20.
        QVERIFY(Targets(kGroupFiles).first().startsWith(QStringLiteral("/v3/feedgroup/files/760/24/0?")));
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 21, 10000);
        view->OnFileViewScrollEnd();
        QTRY_COMPARE_WITH_TIMEOUT(Targets(kGroupFiles).size(), 2, 10000);
        // The second page is asked from offset 21 with count 23, so 21 + 23 = 44 ends on a full
        // row of 4.
        QVERIFY(Targets(kGroupFiles).last().startsWith(QStringLiteral("/v3/feedgroup/files/760/23/21?")));
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 44, 10000);

        // cnt 0 still appends its 24 files (44 + 24 = 68), but no later scroll end asks again.
        Answer none = Answer(Response::Json(QJsonObject{{QStringLiteral("cnt"), 0},
                                                        {QStringLiteral("files"), SharedPage(24, 100)}}));
        none.times = 1;
        service_.Script(Role::Edge, "GET", kGroupFiles, none);
        view->OnFileViewScrollEnd();
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 68, 10000);
        const int asked = Targets(kGroupFiles).size();
        view->OnFileViewScrollEnd();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Targets(kGroupFiles).size(), asked);
    }

    // A page held while the sort changes is never shown; a failed listing reads "Unknown error occurred."
    // and F5 asks again.
    void staleAndFailedPages()
    {
        // The first listing is held so that the sort can change while it is on its way. The busy
        // cursor must be up while it waits.
        Answer held = Answer(Response::Json(QJsonObject{{QStringLiteral("cnt"), 1},
                                                        {QStringLiteral("files"), SharedPage(1, 500)}}));
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", kGroupFiles, held);
        StorageFileView* view = Open();
        view->SetCurrentSource(1, 760, 0, QString());
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        QVERIFY(QGuiApplication::overrideCursor());
        // Sorting by name sends a fresh listing, answered by the service, which fills 20 rows
        // before the held answer is released.
        view->OnSortName();
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 20, 10000);
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        // Only the name-sorted page may show. The held page's single file s500 must not appear
        // after it is released.
        QCOMPARE(view->Model()->GetFileInfo(0).name, QStringLiteral("review 249.txt"));  // by name, descending
        for (const file_info& file : view->Model()->GetFileList())
            QVERIFY(file.id != QLatin1String("s500"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // Scripted without a count, so every listing fails. The list ends in state 4 with no rows
        // and no busy cursor. Clearing the scripts lets F5 load again.
        service_.Script(Role::Edge, "GET", kGroupFiles, Answer(Response::Error(500, "server_error")));
        view->OnRefresh();
        QTRY_COMPARE_WITH_TIMEOUT(view->Form().fileList_->loadState_, 4, 10000);
        QCOMPARE(view->Model()->rowCount(), 0);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        service_.ClearScripts();
        QTest::keyClick(view, Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(view->Form().fileList_->loadState_, 3, 10000);
    }

    // One character is refused with a notice; a two-part text in the chat tab searches every
    // room of the team with the text percent-encoded.
    void search()
    {
        // The recorder keeps each box as "title/text". " a" is refused even though it has two
        // characters, so the leading space is not counted.
        MsgBoxRecorder boxes;
        StorageFileView* view = Open();
        view->Form().searchEdit_->setText(QStringLiteral(" a"));
        view->OnSearchButtonClicked();
        QCOMPARE(boxes.Texts(), QStringList{"Notice/Search again by entering at least two characters."});
        QVERIFY(NothingReached(service_, Role::Edge));

        view->Form().tabChatBtn_->click();
        QCOMPARE(view->CurrentKind(), 1);
        // The keyword is percent-encoded into the path (a%2Fb%3Fc) after team 1, count 20 and
        // offset 0. Unlike group listings, the query has no replies parameter.
        view->Form().searchEdit_->setText(QStringLiteral("a/b?c"));
        view->OnSearchButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(Targets(QStringLiteral("/v3/room/files/search/.*")),
                                  QStringList{"/v3/room/files/search/1/20/0/a%2Fb%3Fc?order=created&reverse=1&own=0"},
                                  10000);
        QCOMPARE(view->NavigationTexts(), (QStringList{"Chat", "Search results"}));
        QTRY_COMPARE_WITH_TIMEOUT(view->Form().fileList_->loadState_, 2, 10000);

        // A second search in the same tab replaces the results: the service answers "crew 01" with
        // 10 rows, listed for team 1.
        view->Form().searchEdit_->setText(QStringLiteral("crew 01"));
        view->OnSearchButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 10, 10000);
        QCOMPARE(view->Model()->teamId_, quint64(1));
    }

    // Every size text of the room's files fits its column between the row's insets (5 and 35).
    void sizeColumnFits()
    {
        StorageFileView* view = Open();
        view->SetCurrentSource(1, 0, 504, QString());
        QTRY_VERIFY_WITH_TIMEOUT(view->Model()->rowCount() >= 20, 10000);
        // The insets 5 and 35 together take 40 pixels, so each size text must fit in the section
        // width minus 40.
        const int column = view->Form().fileListHeader_->sectionSize(3);
        QVERIFY(column >= 100);
        const QFontMetrics metrics(view->Form().fileList_->font());
        for (int row = 0; row < view->Model()->rowCount(); ++row) {
            const QString size = view->Model()->index(row, 3).data().toString();
            QVERIFY2(metrics.horizontalAdvance(size) <= column - 40, qPrintable(size));
        }
        // "1023.00bytes", the widest form seen in the model's size table, must fit even if no file
        // in the room has that size.
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("1023.00bytes")) <= column - 40);
    }

    // The source tabs paint their captions whole, checked (bold) and not, in a tab no narrower
    // than its 90 px skin, with the skin drawn across the whole tab ("Conversations" did not fit).
    void tabCaptionsFit()
    {
        // Checked before the loop so that a caption change shows up as a plain text mismatch
        // rather than a paint failure.
        StorageFileView* view = Open();
        QCOMPARE(view->Form().tabChatBtn_->text(), QStringLiteral("Conversations"));
        // The window is named for people, not by its class.
        QCOMPARE(view->windowTitle(), QStringLiteral("Shared files"));
        // Each tab is painted in both states. The recorder must see exactly the caption, once, and
        // a single picture whose target covers the whole tab rectangle.
        for (QSkinTabButton* tab : {view->Form().tabGroupBtn_, view->Form().tabChatBtn_}) {
            QVERIFY(tab->width() >= 90);
            for (bool checked : {false, true}) {
                tab->setChecked(checked);
                PaintRecorder recorder(tab->size());
                tab->render(&recorder);
                QCOMPARE(recorder.painted.TextList(), QStringList{tab->text()});
                QCOMPARE(recorder.painted.pictures.size(), 1);
                QCOMPARE(recorder.painted.pictures.first().target.toRect(), tab->rect());
            }
        }
        // The chat tab grows past its 90 px skin because "Conversations" needs more room.
        QVERIFY(view->Form().tabChatBtn_->width() > 90);
    }

    // The expected places are the room and group names registered in initTestCase.
    void searchLocation_data()
    {
        QTest::addColumn<bool>("chat");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("place");
        QTest::newRow("chat room") << true << QStringLiteral("crew 01") << QStringLiteral("Crew");
        QTest::newRow("feed group") << false << QStringLiteral("review 01") << QStringLiteral("Group 760");
    }

    // One selected search result shows where the file is: "Location: ", the picture in a circle
    // and the room's or group's name; more rows, or a listing that is no search, count them.
    void searchLocation()
    {
        QFETCH(bool, chat);
        QFETCH(QString, keyword);
        QFETCH(QString, place);
        StorageFileView* view = Open();
        (chat ? view->Form().tabChatBtn_ : view->Form().tabGroupBtn_)->click();
        view->Form().searchEdit_->setText(keyword);
        view->OnSearchButtonClicked();
        // At least two results are needed, because the second selection adds row 1.
        QTRY_VERIFY_WITH_TIMEOUT(view->Model()->rowCount() >= 2, 10000);
        QWidget* bar = view->Form().infoWidget_;
        // Renders the info bar fresh on each call, so every check sees the bar for the current
        // selection.
        const auto painted = [bar] {
            PaintRecorder recorder(bar->size());
            bar->render(&recorder);
            return recorder.painted;
        };
        QItemSelectionModel* selection = view->Form().fileList_->selectionModel();
        selection->select(view->Model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Painted one = painted();
        QCOMPARE(one.TextList(), (QStringList{QStringLiteral("Location: "), place}));
        QCOMPARE(one.pictures.size(), 1);
        // The picture starts to the right of the "Location: " text box, and the place name starts
        // at least 10 pixels past the picture's right edge.
        QVERIFY(one.pictures.first().target.left() > one.texts.first().box.right() - 1);
        QVERIFY(one.texts.last().position.x() >= one.pictures.first().target.right() + 10);
        selection->select(view->Model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(painted().TextList(), QStringList{QStringLiteral("2 selected")});

        // The same file in its source's own listing: counted.
        if (chat)
            view->SetCurrentSource(1, 0, 504, QString());
        else
            view->SetCurrentSource(1, 760, 0, QString());
        // The listing must have left search mode (empty keyword) before the selection is made.
        // Otherwise the bar would still show a location.
        QTRY_VERIFY_WITH_TIMEOUT(view->Model()->rowCount() >= 1 && view->Form().fileList_->searchKeyword_.isEmpty(), 10000);
        selection->select(view->Model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(painted().TextList(), QStringList{QStringLiteral("1 selected")});
    }

    // Mode, filters, sort and team come back in the next window; a stored column 1 becomes 2.
    void rememberedSettings()
    {
        StorageFileView* view = Open();
        // Index 1 of the team combo is team 2. The sort, filter and view mode calls each change
        // one remembered setting.
        view->Form().teamCombo_->setCurrentIndex(1);
        view->OnSortName();
        view->OnAscendingOrder();
        view->OnFilterOnlyMedia();
        view->OnFilterOnlyMyFiles();
        view->OnClickViewModeBtn();
        // Deleting the window and opening a new one shows the settings are read back from the
        // config, not kept in the old window.
        delete view;
        StorageFileView* again = Open();
        QCOMPARE(again->CurrentTeam(), quint64(2));
        QCOMPARE(again->SortColumn(), 0);
        QCOMPARE(again->SortOrder(), 1);
        QCOMPARE(again->FileTypeFilter(), QStringLiteral("media"));
        QVERIFY(again->MyFilesOnly());
        QCOMPARE(again->Form().fileList_->viewMode(), QListView::IconMode);
        // Icon mode hides the header.
        QVERIFY(again->Form().fileListHeader_->isHidden());
        delete again;

        // A stored order type 1 opens as sort column 2.
        UserConfig::GetInstance()->SetFileViewFilterOrderType(1);
        StorageFileView* third = Open();
        QCOMPARE(third->SortColumn(), 2);
    }

    // Each row gives: the stored column and order, the clicked section, the order the header
    // reports, and the expected order. Switching to date gives 2 and switching to name gives 1,
    // whatever the header reports. The same column takes the reported order. Section 3 changes
    // neither column nor order.
    void headerTable_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("expectedOrder");
        QTest::newRow("date while by name") << 0 << 1 << 2 << 1 << 2;
        QTest::newRow("name while by date") << 2 << 2 << 0 << 2 << 1;
        QTest::newRow("same column flips") << 2 << 2 << 2 << 1 << 1;
        QTest::newRow("size is not sortable") << 2 << 2 << 3 << 1 << 2;
    }

    void headerTable()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(int, clicked);
        QFETCH(int, reported);
        QFETCH(int, expectedOrder);
        UserConfig::GetInstance()->SetFileViewFilterOrderType(column);
        UserConfig::GetInstance()->SetFileViewAscentType(order);
        StorageFileView* view = Open();
        view->OnHeaderSectionClicked(clicked, QSkinHeaderView::SkinSortOrder(reported));
        QCOMPARE(view->SortColumn(), clicked == 3 ? column : clicked);
        QCOMPARE(view->SortOrder(), expectedOrder);
        // The new order is also written back to the config.
        QCOMPARE(UserConfig::GetInstance()->FileViewAscentType(0), expectedOrder);
    }

    // Opening without a source shows the feed groups of the remembered team and nothing listed;
    // a room opens the chat tab on that room; the bar follows the selection; Escape clears, a
    // second Escape closes.
    void sourcesAndSelection()
    {
        UserConfig::GetInstance()->SetFileViewSelectedTeam(1);
        StorageFileView* view = Open();
        // With no source, the view falls back to the feed groups of remembered team 1, lists
        // nothing, stays in load state 0 and reads "0 selected".
        view->SetCurrentSource(0, 0, 0, QString());
        QCOMPARE(view->CurrentKind(), 0);
        QCOMPARE(view->CurrentTeam(), quint64(1));
        QCOMPARE(view->Model()->rowCount(), 0);
        QCOMPARE(view->Form().fileList_->loadState_, 0);
        QCOMPARE(view->InfoText(), QStringLiteral("0 selected"));

        view->SetCurrentSource(1, 0, 504, QString());
        QCOMPARE(view->CurrentKind(), 1);
        QCOMPARE(view->Model()->roomId_, quint64(504));
        QTRY_VERIFY_WITH_TIMEOUT(view->Model()->rowCount() >= 20, 10000);
        // The fixed 800 x 540 size from Open leaves the viewport exactly 540 high.
        QCOMPARE(view->Form().fileList_->viewport()->height(), 540);
        QCOMPARE(view->NavigationTexts(), (QStringList{"Chat", "Crew"}));
        // Finds the first row whose owner is kAllOnesId (a file without owner) and the first row
        // with a real owner.
        int gone = -1;
        int kept = -1;
        for (int row = 0; row < view->Model()->rowCount(); ++row) {
            if (view->Model()->GetFileInfo(row).owner == kAllOnesId)
                gone = gone < 0 ? row : gone;
            else if (kept < 0)
                kept = row;
        }
        QVERIFY(gone >= 0 && kept >= 0);
        const Ui_StorageFileView& form = view->Form();
        QItemSelectionModel* selection = form.fileList_->selectionModel();
        // With only the ownerless file selected, the link button stays enabled while open and save
        // are disabled.
        selection->select(view->Model()->index(gone, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(form.cloudBtns_->isVisibleTo(view));
        QVERIFY(form.linkBtn_->isEnabled());
        QVERIFY(!form.openBtn_->isEnabled());
        QVERIFY(!form.saveBtn_->isEnabled());
        // Adding a file with an owner to the selection disables all three buttons.
        selection->select(view->Model()->index(kept, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        for (QWidget* button : {form.linkBtn_, form.openBtn_, form.saveBtn_})
            QVERIFY(!button->isEnabled());
        QCOMPARE(view->InfoText(), QStringLiteral("2 selected"));

        // WA_DeleteOnClose makes the second Escape delete the window. QPointer detects that, and
        // QTRY waits because the deletion is deferred.
        const QPointer<StorageFileView> alive(view);
        view->OnEscapeKeyPressed();
        QVERIFY(selection->selectedRows().isEmpty());
        QVERIFY(!form.cloudBtns_->isVisibleTo(view));
        view->OnEscapeKeyPressed();
        QTRY_VERIFY(!alive);

        // Moving from a room to a group switches to kind 0 and clears the room id, so the two
        // sources never mix.
        StorageFileView* next = Open();
        next->SetCurrentSource(1, 0, 504, QString());
        next->SetCurrentSource(1, 760, 0, QString());
        QCOMPARE(next->CurrentKind(), 0);
        QCOMPARE(next->Model()->feedGroupId_, quint64(760));
        QCOMPARE(next->Model()->roomId_, quint64(0));
    }

private:
    // Fixes the list size because paging counts depend on it: 800 x 540 for list paging, 820 x 400
    // for four icon columns. A window that is not exposed only logs a warning.
    StorageFileView* Open(const QSize& listSize = QSize(800, 540))
    {
        auto* view = new StorageFileView(nullptr);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->Form().fileList_->setFixedSize(listSize);
        view->resize(1400, 900);
        view->show();
        if (!QTest::qWaitForWindowExposed(view))
            qWarning("the window was not exposed");
        return view;
    }

    // Returns the targets of the Edge GET requests that match the pattern, as text. Tests use
    // last() as the most recent page asked for.
    QStringList Targets(const QString& path) const
    {
        QStringList targets;
        for (const auto& request : service_.RequestsMatching(Role::Edge, "GET", path))
            targets << QString::fromUtf8(request.target);
        return targets;
    }

    LocalService service_;
    // Filled in initTestCase with groups and a room, and handed to SetUp.
    Session session_;
    QTranslator english_;
};

QTEST_MAIN(TestStorageFileView)
#include "tst_storagefileview.moc"
