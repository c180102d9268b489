// The colleague page's favourites against the local service: the stored document read into the
// tree and written back, the delayed save, the retries of a first load, the wait of a closing
// window, and no edit lost to a failed or overtaken save.

#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "org/DepartmentDlg.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/FavoritesReader.h"
#include "tests/org/ColleagueFixture.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

#include <memory>

using namespace ColleagueFixture;

namespace {

// Delay of the page's save timer, installed in initTestCase; one edit is sent about this long
// after it is made, so unchangedEditSavesTheSameDocument checks the save came no sooner than 280
// ms.
const int kSaveMs = 300;
// Gap between tries of a failed first load; firstLoadRetries checks each pair of GETs is at least
// 90 ms apart.
const int kRetryMs = 100;
// One path pattern, passed to RequestsMatching and Script for both the GET that loads and the PUT
// that saves.
const QString kBookmarkPath = QStringLiteral("/v[13]/user/bookmark");

// The library's own way of writing the document, so that what it reads it writes back alike.
const QByteArray kSalesDocument = R"([{"path":"/","users":[{"memo":"m","team_idx":3,"user_idx":300}]},)"
                                  R"({"path":"/Sales/A/","users":null}])";

// Empty groups "/e<n>/" from `first` to `last`, as the library writes them.
QByteArray EmptyGroups(int first, int last)
{
    // Each entry starts with a comma, so the result is appended after a first element;
    // EmptyGroups(1, 2) gives ,{"path":"/e1/","users":null},{"path":"/e2/","users":null}, and
    // first > last gives nothing.
    QByteArray out;
    for (int i = first; i <= last; ++i)
        out += ",{\"path\":\"/e" + QByteArray::number(i) + "/\",\"users\":null}";
    return out;
}

// A chain of `levels` nested groups ending in an empty one.
QByteArray Chain(int levels)
{
    // Chain(3) gives {"path":"/g1/g2/g3/","users":null}; Chain(0) leaves the path as "/".
    QByteArray path = "/";
    for (int i = 1; i <= levels; ++i)
        path += "g" + QByteArray::number(i) + "/";
    return "{\"path\":\"" + path + "\",\"users\":null}";
}

// A document of `leaves` leaves (one colleague, the chain, empty groups) whose chain has `levels`
// groups, in the order and form the program writes it.
QByteArray LimitDocument(int leaves, int levels)
{
    // Counts leaves as the colleague, the chain's empty end and leaves - 2 empty groups;
    // LimitDocument(5, 2) holds the user, /g1/g2/ and /e1/ to /e3/, five leaves in all.
    return QByteArray("[{\"path\":\"/\",\"users\":[{\"memo\":\"m\",\"team_idx\":3,\"user_idx\":300}]},") + Chain(levels) +
           EmptyGroups(1, leaves - 2) + "]";
}

}  // namespace

// Runs against one local service started once; init puts the service and the org fixtures back
// before each test, and each test builds its own page.
class TestFavoritesStorage : public QObject
{
    Q_OBJECT

private slots:
    // Called once before all tests. If the service or the org setup fails, QVERIFY ends it and Qt
    // Test runs none of the tests.
    void initTestCase()
    {
        QVERIFY(StartService(service_));
        QVERIFY(SetUpOrgTest(english_, settingsFolder_, session_, pictures_));
        OrgSession::GetInstance()->SetHost(&host_);
        DpiUtil::SetScaleFactorForTest(1.0f);
        // The short timers are set here, before any page is built, so saves and retries fall
        // within the tests' waits.
        DepartmentDlg::SetFavoritesTimersForTest(kSaveMs, kRetryMs);
        SetTraceLevel(2);
    }

    void init()
    {
        // Each test starts from a fresh service and a fresh sign-in, so no request counts or
        // faults carry over from the previous test.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        // The default is an empty document, so a test that stores nothing of its own loads an
        // empty section; groupsWrittenDepthFirst relies on this when it expects only its own
        // groups in the save.
        Store("[]");
        EditionConfig::InstallForTest(new EditionConfig);
        session_.me = 8;
        host_.signedIn = true;
        CreateUserConfig(QStringLiteral("storage@vrel.example"));
        StoreSample();
        StoreTeams(3);
        // A department whose name holds a slash, the separator of group paths;
        // departmentWithASlashSurvivesAReload expects it to be written as "R D".
        department_info slashed = Department(3, 46, QStringLiteral("R/D"), 0);
        TeamPool::InsertDepartment(slashed);
        // Rae is the one member of that department, so adding the department to the favourites
        // adds a group that holds only Rae.
        user_info inside = User(3, 350, QStringLiteral("Rae"), 46);
        TeamPool::InsertUser(inside);
    }

    // Detaches the host, provider and pictures from the singletons before this object's members
    // are destroyed, so nothing is left pointing at them.
    void cleanupTestCase()
    {
        delete UserConfig::GetInstance();
        OrgSession::GetInstance()->SetHost(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
        ProfilePictureSource::Install(nullptr);
    }

    void sampleAccountHasFavorites()
    {
        // Resetting again drops the empty document that init stored, so the call below sees the
        // service's sample account.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        // Calls the API directly, with no page, so this checks the service's seed data rather than
        // the tree.
        const get_user_bookmark_Ret ret = CallOnce<get_user_bookmark_Ret>(&Holvikapi::get_user_bookmark, get_user_bookmark_Arg());
        QCOMPARE(ret.http_result, 0);
        QStringList paths;
        for (const bookmark_folder_info& folder : ret.folders)
            paths << folder.path;
        QCOMPARE(paths, (QStringList{QStringLiteral("/"), QStringLiteral("/Project Aurora/"),
                                     QStringLiteral("/Project Aurora/Partners/"), QStringLiteral("/Lunch club/")}));
    }

    // The root path "/" puts its users straight under Favorites, and "/Sales/A/" becomes group
    // Sales with subgroup A.
    void loadBuildsTheSection()
    {
        Store(kSalesDocument);
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        QCOMPARE(Outline(tree->GetFavoritesRoot()), QStringLiteral("Favorites(Person 00,Sales(A))"));
        QCOMPARE(Row(tree->GetFavoritesRoot()->child(0))->info_.memo, QStringLiteral("m"));
        // Exactly one GET: a successful load does not retry.
        QCOMPARE(service_.RequestsMatching(Role::Auth, "GET", kBookmarkPath).size(), 1);
    }

    // The service still receives the request, but with host_ reporting nobody signed in the answer
    // must not fill the section.
    void answerWhileNobodyIsSignedIn()
    {
        Store(kSalesDocument);
        host_.signedIn = false;
        DepartmentDlg page;
        page.ReloadTree();
        QVERIFY(service_.WaitForRequests(Role::Auth, 1, 5000));
        QTRY_COMPARE(page.GetTree()->GetFavoritesState(), int(DepartmentTree::kFavoritesNone));
        QCOMPARE(page.GetTree()->GetFavoritesRoot()->childCount(), 0);
    }

    // A rename to the same name still counts as an edit. The save must come after the timer's
    // delay and carry the stored bytes unchanged, which proves the reader and writer round-trip.
    void unchangedEditSavesTheSameDocument()
    {
        Store(kSalesDocument);
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        QElapsedTimer elapsed;
        elapsed.start();
        tree->RenameGroup(tree->FindFavoritesGroup(QStringLiteral("Sales"), nullptr), QStringLiteral("Sales"));
        // Ends the edit by hand, the way the tree signals it; the save follows on the timer.
        emit tree->sig_FavoritesEditEnded(false);
        const QByteArray body = AwaitPut(1);
        QVERIFY(elapsed.elapsed() >= kSaveMs - 20);
        QCOMPARE(body, kSalesDocument);
        // Only the save's answer brings the state back to Idle.
        QTRY_COMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle));
    }

    // The parent group is written before its subgroup, and each group's users are written inline
    // with it. No end-of-edit signal is emitted here, yet the save still arrives.
    void groupsWrittenDepthFirst()
    {
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        QTreeWidgetItem* group = tree->AddFavoritesGroup(QStringLiteral("G"), nullptr, -1);
        tree->AddFavoriteUser(3, 300, QString(), group, -1);
        QTreeWidgetItem* inner = tree->AddFavoritesGroup(QStringLiteral("B"), group, -1);
        tree->AddFavoriteUser(3, 302, QString(), inner, -1);
        QCOMPARE(AwaitPut(1), QByteArray(R"([{"path":"/G/","users":[{"memo":"","team_idx":3,"user_idx":300}]},)"
                                         R"({"path":"/G/B/","users":[{"memo":"","team_idx":3,"user_idx":302}]}])"));
    }

    // AddToFavorites turns department 46 into a group holding its members. After a reload, the
    // group must read back with the same name, not be split at the slash.
    void departmentWithASlashSurvivesAReload()
    {
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        QVERIFY(tree->AddToFavorites({tree->FindDepartmentItem(3, 46)}, nullptr, false, QPoint(0, 0)));
        QCOMPARE(AwaitPut(1), QByteArray(R"([{"path":"/R D/","users":[{"memo":"","team_idx":3,"user_idx":350}]}])"));
        QTRY_COMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle));
        page->ReloadTree();
        // A second GET shows the reload fetched the document again rather than keeping the tree.
        QTRY_COMPARE(service_.RequestsMatching(Role::Auth, "GET", kBookmarkPath).size(), 2);
        QTRY_COMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle));
        QCOMPARE(Outline(tree->GetFavoritesRoot()), QStringLiteral("Favorites(R D(Rae))"));
    }

    // The service fails the first 11 GETs. The page tries 11 times, once plus 10 retries, then
    // stops in state None; the next reload gets the 12th GET, which succeeds.
    void firstLoadRetries()
    {
        SetFaults(QJsonObject{{QStringLiteral("get_failures"), 11}});
        DepartmentDlg page;
        page.ReloadTree();
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestsMatching(Role::Auth, "GET", kBookmarkPath).size(), 11, 10000);
        // The last answer is in, and it scheduled no retry of its own.
        QVERIFY(WaitForRequestsBack());
        // Retries equal 11 requests minus the first try.
        QCOMPARE(page.GetLoadRetriesForTest(), 10);
        const auto loads = service_.RequestsMatching(Role::Auth, "GET", kBookmarkPath);
        QCOMPARE(loads.size(), 11);
        for (int i = 1; i < loads.size(); ++i)
            QVERIFY(loads.at(i).receivedMs - loads.at(i - 1).receivedMs >= kRetryMs - 10);
        QCOMPARE(page.GetTree()->GetFavoritesState(), int(DepartmentTree::kFavoritesNone));
        // The next reload of the tree loads again.
        page.ReloadTree();
        QTRY_COMPARE(page.GetTree()->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle));
        QCOMPARE(service_.RequestsMatching(Role::Auth, "GET", kBookmarkPath).size(), 12);
    }

    // A held PUT plus a modal dialog: the timer's save is skipped under the modal, and a closing
    // save blocks for its own limit of about 3 s. The edit stays unsaved until the held answer is
    // released.
    void closingWindowWaitsForTheSave()
    {
        // The save's answer held: the close's wait can only end by its own time.
        Answer held = Response::Empty(204);
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Auth, "PUT", kBookmarkPath, held);
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        tree->AddFavoritesGroup(QStringLiteral("G"), nullptr, -1);
        // Also under a modal window, which makes the timer's save wait.
        QDialog modal;
        modal.setModal(true);
        modal.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &modal);
        // Collects the log text written from here on, so the skip message below can be checked.
        AppLog log;
        // Without the closing flag, a save under a modal window only logs that it skipped.
        page->SaveFavorites(false);
        QVERIFY(log.Text().contains(QStringLiteral("save skip!! active modal exist")));
        QElapsedTimer elapsed;
        elapsed.start();
        // The closing save sends despite the modal, then waits until its time runs out, since the
        // answer is held.
        page->SaveFavorites(true);
        const qint64 waited = elapsed.elapsed();
        // Its 3 s, and not much longer.
        QVERIFY2(waited >= 2900 && waited < 3000 + 5000 * TimeFactor(), qPrintable(QString::number(waited)));
        modal.hide();
        // With no answer, the edit still counts as unsaved.
        QCOMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesEditing));
        QTRY_COMPARE(service_.HeldCount(), 1);
        // Only one save went out, the one being held.
        QCOMPARE(service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).size(), 1);
        service_.ReleaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle), 5000);
    }

    // The first PUT fails. The page stays in Editing and saves the same document again, which then
    // reaches the store.
    void failedSaveIsRetried()
    {
        SetFaults(QJsonObject{{QStringLiteral("put_failures"), 1}});
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        // Counts the page's save answers, so the failed answer is known to have come in before the
        // state is checked.
        QSignalSpy answered(page.get(), &DepartmentDlg::sig_put_user_bookmark);
        QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        tree->AddFavoritesGroup(QStringLiteral("G"), nullptr, -1);
        AwaitPut(1);
        QTRY_COMPARE(answered.size(), 1);  // the failed save's answer
        QCOMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesEditing));
        QCOMPARE(AwaitPut(2), QByteArray(R"([{"path":"/G/","users":null}])"));
        QTRY_COMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle));
        QCOMPARE(Stored(), QByteArray(R"([{"path":"/G/","users":null}])"));
    }

    // An edit made while a slow save is on its way must go out in a second save that holds both
    // groups.
    void editDuringASaveIsSavedAfterIt()
    {
        // Each save answer takes 900 ms, three save delays, so H is added while the first save
        // awaits its answer.
        SetFaults(QJsonObject{{QStringLiteral("put_delay_ms"), kSaveMs * 3}});
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        tree->AddFavoritesGroup(QStringLiteral("G"), nullptr, -1);
        AwaitPut(1);
        tree->AddFavoritesGroup(QStringLiteral("H"), nullptr, -1);
        QCOMPARE(AwaitPut(2), QByteArray(R"([{"path":"/G/","users":null},{"path":"/H/","users":null}])"));
        QTRY_COMPARE_WITH_TIMEOUT(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle), 5000);
        // Idle: a tick of the save timer now saves nothing.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).size(), 2);
        QCOMPARE(Stored(), QByteArray(R"([{"path":"/G/","users":null},{"path":"/H/","users":null}])"));
    }

    // Every save in this test fails. A reload while edits are unsaved must not fetch and overwrite
    // them: no second GET, the tree keeps Mine, and the state stays Editing.
    void reloadAfterAFailedSaveKeepsTheEdits()
    {
        Store(kSalesDocument);
        SetFaults(QJsonObject{{QStringLiteral("put_failures"), 100}});
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        tree->AddFavoritesGroup(QStringLiteral("Mine"), nullptr, -1);
        AwaitPut(1);
        page->ReloadTree();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestsMatching(Role::Auth, "GET", kBookmarkPath).size(), 1);
        QCOMPARE(Outline(tree->GetFavoritesRoot()), QStringLiteral("Favorites(Person 00,Sales(A),Mine)"));
        QCOMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesEditing));
        AwaitPut(2);  // and the save goes on trying
    }

    // Clearing the tree, as on logging out, drops the edit: the state goes to None, the save timer
    // stops, and no PUT is sent.
    void logOutDropsAPendingSave()
    {
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        tree->AddFavoritesGroup(QStringLiteral("G"), nullptr, -1);
        page->ClearTree();
        QCOMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesNone));
        // No save is timed any more, and none went out.
        QVERIFY(!page->IsSaveTimedForTest());
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).size(), 0);
    }

    // A document exactly at both reader limits must load, count kMaxLeaves leaves in the tree, and
    // be written back byte for byte after a no-op rename.
    void documentAtTheLimitsSavesBackAlike()
    {
        const QByteArray document = LimitDocument(FavoritesReader::kMaxLeaves, FavoritesReader::kMaxLevels);
        Store(document);
        auto page = LoadedPage();
        DepartmentTree* tree = page->GetTree();
        QCOMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle));
        QVector<DepartmentItemInfo> leaves;
        tree->CollectFavorites(nullptr, leaves);
        QCOMPARE(leaves.size(), FavoritesReader::kMaxLeaves);
        QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        tree->RenameGroup(tree->FindFavoritesGroup(QStringLiteral("e1"), nullptr), QStringLiteral("e1"));
        emit tree->sig_FavoritesEditEnded(false);
        QCOMPARE(AwaitPut(1), document);
    }

    // What the preferences ask for when favourites are turned off: a save only when there is
    // something to save, and then at once, however long its answer takes (4 s here).
    void saveAskedFromOutside_data()
    {
        // state names the page's favourites state when the save is asked for; sent says whether a
        // PUT must go out.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("sent");
        QTest::newRow("loaded, nothing edited") << "idle" << false;
        QTest::newRow("the load's answer held") << "loading" << false;
        QTest::newRow("edited") << "editing" << true;
    }
    void saveAskedFromOutside()
    {
        QFETCH(QString, state);
        QFETCH(bool, sent);
        // Every save's answer takes 4 s, so IsSavePending below shows the save was started at
        // once, before any answer.
        SetFaults(QJsonObject{{QStringLiteral("put_delay_ms"), 4000}});
        std::unique_ptr<DepartmentDlg> page;
        // Holds the one GET, so the page stays in Loading while the save is asked for.
        if (state == QLatin1String("loading")) {
            Answer held(Response::Json(QJsonArray()));
            held.mode = Response::Hold;
            held.times = 1;
            service_.Script(Role::Auth, "GET", kBookmarkPath, held);
            page.reset(new DepartmentDlg);
            page->ReloadTree();
            QTRY_COMPARE(service_.HeldCount(), 1);
            QCOMPARE(page->GetTree()->GetFavoritesState(), int(DepartmentTree::kFavoritesLoading));
        } else {
            page = LoadedPage();
        }
        DepartmentTree* tree = page->GetTree();
        if (state == QLatin1String("editing")) {
            QVERIFY(tree->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
            tree->AddFavoritesGroup(QStringLiteral("G"), nullptr, -1);
        }
        const int before = service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).size();
        page->SaveFavorites(false);
        // Pending only when something was edited; an idle or still-loading section asks for no
        // save.
        QCOMPARE(page->IsSavePending(), sent);
        QTRY_COMPARE(service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).size(), before + (sent ? 1 : 0));
        // Only once: the held load or the slow save is left on its way.
        QVERIFY(WaitForRequestsBack([&state] { return state == QLatin1String("idle") ? 0 : 1; }));
        QCOMPARE(service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).size(), before + (sent ? 1 : 0));
        // Lets the held GET go, so it does not outlive the test.
        service_.ReleaseHeld();
    }

    // The two large shapes go far past the reader's limits; the last two rows are just one past
    // each limit.
    void hostileDocumentIsRefused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QByteArray nested = "[{\"path\":\"";
        // Builds one path "/a/a/.../a/" nested 300,000 levels deep.
        nested += QByteArray("/a").repeated(300000) + "/\",\"users\":null}]";
        QTest::newRow("300,000 nested groups") << nested;
        // /e0/ plus /e1/ to /e19999/ makes 20,000 sibling groups.
        QByteArray siblings = "[{\"path\":\"/e0/\",\"users\":null}" + EmptyGroups(1, 19999) + "]";
        QTest::newRow("20,000 sibling groups") << siblings;
        QTest::newRow("one leaf too many")
            << LimitDocument(FavoritesReader::kMaxLeaves + 1, FavoritesReader::kMaxLevels);
        QTest::newRow("one level too deep")
            << LimitDocument(FavoritesReader::kMaxLeaves, FavoritesReader::kMaxLevels + 1);
    }

    // A refused document must leave nothing shown and no edit possible. Even a closing save sends
    // nothing, so the stored bytes stay untouched.
    void hostileDocumentIsRefused()
    {
        QFETCH(QByteArray, document);
        Store(document);
        DepartmentDlg page;
        page.ReloadTree();
        QVERIFY(service_.WaitForRequests(Role::Auth, 1, 5000));
        QTRY_COMPARE(service_.RequestsMatching(Role::Auth, "GET", kBookmarkPath).size(), 1);
        // Nothing of it is shown, and no edit can start, so nothing replaces the stored document.
        QTRY_COMPARE(page.GetTree()->GetFavoritesState(), int(DepartmentTree::kFavoritesNone));
        QCOMPARE(page.GetTree()->GetFavoritesRoot()->childCount(), 0);
        QVERIFY(!page.GetTree()->SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test")));
        // The forced save, as a closing window asks for, is tried too.
        page.SaveFavorites(true);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).size(), 0);
        QCOMPARE(Stored(), document);
    }

    // levels sets the depth of the first folder's path, and siblings sets the number of folders.
    void hostileDocumentIsReadQuickly_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("siblings");
        QTest::newRow("300,000 nested groups") << 300000 << 1;
        QTest::newRow("20,000 sibling groups") << 1 << 20000;
        QTest::newRow("at the limits") << FavoritesReader::kMaxLevels << FavoritesReader::kMaxLeaves;
    }

    void hostileDocumentIsReadQuickly()
    {
        QFETCH(int, levels);
        QFETCH(int, siblings);
        // Builds the folders directly, with no service: the first one holds the deep path, and the
        // rest are /e1/ onwards.
        QVector<bookmark_folder_info> folders(siblings);
        QString deep = QStringLiteral("/");
        for (int i = 0; i < levels; ++i)
            deep += QStringLiteral("a/");
        for (int i = 0; i < siblings; ++i)
            folders[i].path = i == 0 ? deep : QStringLiteral("/e%1/").arg(i);
        DepartmentTree tree;
        QElapsedTimer timer;
        timer.start();
        QVector<DepartmentItemInfo> leaves;
        // A refused document is not put in the tree; an accepted one is shown and collected back.
        if (FavoritesReader::Read(folders, leaves))
            tree.SetFavorites(leaves);
        QVector<DepartmentItemInfo> shown;
        tree.CollectFavorites(nullptr, shown);
        // Clearing falls inside the timed span, so tearing down a large section must be quick too.
        tree.SetFavorites({});
        const qint64 elapsed = timer.elapsed();
        // Allows 100 ms, scaled by TimeFactor.
        QVERIFY2(elapsed < 100 * TimeFactor(), qPrintable(QString::number(elapsed)));
        // The tree must show just as many leaves as Read produced.
        QCOMPARE(shown.size(), leaves.size());
    }

    void deepSectionIsDeletedWithoutRecursion()
    {
        // Deeper than any document is read: the rows still go one by one, not through a recursion
        // as deep as the section.
        DepartmentTree tree;
        // Creates the favourites root, which the chain below is hung from.
        tree.SetFavorites({});
        QTreeWidgetItem* parent = tree.GetFavoritesRoot();
        QVERIFY(parent);
        // Builds 200,000 nested rows by hand, deeper than the reader accepts; the clear that
        // follows must end without exhausting the stack.
        for (int i = 0; i < 200000; ++i) {
            auto* child = new DepartmentTreeItem;
            child->info_.kind = 2;
            child->info_.favorite = true;
            child->info_.name = QStringLiteral("a");
            parent->addChild(child);
            parent = child;
        }
        tree.SetFavorites({});
        QCOMPARE(tree.GetFavoritesRoot()->childCount(), 0);
    }

private:
    // Stores the document as a string under the same key that Stored and SetFaults use, so faults
    // apply to the document that is stored.
    void Store(const QByteArray& document)
    {
        service_.State().SetValue(QStringLiteral("bookmarks"),
                                  QJsonObject{{QStringLiteral("101"), QString::fromUtf8(document)}});
    }

    // Yields an empty array when nothing is stored, because Qt's missing JSON values convert to
    // empty.
    QByteArray Stored()
    {
        return service_.State().Value(QStringLiteral("bookmarks")).toObject().value(QStringLiteral("101")).toString().toUtf8();
    }

    // Each call replaces all of the faults set before it.
    void SetFaults(const QJsonObject& faults)
    {
        service_.State().SetValue(QStringLiteral("bookmark_faults"), QJsonObject{{QStringLiteral("101"), faults}});
    }

    // A page over the store whose favourites have been loaded.
    std::unique_ptr<DepartmentDlg> LoadedPage()
    {
        // Waits up to 5 s for Idle. On a timeout it only warns and still returns the page, so the
        // test's own checks report the failure.
        std::unique_ptr<DepartmentDlg> page(new DepartmentDlg);
        page->ReloadTree();
        const bool loaded = QTest::qWaitFor(
            [&] { return page->GetTree()->GetFavoritesState() == DepartmentTree::kFavoritesIdle; }, 5000);
        if (!loaded)
            qWarning("the favourites did not load");
        return page;
    }

    // The body of the `count`-th save, once it has arrived.
    QByteArray AwaitPut(int count)
    {
        // Waits up to 8 s (kSaveMs * 10 + 5000) for at least count PUTs. count is 1-based:
        // AwaitPut(2) returns item 1. On a timeout it returns an empty array, so any comparison
        // with it fails.
        if (!QTest::qWaitFor(
                [&] { return service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).size() >= count; },
                kSaveMs * 10 + 5000)) {
            qWarning("save %d did not arrive", count);
            return QByteArray();
        }
        return service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).at(count - 1).body;
    }

    LocalService service_;
    QTranslator english_;
    // The settings folder is removed when the test object is destroyed.
    QTemporaryDir settingsFolder_;
    Session session_;
    Host host_;
    Pictures pictures_;
};

// Builds the application object the tree widgets and the modal dialog need, then runs every
// private slot as a test.
QTEST_MAIN(TestFavoritesStorage)
#include "tst_favoritesstorage.moc"
