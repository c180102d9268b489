// The colleague page and its dialogs without the service: the colleague search and its hits, the
// hidden commands, the context menu by edition and selection, chats, mail and dropped files, the
// group name dialog and the bookmark folder dialog.

#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "edition/CustomData.h"
#include "org/DepartmentDlg.h"
#include "org/DepartmentFavoritesNameDlg.h"
#include "org/DepartmentTree.h"
#include "org/UserBookmarkFolderDlg.h"
#include "tests/org/ColleagueFixture.h"
#include "tests/support/ShortenedText.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"
#include "widgets/SimpleTextEditDlg.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtCore/QUrlQuery>
#include <QtWidgets/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtTest/QtTest>

#include <memory>

using namespace ColleagueFixture;

namespace {

// The page shown and filled from the store, with the favourites of `leaves` loaded.
std::unique_ptr<DepartmentDlg> ShownPage(const QVector<DepartmentItemInfo>& leaves = {})
{
    // The page is shown before ReloadTree fills it from TeamPool; setting the idle favourites
    // state afterwards leaves the tree ready for favourite edits.
    std::unique_ptr<DepartmentDlg> page(new DepartmentDlg);
    page->resize(320, 640);
    page->show();
    page->ReloadTree();
    DepartmentTree* tree = page->GetTree();
    tree->SetFavorites(leaves);
    tree->SetFavoritesState(DepartmentTree::kFavoritesIdle, QStringLiteral("test"));
    return page;
}

QuickChatListWidget* HitList(DepartmentDlg& page)
{
    // Host::CreateHitList gives the page a QuickChatListWidget, so the page's only child of that
    // type is its hit list.
    return page.findChild<QuickChatListWidget*>();
}

QLineEdit* SearchLineOf(DepartmentDlg& page)
{
    return page.findChild<QLineEdit*>(QStringLiteral("searchEdit_"));
}

QStringList HitTexts(DepartmentDlg& page)
{
    QStringList texts;
    QuickChatListWidget* list = HitList(page);
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The entries of the page's context menu opened on `row` (after selecting `selection`).
QStringList MenuFor(DepartmentDlg& page, QTreeWidgetItem* row, const QList<QTreeWidgetItem*>& selection)
{
    // The selection is set first, because the menu's entries depend on the selected rows as well
    // as on the clicked row.
    DepartmentTree* tree = page.GetTree();
    tree->clearSelection();
    for (QTreeWidgetItem* item : selection)
        item->setSelected(true);
    // Scrolling first keeps visualItemRect on screen, so the click point passed to the page lies
    // inside the row.
    tree->scrollToItem(row);
    page.OnDepartmentRButtonClick(tree->viewport()->mapToGlobal(tree->visualItemRect(row).center()), row);
    QStringList entries;
    // The menu is found by its object name; separators are skipped and a submenu is shown in
    // brackets, such as "[Call phone]".
    QMenu* menu = page.findChild<QMenu*>(QStringLiteral("menu_"));
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        entries << (action->menu() ? QStringLiteral("[%1]").arg(action->text()) : action->text());
    }
    // The menu is hidden so the next call starts without it open.
    menu->hide();
    return entries;
}

void SetEmail(quint64 team, quint64 user, const QString& email)
{
    // GetUser returns the stored record, so the address is written straight into TeamPool.
    TeamPool::GetUser(team, user, 0)->email = email;
}

// The edition's telephony: the own user and colleague 300 have a hotline, colleague 301 a mobile.
class Telephony : public CustomData
{
public:
    // 399 is the own user of the telephony test; 300 gets a hotline and 301 a mobile, and every
    // other user gets neither.
    custom_user_info GetUserInfo(quint64 team, quint64 user) override
    {
        custom_user_info info;
        info.team = team;
        info.user = user;
        if (user == 399 || user == 300)
            info.hotline = QStringLiteral("1234");
        if (user == 301)
            info.mobile = QStringLiteral("010-1234");
        return info;
    }
    // Each call is recorded as "kind:team,caller,receiver", so the test can compare both the
    // number that was dialled and who dialled it.
    void RequestCallHotline(quint64 team, quint64 caller, quint64 receiver) override
    {
        calls << QStringLiteral("hotline:%1,%2,%3").arg(team).arg(caller).arg(receiver);
    }
    void RequestCallMobile(quint64 team, quint64 caller, quint64 receiver) override
    {
        calls << QStringLiteral("mobile:%1,%2,%3").arg(team).arg(caller).arg(receiver);
    }

    QStringList calls;
};

QString Translated(const char* context, const char* text)
{
    // Expected texts go through the installed English catalogue, so they match the dialog's texts.
    return QCoreApplication::translate(context, text);
}

}  // namespace

class TestColleagueDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUpOrgTest(english_, settingsFolder_, session_, pictures_));
        OrgSession::GetInstance()->SetHost(&host_);
        GlobalConfig::CreateInstance(nullptr);
        DpiUtil::SetScaleFactorForTest(1.0f);
    }

    // The Session and Host members persist across tests, so their records and the own user are
    // reset here.
    void init()
    {
        InstallEdition(1);
        session_.me = 8;
        session_.calls.clear();
        host_.chats.clear();
        host_.events.clear();
        // A fresh recording desktop for each test, so shell_->urls holds only this test's URLs.
        shell_ = new Shell;
        DesktopShell::InstallForTest(shell_);
        CreateUserConfig(QStringLiteral("colleagues@vrel.example"));
        UserConfig::GetInstance()->SetOrgSuggestChatting(false);
        UserConfig::GetInstance()->SetUserFavorites(true);
        // StoreSample clears TeamPool and StoreTeams adds to it, so teams 1 to 4 are present, with
        // 40 colleagues 400 to 439 in "Flat".
        StoreSample();
        StoreTeams(40);
        // "Zed Desk" holds three colleagues: Zed Alpha and Bob Zed match "zed" by name, and Omega
        // matches only through the e-mail address; Omega's phone serves the number search.
        department_info desk = Department(3, 45, QStringLiteral("Zed Desk"), 0);
        TeamPool::InsertDepartment(desk);
        user_info alpha = User(3, 340, QStringLiteral("Zed Alpha"), 45);
        user_info bob = User(3, 341, QStringLiteral("Bob Zed"), 45);
        user_info omega = User(3, 342, QStringLiteral("Omega"), 45);
        omega.email = QStringLiteral("zed@vrel.example");
        omega.phone = QStringLiteral("(02) 555-0100");
        for (user_info* user : {&alpha, &bob, &omega})
            TeamPool::InsertUser(*user);
    }

    void cleanup() { DesktopShell::InstallForTest(nullptr); }

    void cleanupTestCase()
    {
        // Written back before the settings folder goes.
        delete GlobalConfig::GetInstance();
        delete UserConfig::GetInstance();
        // Host and provider are cleared because both are members that go with the test object.
        OrgSession::GetInstance()->SetHost(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
        ProfilePictureSource::Install(nullptr);
    }

    // ---- search ----

    void placeholderText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("hint");
        // Edition type 4 and type 1 list different search fields.
        QTest::newRow("4") << 4 << QStringLiteral("Search colleagues (Name, Position, Appointment, Department, Phone, E-mail)");
        QTest::newRow("1") << 1
                           << QStringLiteral("Search colleagues (Name, Position, Job title, Department, Phone, E-mail, "
                                             "Main business)");
    }

    void placeholderText()
    {
        QFETCH(int, type);
        QFETCH(QString, hint);
        InstallEdition(type);
        QString cache;
        // The first call fills the empty cache; the second call, with the cache filled, must
        // return the same hint.
        QCOMPARE(DepartmentDlg::GetSearchPlaceholderText(cache), hint);
        QCOMPARE(cache, hint);
        QCOMPARE(DepartmentDlg::GetSearchPlaceholderText(cache), hint);
    }

    // The empty line's hint is shortened only where the whole hint does not fit, measured in the
    // font that paints it, at the text sizes in use.
    void hintShortenedOnlyWhereItDoesNotFit_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("width");
        // Three text scales by two widths make six rows.
        for (const int scale : {100, 125, 150}) {
            for (const int width : {300, 900})
                QTest::addRow("%d%% %d", scale, width) << scale << width;
        }
    }

    void hintShortenedOnlyWhereItDoesNotFit()
    {
        QFETCH(int, scale);
        QFETCH(int, width);
        InstallEdition(4);
        FontHelper::SetTextScale(scale);
        auto page = ShownPage();
        page->resize(width, 640);
        QLineEdit* edit = SearchLineOf(*page);
        // Waits until the layout has widened the edit to the new page width, allowing 40 pixels
        // for margins.
        QTRY_VERIFY(edit->width() > width - 40);
        QString hint;
        DepartmentDlg::GetSearchPlaceholderText(hint);
        const QString why = ShortenedOnlyWhereNeeded(edit, hint);
        // The scale is reset before the check, so a failing row does not leave the larger text for
        // later tests.
        FontHelper::SetTextScale(100);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void hitsInOrder()
    {
        // A favourite of 340 at the root puts a second row of Zed Alpha in the tree, which must
        // not give a second hit.
        auto page = ShownPage({Leaf(QStringLiteral("/"), 3, 340)});
        SearchLineOf(*page)->setText(QStringLiteral("zed"));
        QuickChatListWidget* list = HitList(*page);
        QVERIFY(list->isVisible());
        // The department first; then the hits in a name, by position; the e-mail-only hit last; the
        // favourite copy of Zed Alpha is not a hit.
        QCOMPARE(HitTexts(*page), (QStringList{QStringLiteral("Zed Desk"), QStringLiteral("Zed Alpha"),
                                               QStringLiteral("Bob Zed"), QStringLiteral("Omega")}));
        QCOMPARE(list->currentRow(), 0);
        // Four rows of 80 pixels plus 4.
        QCOMPARE(list->height(), 4 + 4 * 80);
        // The tree counts as busy while hits are listed, and as idle again once the list is
        // hidden.
        QVERIFY(page->GetTree()->IsBusy());

        // The typed digits match "(02) 555-0100" without its brackets, space and dash.
        SearchLineOf(*page)->setText(QStringLiteral("5550100"));
        QCOMPARE(HitTexts(*page), QStringList{QStringLiteral("Omega")});
        // Separators alone would be found in every phone number.
        SearchLineOf(*page)->setText(QStringLiteral("-"));
        QVERIFY(list->isHidden());
        QCOMPARE(list->count(), 0);
        QVERIFY(!page->GetTree()->IsBusy());
    }

    void hitSelectsItsRow()
    {
        auto page = ShownPage();
        // The window must be active for the focus checks after Return.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        DepartmentTree* tree = page->GetTree();
        SearchLineOf(*page)->setFocus();
        SearchLineOf(*page)->setText(QStringLiteral("Flat 25"));
        QCOMPARE(HitTexts(*page), QStringList{QStringLiteral("Flat 25")});
        QTest::keyClick(SearchLineOf(*page), Qt::Key_Return);
        // "Flat 25" is colleague 400 + 25.
        QTreeWidgetItem* row = tree->FindUserItem(3, 425, 0);
        QCOMPARE(tree->currentItem(), row);
        QVERIFY(HitList(*page)->isHidden());
        QVERIFY(tree->hasFocus());
        const int middle = tree->viewport()->height() / 2;
        // The chosen row is scrolled to within one row height of the viewport's middle.
        QVERIFY(qAbs(tree->visualItemRect(row).center().y() - middle) <= tree->visualItemRect(row).height());
        QCOMPARE(SearchLineOf(*page)->text(), QStringLiteral("Flat 25"));
        QCOMPARE(host_.events, QStringList{QStringLiteral("05_Search/0501_Search/050101_Colleagues")});
        QVERIFY(host_.chats.isEmpty());
    }

    void hitOpensAChat()
    {
        // With chat suggestions on, a double click on a hit starts a chat instead of selecting a
        // row.
        UserConfig::GetInstance()->SetOrgSuggestChatting(true);
        session_.me = 305;
        auto page = ShownPage();
        SearchLineOf(*page)->setText(QStringLiteral("Dept"));
        QuickChatListWidget* list = HitList(*page);
        emit list->itemDoubleClicked(list->item(0));
        // The department "Dept" is hit 0; its chat holds the 12 colleagues 300 to 311 without the
        // own user 305, in room 0 with no files.
        QCOMPARE(host_.chats, QStringList{QStringLiteral("3,0,300|301|302|303|304|306|307|308|309|310|311,")});
        QCOMPARE(host_.events, QStringList{QStringLiteral("05_Search/0501_Search/050101_Colleagues")});
        QVERIFY(list->isHidden());
    }

    void clearingTheTreeUnderItsHits()
    {
        auto page = ShownPage();
        SearchLineOf(*page)->setText(QStringLiteral("Person"));
        QuickChatListWidget* list = HitList(*page);
        QCOMPARE(list->count(), 12);
        // Clearing the tree must take down hits that point at its rows.
        page->ClearTree();
        QVERIFY(list->isHidden());
        QCOMPARE(list->count(), 0);
        QVERIFY(!page->HasTreeItems());
        // Pictures asked for rows that are gone, and a Return with nothing listed, do nothing.
        page->OnSearchListScrollStop(QModelIndex(), QModelIndex());
        QTest::keyClick(SearchLineOf(*page), Qt::Key_Return);
        QVERIFY(host_.events.isEmpty());
        page->ReloadTree();
        SearchLineOf(*page)->setText(QStringLiteral("Person 0"));
        // "Person 0" matches Person 00 to Person 09.
        QCOMPARE(list->count(), 10);
    }

    void hitPicturesOnScreen()
    {
        auto page = ShownPage();
        SearchLineOf(*page)->setText(QStringLiteral("Zed"));
        pictures_.requests.clear();
        QuickChatListWidget* list = HitList(*page);
        // Hit 0 is the department; the range from it to an invalid end asks for the three
        // colleague hits in list order.
        page->OnSearchListScrollStop(list->model()->index(0, 0), QModelIndex());
        QCOMPARE(pictures_.requests, (QVector<QPair<quint64, quint64>>{{3, 340}, {3, 341}, {3, 342}}));
        // A range of the earlier, longer list asks nothing of the list shown now.
        const QModelIndex stale = list->model()->index(3, 0);
        SearchLineOf(*page)->setText(QStringLiteral("Omega"));
        pictures_.requests.clear();
        page->OnSearchListScrollStop(stale, QModelIndex());
        QVERIFY(pictures_.requests.isEmpty());
        // The list asks for the pictures of the rows on screen once it rests.
        QTRY_COMPARE(pictures_.requests, (QVector<QPair<quint64, quint64>>{{3, 342}}));
    }

    void hiddenCommands()
    {
        auto page = ShownPage();
        GlobalConfig* config = GlobalConfig::GetInstance();
        // Beta starts off, so the check that follows proves that the commands turned it on.
        config->SetBeta(false);
        // The first pair of commands, each confirmed with Return, turns beta and debug mode on;
        // the second pair turns both off again.
        for (const char* command : {"vixo re", "plarn re"}) {
            SearchLineOf(*page)->setText(QLatin1String(command));
            QTest::keyClick(SearchLineOf(*page), Qt::Key_Return);
        }
        QVERIFY(config->Beta());
        QVERIFY(config->IsDebugMode());
        for (const char* command : {"vixo rem", "plarn rem"}) {
            SearchLineOf(*page)->setText(QLatin1String(command));
            QTest::keyClick(SearchLineOf(*page), Qt::Key_Return);
        }
        QVERIFY(!config->Beta());
        QVERIFY(!config->IsDebugMode());
    }

    void findUserByAccount()
    {
        // With a favourite of 301 as well, the tree holds two rows of that user, and the account
        // still gives 301 once.
        TeamPool::GetUser(3, 301, 0)->account = QStringLiteral("p01");
        auto page = ShownPage({Leaf(QStringLiteral("/"), 3, 301)});
        QCOMPARE(DepartmentDlg::FindUserByAccount(page->GetTree(), 3, QStringLiteral("p01")), quint64(301));
        // The account match is case-sensitive, and it is limited to the team that is given.
        QCOMPARE(DepartmentDlg::FindUserByAccount(page->GetTree(), 3, QStringLiteral("P01")), quint64(0));
        QCOMPARE(DepartmentDlg::FindUserByAccount(page->GetTree(), 4, QStringLiteral("p01")), quint64(0));
    }

    // ---- the menu and its actions ----

    void menuOnTheOwnRow()
    {
        // As the own user, 300 gets only the pages and no chat, note or favourite entry.
        session_.me = 300;
        auto page = ShownPage();
        QTreeWidgetItem* own = page->GetTree()->FindUserItem(3, 300, 0);
        QCOMPARE(MenuFor(*page, own, {own}),
                 (QStringList{QStringLiteral("View posts"), QStringLiteral("View profile")}));
        QTreeWidgetItem* other = page->GetTree()->FindUserItem(3, 301, 0);
        QCOMPARE(MenuFor(*page, other, {other}),
                 (QStringList{QStringLiteral("Chat"), QStringLiteral("Send a note"),
                              QStringLiteral("View posts"), QStringLiteral("View profile"),
                              QStringLiteral("Add to favorites")}));
    }

    void menuOnADepartment_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("entries");
        // Edition 4 offers no chat, edition 1 adds chat and edition 3 adds mail; every edition
        // counts 12 people.
        QTest::newRow("4") << 4 << QStringList{QStringLiteral("Send a note (12 people)"), QStringLiteral("Add to favorites")};
        QTest::newRow("1") << 1
                           << QStringList{QStringLiteral("Chat (12 people)"), QStringLiteral("Send a note (12 people)"),
                                          QStringLiteral("Add to favorites")};
        QTest::newRow("3") << 3
                           << QStringList{QStringLiteral("Chat (12 people)"), QStringLiteral("Send a note (12 people)"),
                                          QStringLiteral("Send a mail (12 people)"), QStringLiteral("Add to favorites")};
    }

    void menuOnADepartment()
    {
        QFETCH(int, type);
        QFETCH(QStringList, entries);
        InstallEdition(type);
        // A colleague of two organizations of the department counts once.
        user_info twice = User(3, 305, QStringLiteral("Person 05"), 42);
        twice.organization_index = 7;
        twice.is_primary = false;
        TeamPool::InsertUser(twice);
        auto page = ShownPage();
        QTreeWidgetItem* dept = page->GetTree()->FindDepartmentItem(3, 42);
        QCOMPARE(dept->childCount(), 13);
        QCOMPARE(MenuFor(*page, dept, {dept}), entries);
    }

    void menuOnFavorites()
    {
        auto page = ShownPage({Leaf(QStringLiteral("/"), 3, 300), Leaf(QStringLiteral("/G/"), 4, 500)});
        DepartmentTree* tree = page->GetTree();
        QTreeWidgetItem* root = tree->GetFavoritesRoot();
        // The favourites root holds colleagues of teams 3 and 4; it offers chat for both and no
        // note.
        QCOMPARE(MenuFor(*page, root, {root}),
                 (QStringList{QStringLiteral("Chat (2 people)"), QStringLiteral("Add group")}));
        QTreeWidgetItem* group = tree->FindFavoritesGroup(QStringLiteral("G"), nullptr);
        QCOMPARE(MenuFor(*page, group, {group}),
                 (QStringList{QStringLiteral("Chat (1 people)"), QStringLiteral("Send a note (1 people)"),
                              QStringLiteral("Add group"), QStringLiteral("Rename group"), QStringLiteral("Delete")}));
        // Child 0 of the root is the favourite of 300, stored at "/".
        QTreeWidgetItem* favorite = root->child(0);
        QCOMPARE(MenuFor(*page, favorite, {favorite}),
                 (QStringList{QStringLiteral("Chat"), QStringLiteral("Send a note"),
                              QStringLiteral("View posts"), QStringLiteral("View profile"),
                              QStringLiteral("Favorites memo"), QStringLiteral("Delete")}));
    }

    void chattingNeedsOneTeam()
    {
        auto page = ShownPage({Leaf(QStringLiteral("/"), 3, 300), Leaf(QStringLiteral("/"), 4, 500)});
        DepartmentTree* tree = page->GetTree();
        QTreeWidgetItem* root = tree->GetFavoritesRoot();
        tree->clearSelection();
        root->child(0)->setSelected(true);
        root->child(1)->setSelected(true);
        Boxes boxes;
        // The selected favourites belong to two teams, so no chat starts.
        page->OnChattingSelectedUser();
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Contains non-invite users.")});
        QVERIFY(host_.chats.isEmpty());

        // With 300 as the own user and only that row left selected, nobody is left to invite.
        session_.me = 300;
        root->child(1)->setSelected(false);
        boxes.calls.clear();
        page->OnChattingSelectedUser();
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/There is no user to invite.")});

        session_.me = 8;
        boxes.calls.clear();
        // Return on the tree chats with the row still selected, the favourite of 300.
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(host_.chats, QStringList{QStringLiteral("3,0,300,")});
        page->OnChattingSinlgeUser(4, 500);
        QCOMPARE(host_.chats.last(), QStringLiteral("4,0,500,"));
    }

    void telephony()
    {
        EditionConfig* edition = InstallEdition(1);
        auto* hook = new Telephony;
        // The edition gets the Telephony hook and click-to-call, so call entries can appear.
        edition->customData_ = hook;
        edition->clickToCall_ = true;
        user_info me = User(3, 399, QStringLiteral("Me"), 43);
        me.account = QStringLiteral("me");
        TeamPool::InsertUser(me);
        TeamPool::GetUser(3, 300, 0)->account = QStringLiteral("p00");
        session_.me = 399;
        session_.myTeams = {3};
        auto page = ShownPage();
        DepartmentTree* tree = page->GetTree();
        QTreeWidgetItem* hotline = tree->FindUserItem(3, 300, 0);
        QCOMPARE(MenuFor(*page, hotline, {hotline}),
                 (QStringList{QStringLiteral("Chat"), QStringLiteral("Send a note"), QStringLiteral("[Call phone]"),
                              QStringLiteral("View posts"), QStringLiteral("View profile"),
                              QStringLiteral("Add to favorites")}));
        // Collects the actions of every submenu of the page's menu, which is where the call
        // entries sit.
        auto phoneMenu = [&] {
            QStringList entries;
            for (QMenu* menu : page->findChild<QMenu*>(QStringLiteral("menu_"))->findChildren<QMenu*>())
                for (QAction* action : menu->actions())
                    entries << action->text();
            return entries;
        };
        QCOMPARE(phoneMenu(), QStringList{QStringLiteral("Hotline")});
        QTreeWidgetItem* mobile = tree->FindUserItem(3, 301, 0);
        MenuFor(*page, mobile, {mobile});
        QCOMPARE(phoneMenu(), QStringList{QStringLiteral("Mobile phone")});
        QTreeWidgetItem* own = tree->FindUserItem(3, 399, 0);
        // The own row offers no call.
        QVERIFY(!MenuFor(*page, own, {own}).contains(QStringLiteral("[Call phone]")));

        tree->clearSelection();
        hotline->setSelected(true);
        // With 300 selected both actions dial 300, and the mobile call goes through as well.
        page->OnCallHotlineAction();
        page->OnCallMobileAction();
        tree->clearSelection();
        mobile->setSelected(true);
        page->OnCallMobileAction();  // 301 has no account
        QCOMPARE(hook->calls, (QStringList{QStringLiteral("hotline:3,399,300"), QStringLiteral("mobile:3,399,300")}));
        // Session persists across tests and init() does not reset myTeams.
        session_.myTeams.clear();
    }

    void singleRowPages()
    {
        auto page = ShownPage();
        DepartmentTree* tree = page->GetTree();
        tree->clearSelection();
        tree->FindUserItem(3, 301, 0)->setSelected(true);
        page->OnProfileAction();
        page->OnPersonalFeedPageAction();
        page->OnSelectedNote();
        tree->clearSelection();
        tree->FindTeamItem(3)->setSelected(true);
        page->OnTeamPageAction();
        // The profile is shown with organisation 0, and the note goes to the one selected
        // colleague.
        QCOMPARE(session_.calls, (QStringList{QStringLiteral("ShowUserProfile:3,301,0"),
                                              QStringLiteral("ShowPersonalFeed:3,301"),
                                              QStringLiteral("ShowNewNote:3,301"), QStringLiteral("ShowTeamFeed:3")}));
    }

    void mail_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("withAddresses");
        // The base is 1993 + extra characters long, so the base plus the 7 characters of "a@x,b@y"
        // comes to 2000 or 2001.
        QTest::newRow("2000 characters") << 0 << true;
        QTest::newRow("2001 characters") << 1 << false;
    }

    void mail()
    {
        QFETCH(int, extra);
        QFETCH(bool, withAddresses);
        EditionConfig* edition = InstallEdition(3);
        SetEmail(3, 300, QStringLiteral("a@x"));
        SetEmail(3, 301, QStringLiteral("b@y"));
        const QString prefix = QStringLiteral("https://mail.example/compose/");
        edition->mailComposeUrl_ = prefix + QString(2000 - 7 - prefix.size() + extra, QLatin1Char('p'));
        auto page = ShownPage();
        DepartmentTree* tree = page->GetTree();
        tree->clearSelection();
        tree->FindUserItem(3, 300, 0)->setSelected(true);
        tree->FindUserItem(3, 301, 0)->setSelected(true);
        Boxes boxes;
        page->OnSelectedMail();
        QCOMPARE(shell_->urls.size(), 1);
        const QString base = edition->mailComposeUrl_;
        if (withAddresses) {
            QCOMPARE(shell_->urls.first().toString(), base + QStringLiteral("?toMail=a@x,b@y"));
            QVERIFY(boxes.calls.isEmpty());
        } else {
            // Past the limit only the base opens, and a notice asks the user to add the addresses
            // in the compose window.
            QCOMPARE(shell_->urls.first().toString(), base);
            QCOMPARE(boxes.Texts(), QStringList{QStringLiteral(
                                        "Notice/Too many colleagues selected. Add your email address directly from "
                                        "the compose window.")});
        }
    }

    void mailAddressesStayItems()
    {
        EditionConfig* edition = InstallEdition(3);
        edition->mailComposeUrl_ = QStringLiteral("https://mail.example/compose");
        SetEmail(3, 300, QStringLiteral("c&d+e@z"));
        // The entry that is no address is left out; "&" and "+" are percent-encoded, so the
        // decoded query splits back into the two addresses.
        SetEmail(3, 301, QStringLiteral("not an address"));
        SetEmail(3, 302, QStringLiteral("f@g"));
        auto page = ShownPage();
        DepartmentTree* tree = page->GetTree();
        tree->clearSelection();
        for (const quint64 user : {300, 301, 302})
            tree->FindUserItem(3, user, 0)->setSelected(true);
        page->OnSelectedMail();
        QCOMPARE(shell_->urls.size(), 1);
        const QUrl url = shell_->urls.first();
        QCOMPARE(url.toString(), QStringLiteral("https://mail.example/compose?toMail=c%26d%2Be@z,f@g"));
        const QString items = QUrlQuery(url).queryItemValue(QStringLiteral("toMail"), QUrl::FullyDecoded);
        QCOMPARE(items.split(QLatin1Char(',')), (QStringList{QStringLiteral("c&d+e@z"), QStringLiteral("f@g")}));
    }

    void filesDroppedWithADepartmentSelected_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("chats");
        QTest::newRow("yes") << int(QMessageBox::Yes)
                             << QStringList{QStringLiteral("3,0,300|301|302|303|304|305|306|307|308|309|310|311,a.txt")};
        QTest::newRow("no") << int(QMessageBox::No) << QStringList();
    }

    void filesDroppedWithADepartmentSelected()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, chats);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("a.txt")));
        // Opening for writing creates the empty file, which makes it an existing local file.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QList<QUrl> urls{QUrl::fromLocalFile(file.fileName()), QUrl::fromLocalFile(folder.filePath(QStringLiteral("b")))};
        auto page = ShownPage();
        DepartmentTree* tree = page->GetTree();
        tree->clearSelection();
        tree->FindDepartmentItem(3, 42)->setSelected(true);
        Boxes boxes;
        boxes.answers << QMessageBox::StandardButton(answer);
        page->OnDropFile(urls);
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.calls.first().text, QStringLiteral("Are you sure you want to send the file to Dept?"));
        QCOMPARE(boxes.calls.first().yes_text, QStringLiteral("Yes"));
        QCOMPARE(boxes.calls.first().no_text, QStringLiteral("No"));
        QCOMPARE(host_.chats, chats);

        // Nothing that is an existing local file: no question.
        QList<QUrl> remote{QUrl(QStringLiteral("https://example.test/a.txt"))};
        page->OnDropFile(remote);
        // Still one: the remote URL asked nothing.
        QCOMPARE(boxes.calls.size(), 1);
    }

    // ---- dialogs ----

    void nameDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Outer spaces are trimmed, a line break becomes a space, an ampersand stays, blanks only
        // are refused, and a slash is refused while the text stays.
        QTest::newRow("trimmed") << QStringLiteral("  ab  ") << QStringLiteral("ab") << QString();
        QTest::newRow("line break") << QStringLiteral("a\nb") << QStringLiteral("a b") << QString();
        QTest::newRow("ampersand") << QStringLiteral("R&D") << QStringLiteral("R&D") << QString();
        QTest::newRow("spaces") << QStringLiteral("   ") << QString()
                                << Translated("DepartmentFavoritesNameDlg", "You can not create an empty name group.");
        QTest::newRow("slash") << QStringLiteral("R/D") << QStringLiteral("R/D")
                               << Translated("DepartmentFavoritesNameDlg",
                                             "Contains invalid characters.\nThese characters are not allowed: \\ / \" < > |");
    }

    void nameDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, message);
        DepartmentFavoritesNameDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Group name"));
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit_"));
        edit->setText(typed);
        Boxes boxes;
        QTest::mouseClick(dialog.findChild<QSkinButton*>(QStringLiteral("okBtn_")), Qt::LeftButton);
        // Whether accepted or refused, the edit shows the normalised name selected.
        QCOMPARE(edit->text(), name);
        QCOMPARE(edit->selectedText(), name);
        if (message.isEmpty()) {
            QVERIFY(boxes.calls.isEmpty());
            // On success the dialog finishes with QMessageBox::Ok as its result and hides.
            QCOMPARE(dialog.result(), int(QMessageBox::Ok));
            QVERIFY(dialog.isHidden());
            QCOMPARE(dialog.GetName(), name);
        } else {
            QCOMPARE(boxes.calls.size(), 1);
            QCOMPARE(boxes.calls.first().title, Translated("DepartmentFavoritesNameDlg", "error"));
            QCOMPARE(boxes.calls.first().text, message);
            QVERIFY(dialog.isVisible());
        }
    }

    void nameDialogTakesFiftyCharacters()
    {
        DepartmentFavoritesNameDlg dialog;
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit_"));
        QTest::keyClicks(edit, QString(51, QLatin1Char('n')));
        // The 51st character is dropped, so the edit holds 50.
        QCOMPARE(edit->text().size(), 50);
    }

    void folderDialogOpensOnTheRoot()
    {
        UserBookmarkFolderDlg dialog;
        // One favourite under A and an empty group B; the folder dialog shows groups only, so the
        // colleague's row is hidden.
        dialog.SetInitData({Leaf(QStringLiteral("/A/"), 3, 300), Leaf(QStringLiteral("/B/"))});
        dialog.show();
        DepartmentTree* tree = dialog.GetTree();
        QTreeWidgetItem* root = tree->GetFavoritesRoot();
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{root});
        QVERIFY(root->isExpanded());
        QVERIFY(tree->FindFavoritesItem({QStringLiteral("A"), QStringLiteral("Person 00")}, 3, 300)->isHidden());
        QTest::mouseClick(dialog.findChild<QSkinButton*>(QStringLiteral("okButton_")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepting with the root selected gives an empty path.
        QCOMPARE(dialog.GetSelectedPath(), QStringList());

        auto menu = [&](QTreeWidgetItem* row) {
            tree->clearSelection();
            row->setSelected(true);
            dialog.OnDepartmentRButtonClick(tree->viewport()->mapToGlobal(tree->visualItemRect(row).center()), row);
            QStringList entries;
            for (QAction* action : dialog.findChild<QMenu*>(QStringLiteral("menu_"))->actions())
                entries << action->text();
            return entries;
        };
        // Shown again, because accepting hid the dialog.
        dialog.show();
        QCOMPARE(menu(root), QStringList{QStringLiteral("Add group")});
        QCOMPARE(menu(tree->FindFavoritesGroup(QStringLiteral("A"), nullptr)),
                 (QStringList{QStringLiteral("Add group"), QStringLiteral("Rename group"), QStringLiteral("Delete")}));
        // F2 and Delete on the root do nothing.
        tree->clearSelection();
        root->setSelected(true);
        dialog.OnRenameFavoritesAction();
        dialog.OnDelFavoritesAction();
        // Rename and delete on the root leave the favourites state idle.
        QCOMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle));
    }

    void folderDialogGroupNames()
    {
        UserBookmarkFolderDlg dialog;
        dialog.SetInitData({Leaf(QStringLiteral("/A/")), Leaf(QStringLiteral("/B/"))});
        dialog.show();
        DepartmentTree* tree = dialog.GetTree();
        Boxes boxes;
        QStringList presets;
        // Each answer records the name preset in the dialog, types the given name and presses OK.
        auto type = [&presets](const QString& name) {
            return [&presets, name](DepartmentFavoritesNameDlg* name_dialog) {
                auto* edit = name_dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit_"));
                presets << edit->text();
                edit->setText(name);
                name_dialog->OnOkButtonClicked();
            };
        };
        {
            // The answers live only in this block, so their timer stops before the checks that
            // follow.
            ModalAnswers<DepartmentFavoritesNameDlg> answers({type(QStringLiteral("A")), type(QStringLiteral("C"))});
            dialog.OnAddFavoritesGroupAction();
            // "A" repeats an existing group, so an error shows and the name dialog opens again,
            // this time answered with "C".
            QCOMPARE(answers.seen, 2);
        }
        QCOMPARE(presets, (QStringList{QString(), QString()}));
        QCOMPARE(boxes.Texts(), QStringList{Translated("DepartmentFavoritesNameDlg", "error") + QLatin1Char('/')
                                            + Translated("DepartmentFavoritesNameDlg",
                                                         "There is already the same group name.")});
        QCOMPARE(Outline(tree->GetFavoritesRoot()), QStringLiteral("Favorites(A,B,C)"));
        // The new group leaves the tree in the editing state.
        QCOMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesEditing));

        boxes.calls.clear();
        presets.clear();
        tree->clearSelection();
        tree->FindFavoritesGroup(QStringLiteral("A"), nullptr)->setSelected(true);
        {
            // Renaming A to "B" clashes with the sibling and reopens the dialog; "A", its own
            // name, then closes it without any change.
            ModalAnswers<DepartmentFavoritesNameDlg> answers({type(QStringLiteral("B")), type(QStringLiteral("A"))});
            dialog.OnRenameFavoritesAction();
            QCOMPARE(answers.seen, 2);
        }
        QCOMPARE(presets, (QStringList{QStringLiteral("A"), QStringLiteral("A")}));
        QCOMPARE(boxes.calls.size(), 1);  // the sibling's name; the own name closes silently
        QCOMPARE(Outline(tree->GetFavoritesRoot()), QStringLiteral("Favorites(A,B,C)"));
    }

    void folderDialogEditsStandAfterCancel()
    {
        auto page = ShownPage({Leaf(QStringLiteral("/A/")), Leaf(QStringLiteral("/B/"))});
        DepartmentTree* tree = page->GetTree();
        tree->clearSelection();
        tree->FindUserItem(3, 300, 0)->setSelected(true);
        QSignalSpy ended(tree, &DepartmentTree::sig_FavoritesEditEnded);
        {
            // Deletes group A in the folder dialog and then cancels it.
            ModalAnswers<UserBookmarkFolderDlg> answers({[](UserBookmarkFolderDlg* dialog) {
                DepartmentTree* folders = dialog->GetTree();
                folders->clearSelection();
                folders->FindFavoritesGroup(QStringLiteral("A"), nullptr)->setSelected(true);
                dialog->OnDelFavoritesAction();
                QTest::mouseClick(dialog->findChild<QSkinButton*>(QStringLiteral("cancelButton_")), Qt::LeftButton);
            }});
            page->OnAddFavoritesAction();
            QCOMPARE(answers.seen, 1);
        }
        // The deletion of A remains in the page's favourites after the cancel, and the edit-ended
        // signal carries true.
        QCOMPARE(Outline(tree->GetFavoritesRoot()), QStringLiteral("Favorites(B)"));
        QCOMPARE(ended.last().first().toBool(), true);

        tree->clearSelection();
        tree->FindUserItem(3, 300, 0)->setSelected(true);
        tree->FindUserItem(3, 301, 0)->setSelected(true);
        {
            ModalAnswers<UserBookmarkFolderDlg> answers({[](UserBookmarkFolderDlg* dialog) {
                DepartmentTree* folders = dialog->GetTree();
                folders->clearSelection();
                folders->FindFavoritesGroup(QStringLiteral("B"), nullptr)->setSelected(true);
                // Both selected colleagues are added under group B.
                QTest::mouseClick(dialog->findChild<QSkinButton*>(QStringLiteral("okButton_")), Qt::LeftButton);
            }});
            page->OnAddFavoritesAction();
        }
        QCOMPARE(Outline(tree->GetFavoritesRoot()), QStringLiteral("Favorites(B(Person 00,Person 01))"));
    }

    void favoriteMemo()
    {
        auto page = ShownPage({Leaf(QStringLiteral("/G/"), 3, 300, QStringLiteral("old"))});
        DepartmentTree* tree = page->GetTree();
        QTreeWidgetItem* favorite = tree->FindFavoritesItem({QStringLiteral("G"), QStringLiteral("Person 00")}, 3, 300);
        tree->clearSelection();
        favorite->setSelected(true);
        QString title;
        QString preset;
        {
            ModalAnswers<SimpleTextEditDlg> answers({[&](SimpleTextEditDlg* dialog) {
                title = dialog->windowTitle();
                auto* edit = dialog->findChild<ContentsEdit*>(QStringLiteral("inputEdit_"));
                QVector<TagRange> ranges;
                // The memo dialog opens preset with the stored memo.
                preset = edit->GetPlainContents(ranges);
                edit->SetPlainContents(QStringLiteral("new memo"), {}, true);
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("applyButton_")), Qt::LeftButton);
            }});
            page->OnMemoFavoritesAction();
        }
        // The title names the favourite's colleague.
        QCOMPARE(title, QStringLiteral("Favorites memo (Person 00)"));
        QCOMPARE(preset, QStringLiteral("old"));
        QCOMPARE(Row(tree->FindFavoritesItem({QStringLiteral("G"), QStringLiteral("Person 00")}, 3, 300))->info_.memo,
                 QStringLiteral("new memo"));
    }

    void deleteAsks()
    {
        auto page = ShownPage({Leaf(QStringLiteral("/G/H/"), 3, 300), Leaf(QStringLiteral("/K/"))});
        DepartmentTree* tree = page->GetTree();
        QTreeWidgetItem* group = tree->FindFavoritesGroup(QStringLiteral("G"), nullptr);
        tree->clearSelection();
        group->setSelected(true);
        // The child row goes with its selected group, so a single question covers both.
        group->child(0)->setSelected(true);  // a row below a selected row goes with it
        Boxes boxes;
        boxes.answers << QMessageBox::No;
        page->OnDelFavoritesAction();
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.calls.first().title, QStringLiteral("Notice"));
        // Answering No keeps every row and leaves the state idle.
        QCOMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle));
        QCOMPARE(Outline(tree->GetFavoritesRoot()), QStringLiteral("Favorites(G(H(Person 00)),K)"));
        boxes.answers << QMessageBox::Yes;
        page->OnDelFavoritesAction();
        // Yes removes G together with H and Person 00, and K remains.
        QCOMPARE(Outline(tree->GetFavoritesRoot()), QStringLiteral("Favorites(K)"));
    }

private:
    QTranslator english_;
    QTemporaryDir settingsFolder_;
    Session session_;
    Host host_;
    Pictures pictures_;
    // Replaced with a new recording desktop in each init().
    Shell* shell_ = nullptr;
};

QTEST_MAIN(TestColleagueDlg)
#include "tst_colleaguedlg.moc"
