// The top bar's services: image and download-folder choice, invitation rights, display names,
// room and cover pictures, the note box, the search and ordering windows, and the forwarders to
// the feed tab (nothing without one).

#include "tests/main/HeadFixture.h"
#include "tests/support/AnalyticsHits.h"

#include "api/MessageRecords.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPixmap.h"
#include "app/GlobalConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "events/ResponseEventThread.h"
#include "feed/groups/FeedGroupOrderingDlg.h"
#include "feed/groups/FeedGroupOrderingList.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupUserDlg.h"
#include "feed/list/FeedListView.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/tab/MainFeedWidget.h"
#include "image/PixPool.h"
#include "login/AgreementDlg.h"
#include "main/ChangeViewWidget.h"
#include "note/NewNoteWidget.h"
#include "note/NoteDraft.h"
#include "note/NoteBoxDlg.h"
#include "note/NoteSearchWidget.h"
#include "note/NoteWidget.h"
#include "storage/StorageFileView.h"
#include "widgets/SearchEdit.h"
#include "org/DepartmentDlg.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "profile/UserExtra.h"

#include <QtWidgets/QComboBox>
#include "resources/HolvikResources.h"
#include "search/SearchRetFeedWidget.h"
#include "search/SearchRetMsgWidget.h"
#include "search/SearchWidget.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSplitter>

using namespace HeadFixture;

namespace {

// The boundary the image-file rows probe: a file of exactly this many bytes passes, and one byte
// more brings up the size error box instead of a path.
constexpr qint64 kLimit = 104857600;

// A file of the size that takes no room on disk.
QString SizedFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    // The file lives inside the caller's temporary directory, so it disappears together with that
    // QTemporaryDir when the test ends.
    const QString path = dir.filePath(name);
    QFile file(path);
    // resize() grows the freshly opened empty file to the wanted length without writing data. A
    // failure to open or to resize returns an empty string, which every caller checks with QVERIFY
    // before handing the path to the chooser.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

// Builds a download request for team 1 carrying `files` default file entries. A zero count checks
// that nothing is asked, and `open` selects the open mode that skips the folder chooser.
file_download_info Download(int files, bool open)
{
    file_download_info request;
    request.team = 1;
    request.open = open;
    for (int i = 0; i < files; ++i)
        request.files.append(file_info());
    return request;
}

// A team-1 feed group named "Group N". `star` marks it as a favorite, which decides whether the
// ordering dialog lists it and whether "There is no Favorite List." is shown.
feedgroups_info Group(quint64 index, bool star)
{
    feedgroups_info group;
    group.team = 1;
    group.feedgroup = index;
    group.groupname = QStringLiteral("Group %1").arg(index);
    group.star = star;
    return group;
}

// A team record whose invite_user text ("all", "admin" or empty in the data rows) is what
// CanInviteMembers is checked against.
team_info InviteTeam(quint64 index, const char* inviteUser)
{
    team_info team;
    team.index = index;
    team.name = QStringLiteral("Team %1").arg(index);
    team.invite_user = QLatin1String(inviteUser);
    return team;
}

// The text of the Qt message box that opens meanwhile; it is answered with OK.
class QtBoxWatch : public QObject
{
public:
    // Polls every 10 ms. A modal QMessageBox runs its own event loop, so this timer still fires
    // while the call under test is blocked, and accepting the box lets that call return. QObject
    // destruction stops the timer, so the watch lives only as long as its scope.
    QtBoxWatch() { timer_ = startTimer(10); }
    void timerEvent(QTimerEvent*) override
    {
        // With no modal window, or with a modal that is not a QMessageBox, the cast yields null
        // and the tick does nothing.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->accept();
        }
    }
    // The texts of the boxes seen, in the order they appeared. accept() closes each box, so later
    // ticks no longer find it and no box is recorded twice.
    QStringList texts;

private:
    int timer_ = 0;
};

}  // namespace

// A QtTest suite. Each private slot is one test, run in declaration order, and init() and
// cleanup() wrap every test so that each one starts from a reset service, a new chooser stub and
// no windows left over.
class TestHeadServices : public QObject
{
    Q_OBJECT

    LocalService service_;
    // Records every message box shown through the fixture (title, text, yes-button text) and the
    // button each one answers with. init() empties the record and sets the answer back to Ok.
    Boxes boxes_;
    // A stub file chooser, installed fresh in each init(). Each call is recorded as
    // "file:title|folder|filter" or "folder:title|folder", and the stub returns `file` or
    // `chosenFolder`, where an empty value behaves as a cancelled choice.
    StubChooser* chooser_ = nullptr;

    // The singleton belongs to whichever user was created last, so within a test it must be read
    // after FreshSettings.
    static UserConfig* Settings() { return UserConfig::GetInstance(); }

    // Fresh download settings of a user of their own.
    static void FreshSettings()
    {
        // A config for a dedicated user keeps download paths stored by earlier tests, or by other
        // users, out of these checks.
        CreateUserConfig(QStringLiteral("folders@vrel.example"));
        // Routing on with no stored target sends downloads through the chooser.
        // storedFolderThatWasDeleted turns routing off to make the stored target take over
        // instead.
        Settings()->SetDownPathRouting(true);
        Settings()->SetDownPathTarget(QString());
        // FirstFileDownload true makes the first folder choice ask whether to keep that folder,
        // and an empty last-open folder makes the chooser start at its default place.
        Settings()->SetFirstFileDownload(true);
        Settings()->SetLastOpenDirPath(QString());
    }

private slots:
    void initTestCase()
    {
        // On failure the message shows the local service's own error string, not just the failed
        // expression.
        QVERIFY2(StartTestCase(service_, boxes_), qPrintable(service_.ErrorString()));
    }

    void init()
    {
        // Every test gets a service reset to its initial data. A new chooser stub is installed, so
        // the call list starts empty and no file or folder is chosen unless the test sets one.
        QVERIFY(ResetService(service_));
        chooser_ = new StubChooser;
        HeadFileChooser::InstallForTest(chooser_);
        boxes_.shown.clear();
        boxes_.answer = QMessageBox::Ok;
    }

    void cleanup()
    {
        // Signing out first lets the feed tab take its own windows with it (note viewers, storage
        // view, editors). After that the global test hooks are reset: chooser, agreement result,
        // edition type and analytics collection.
        SignOut();
        HeadFileChooser::InstallForTest(nullptr);
        AgreementDlg::SetResultForTest(-1);
        // Edition type 4 is the state the other tests start from. Several tests switch to 3 to
        // reach the agreement, notice-device, display-name and folder paths.
        EditionConfig::GetInstance()->editionType_ = 4;
        AnalyticsHits::Collect(service_, false);
        // A window may take others with it (its menus are windows too).
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<NoteBoxDlg*>(window) || qobject_cast<SearchWidget*>(window))
                windows << window;
        }
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
    }

    void cleanupTestCase()
    {
        EndTestCase(service_);
    }

    // ---- an image file

    void selectImageFile_data()
    {
        // Each row gives a file size and the boxes expected as "title|text". No box means the file
        // is accepted.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("exactly 100 MiB") << kLimit << QStringList();
        QTest::newRow("one byte more") << kLimit + 1 << QStringList{QStringLiteral("Error|Please select below the 100MB file.")};
        // A zero-length file is refused with its own message, separate from the size limit.
        QTest::newRow("empty") << qint64(0) << QStringList{QStringLiteral("Error|The file size is zero. Please try again.")};
    }
    void selectImageFile()
    {
        QFETCH(qint64, size);
        QFETCH(QStringList, boxes);
        FreshSettings();
        QTemporaryDir dir;
        chooser_->file = SizedFile(dir, QStringLiteral("picture.png"), size);
        QVERIFY(!chooser_->file.isEmpty());
        QString path;
        // SelectImageFile reports true and fills `path` only when no error box was shown. On
        // refusal `path` stays empty.
        QCOMPARE(Head()->SelectImageFile(nullptr, &path), boxes.isEmpty());
        QCOMPARE(path, boxes.isEmpty() ? chooser_->file : QString());
        QCOMPARE(boxes_.Texts(), boxes);
        // With fresh settings the chooser opens in the pictures folder, and only the image
        // extensions are offered.
        QCOMPARE(chooser_->calls, (QStringList{QStringLiteral("file:Select Image Files|%1|Image Files (*.png *.jpg *.bmp *.gif *.tif)")
                                                   .arg(CommonUtil::GetPicturesFolder())}));
        // The chosen file's folder is stored as the last open folder even for the refused rows.
        QCOMPARE(Settings()->LastOpenDirPath(), QDir(dir.path()).absolutePath());
        // The next choice starts where this one ended.
        chooser_->file.clear();
        // An empty chooser result counts as cancelled and gives false. The second call's start
        // folder, between the separators, is the folder stored by the first choice.
        QVERIFY(!Head()->SelectImageFile(nullptr, &path));
        QVERIFY(chooser_->calls.last().contains(QLatin1Char('|') + QDir(dir.path()).absolutePath() + QLatin1Char('|')));
    }

    void selectImageFileAfterTheAgreement()
    {
        FreshSettings();
        QTemporaryDir dir;
        chooser_->file = SizedFile(dir, QStringLiteral("picture.png"), 10);
        // Under edition type 3 the agreement dialog comes before the chooser. Result 0 stops the
        // selection before the chooser is called, and result 1 lets it run normally.
        EditionConfig::GetInstance()->editionType_ = 3;
        QString path;
        AgreementDlg::SetResultForTest(0);
        QVERIFY(!Head()->SelectImageFile(nullptr, &path));
        QVERIFY(chooser_->calls.isEmpty());
        AgreementDlg::SetResultForTest(1);
        QVERIFY(Head()->SelectImageFile(nullptr, &path));
        QCOMPARE(path, chooser_->file);
    }

    // ---- a download folder

    void downloadWithoutFilesAsksNothing()
    {
        FreshSettings();
        QString folder;
        // Zero files makes both the choose mode and the open mode return false, without a chooser
        // call and without touching `folder`.
        QVERIFY(!Head()->SelectDownloadFolder(nullptr, Download(0, false), &folder));
        QVERIFY(!Head()->SelectDownloadFolder(nullptr, Download(0, true), &folder));
        QVERIFY(chooser_->calls.isEmpty());
        QVERIFY(folder.isEmpty());
    }

    void openModeUsesTheProgramsFileFolder()
    {
        FreshSettings();
        const QString files = CommonUtil::GetFileFolder();
        // The program's file folder is removed first, so the check below shows that open mode
        // creates it again rather than finding it.
        QVERIFY(QDir(files).removeRecursively());
        QString folder;
        QVERIFY(Head()->SelectDownloadFolder(nullptr, Download(1, true), &folder));
        // Open mode returns that folder directly and never calls the chooser.
        QCOMPARE(folder, files);
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(chooser_->calls.isEmpty());
    }

    void storedFolderThatWasDeleted()
    {
        FreshSettings();
        QString gone;
        {
            QTemporaryDir dir;
            // The QTemporaryDir is destroyed at the end of this block, so `gone` names a folder
            // that no longer exists.
            gone = dir.path();
        }
        // Routing off makes the stored target be used as it is. Because that folder is gone, a
        // "Notice|Invalid Path." box appears and there is no fallback to the chooser.
        Settings()->SetDownPathRouting(false);
        Settings()->SetDownPathTarget(gone);
        QString folder;
        QVERIFY(!Head()->SelectDownloadFolder(nullptr, Download(1, false), &folder));
        QCOMPARE(boxes_.Texts(), QStringList{QStringLiteral("Notice|Invalid Path.")});
        QVERIFY(chooser_->calls.isEmpty());
    }

    void firstChoiceAsksOnce_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("yes: later downloads go there") << true;
        QTest::newRow("no: later downloads ask again") << false;
    }
    void firstChoiceAsksOnce()
    {
        QFETCH(bool, keep);
        FreshSettings();
        QTemporaryDir dir;
        chooser_->chosenFolder = dir.path();
        boxes_.answer = keep ? QMessageBox::Yes : QMessageBox::No;
        QString folder;
        // The first download with FirstFileDownload set opens the chooser in the downloads folder
        // and then asks the keep question once. The folder is returned whatever the answer.
        QVERIFY(Head()->SelectDownloadFolder(nullptr, Download(2, false), &folder));
        QCOMPARE(folder, dir.path());
        QCOMPARE(chooser_->calls, QStringList{QStringLiteral("folder:Select Directory|") + CommonUtil::GetDownloadsFolder()});
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown.first().text, QStringLiteral("Would you like to use the path to your current storage when "
                                                           "you download?\n(It can be changed in the preferences)"));
        // The yes button's text is overridden to "yes".
        QCOMPARE(boxes_.shown.first().yes_text, QStringLiteral("yes"));
        QCOMPARE(Settings()->LastOpenDirPath(), dir.path());

        // The second download never repeats the question. "Yes" stored the folder, so the chooser
        // stays at one call, while "No" brings the chooser up again for a second call.
        folder.clear();
        QVERIFY(Head()->SelectDownloadFolder(nullptr, Download(1, false), &folder));
        QCOMPARE(folder, dir.path());
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(chooser_->calls.size(), keep ? 1 : 2);
    }

    // The storage windows' question (through the session provider) asks even for an empty selection.
    void storageWindowsAskForTheFolder()
    {
        FreshSettings();
        QTemporaryDir dir;
        chooser_->chosenFolder = dir.path();
        boxes_.answer = QMessageBox::No;
        QString folder;
        // The session provider's variant takes no download request, so there is no file count for
        // it to skip on; it still opens the chooser.
        QVERIFY(OrgSession::GetInstance()->GetProvider()->SelectDownloadFolder(nullptr, &folder));
        QCOMPARE(folder, dir.path());
        QCOMPARE(chooser_->calls.size(), 1);
    }

    void unwritableFolder()
    {
        FreshSettings();
        QTemporaryDir dir;
        // A regular file stands for a folder nobody may write (root writes everywhere).
        chooser_->chosenFolder = SizedFile(dir, QStringLiteral("not-a-folder"), 1);
        QtBoxWatch watch;
        QString folder;
        // The refusal comes through a real QMessageBox, which is why QtBoxWatch collects it
        // instead of the boxes_ record.
        QVERIFY(!Head()->SelectDownloadFolder(nullptr, Download(1, false), &folder));
        QCOMPARE(watch.texts, QStringList{QStringLiteral("The folder does not have write permissions.")});
        QVERIFY(folder.isEmpty());
        // Nothing is remembered after a refused folder: the last open folder stays empty and
        // FirstFileDownload stays set, so the next download asks again.
        QCOMPARE(Settings()->LastOpenDirPath(), QString());
        QVERIFY(Settings()->FirstFileDownload());
    }

    void cancelledChoice()
    {
        FreshSettings();
        QString folder;
        // No chosenFolder set means a cancelled choice: false, one chooser call, and no keep
        // question.
        QVERIFY(!Head()->SelectDownloadFolder(nullptr, Download(1, false), &folder));
        QCOMPARE(chooser_->calls.size(), 1);
        QVERIFY(boxes_.shown.isEmpty());
    }

    // ---- rights and names

    void canInviteMembers_data()
    {
        // Columns: edition type, the user's team, the invite_user text of both teams, whether the
        // user has the admin role, whether the edition has an invitation address, and the expected
        // answer.
        QTest::addColumn<int>("type");
        QTest::addColumn<quint64>("team");
        QTest::addColumn<QString>("inviteUser");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("inviteAddress");
        QTest::addColumn<bool>("allowed");
        // The first three rows differ only in edition type and team. Under type 4, team 1 is
        // refused even with "all" and an admin role, while team 2 is allowed, and type 0 allows
        // team 1.
        QTest::newRow("type 4, team 1, all") << 4 << quint64(1) << "all" << true << true << false;
        QTest::newRow("type 4, team 2, all") << 4 << quint64(2) << "all" << false << true << true;
        QTest::newRow("type 0, team 1, all") << 0 << quint64(1) << "all" << false << true << true;
        QTest::newRow("admin, not an administrator") << 4 << quint64(2) << "admin" << false << true << false;
        QTest::newRow("admin, an administrator") << 4 << quint64(2) << "admin" << true << true << true;
        // An empty invite_user refuses even an administrator. A missing invitation address refuses
        // every case, and so does a team that is not in the pool (7).
        QTest::newRow("nobody") << 4 << quint64(2) << "" << true << true << false;
        QTest::newRow("no invitation page") << 4 << quint64(2) << "all" << true << false << false;
        QTest::newRow("unknown team") << 4 << quint64(7) << "all" << true << true << false;
    }
    void canInviteMembers()
    {
        QFETCH(int, type);
        QFETCH(quint64, team);
        QFETCH(QString, inviteUser);
        QFETCH(bool, admin);
        QFETCH(bool, inviteAddress);
        QFETCH(bool, allowed);
        // The pool is filled with teams 1 and 2 and cleared again afterwards, so other tests never
        // see these invite settings.
        TeamPool::Clear();
        for (const quint64 index : {quint64(1), quint64(2)})
            TeamPool::InsertTeam(InviteTeam(index, inviteUser.toLatin1().constData()));
        user_info me;
        me.index = 101;
        me.team = team;
        // The admin role is set only for the rows that ask for it.
        if (admin)
            me.role = QStringList{QStringLiteral("admin")};
        SessionFixture::SetOwnProfiles({me});
        EditionConfig* edition = EditionConfig::GetInstance();
        edition->editionType_ = type;
        // The edition singleton is shared by all tests, so its invitation address is saved here
        // and put back after the check.
        const QString invite = edition->inviteUrl_;
        if (!inviteAddress)
            edition->inviteUrl_.clear();
        QCOMPARE(Head()->CanInviteMembers(team), allowed);
        edition->inviteUrl_ = invite;
        SessionFixture::SetOwnProfiles({});
        TeamPool::Clear();
    }

    void noticeDevice()
    {
        // Under the default edition type the device string is "pc".
        QCOMPARE(HeadWidget::GetNoticeDevice(), QStringLiteral("pc"));
        // Under edition type 3 the result depends on the user's extra data: empty while
        // can_view_notice is false, and the company code once it is true.
        EditionConfig::GetInstance()->editionType_ = 3;
        user_extra* extra = Head()->GetMyUserExtra();
        extra->company_code = QStringLiteral("VRL");
        extra->can_view_notice = false;
        QCOMPARE(HeadWidget::GetNoticeDevice(), QString());
        extra->can_view_notice = true;
        QCOMPARE(HeadWidget::GetNoticeDevice(), QStringLiteral("VRL"));
        // The flag is cleared again because the user extra object outlives this test.
        extra->can_view_notice = false;
    }

    void displayNames_data()
    {
        // Columns: edition type, the user's name, the department index, and the expected display
        // name.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint64>("department");
        QTest::addColumn<QString>("shown");
        // Head Office (11) > Engineering (12) > Client Platform (13) in team 1.
        QTest::newRow("type 3, one entry") << 3 << "Mina" << quint64(11) << "Mina[Head Office Director]";
        QTest::newRow("type 3, two entries") << 3 << "Mina" << quint64(12) << "Mina[Head Office Engineering Director]";
        QTest::newRow("type 3, three entries") << 3 << "Mina" << quint64(13) << "Mina[Head Office Client Platform Director]";
        QTest::newRow("type 3, no path") << 3 << "Mina" << quint64(99) << "Mina[Director]";
        // Type 4 shows only the last department of the path and no job title. With no path the
        // bare name is shown.
        QTest::newRow("type 4, the last entry") << 4 << "Mina" << quint64(13) << "Mina[Client Platform]";
        QTest::newRow("type 4, no path") << 4 << "Mina" << quint64(99) << "Mina";
        // Names containing %1 or %2 come out unchanged, so the name is never used as an argument
        // template.
        QTest::newRow("a name holding %1") << 3 << "%1 %2 Mina" << quint64(11) << "%1 %2 Mina[Head Office Director]";
        QTest::newRow("type 4, a name holding %1") << 4 << "%1" << quint64(12) << "%1[Engineering]";
    }
    void displayNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(quint64, department);
        QFETCH(QString, shown);
        user_info user;
        user.team = 1;
        user.index = 101;
        user.name = name;
        user.job_title = QStringLiteral("Director");
        user.department.index = department;
        QCOMPARE(HeadWidget::MakeUserDisplayName(&user), QString());  // no colleague tree yet
        SignedInSession(service_);
        // The department dialog's path for team 1, department 13, appears only once the department
        // tree has loaded. Waiting for it makes the display names below deterministic.
        QTRY_VERIFY(!Main()->GetChangeViewWidget()->GetDepartmentDlg()->GetDepartmentPath(1, 13).isEmpty());
        EditionConfig::GetInstance()->editionType_ = type;
        QCOMPARE(HeadWidget::MakeUserDisplayName(&user), shown);
        // A null user gives an empty name instead of failing.
        QCOMPARE(HeadWidget::MakeUserDisplayName(nullptr), QString());
    }

    // ---- pictures

    void roomPictures()
    {
        SignedInSession(service_);
        // The direct room's picture comes from member 103's profile image, so the test waits until
        // that user and its image path are known.
        QTRY_VERIFY(TeamPool::GetUser(1, 103) && !TeamPool::GetUser(1, 103)->profile_image.isEmpty());
        // Both picture caches are emptied so that the requests counted below come from this test.
        PixPool::ClearAll();
        CommonUtil::ClearCache(false);
        RoomListDlg* rooms = Main()->GetRoomListDlg();
        room_info direct;
        direct.team = 1;
        direct.room = 602;
        direct.roomtype = 1;
        // Room 602 is a direct room (roomtype 1) with one member. Room 601, copied from it,
        // becomes a group room (roomtype 2) with two members.
        direct.users = {103};
        room_info group = direct;
        group.room = 601;
        group.roomtype = 2;
        group.users = {102, 103};
        rooms->AddRoom(RoomListEntry(direct));
        rooms->AddRoom(RoomListEntry(group));
        // The storage windows' rooms: the team's listed rooms, named as the conversations list names them.
        QVector<quint64> listed;
        // The provider lists team 1's rooms, and every room it returns belongs to that team.
        for (const room_info& room : OrgSession::GetInstance()->GetProvider()->GetTeamRooms(1)) {
            QCOMPARE(room.team, quint64(1));
            listed << room.room;
        }
        QVERIFY(listed.contains(601) && listed.contains(602));
        // A room without a name is shown as the room list composes it from its members.
        QCOMPARE(OrgSession::GetInstance()->GetProvider()->GetRoomDisplayName(group), RoomListDlg::MakeRoomName(1, QString(), {102, 103}));
        const QImage person = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png")).toImage();
        const QImage people = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile_gruop.png")).toImage();
        QVERIFY(!person.isNull() && !people.isNull());
        // The rooms' 40-pixel pictures (the feed tab's news feed asks for its authors' on its own).
        const auto thumbRequests = [&] {
            return service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r40x40/.*")).size();
        };

        // Without a requesting widget the placeholder images are returned and no 40x40 thumbnail
        // is fetched. The person placeholder is used for a direct room and the group placeholder
        // for a group room.
        QCOMPARE(Head()->GetRoomPixmap(602, 40, nullptr).toImage(), person);
        QCOMPARE(Head()->GetRoomPixmap(601, 40, nullptr).toImage(), people);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(thumbRequests(), 0);
        // A room unknown to the room list gives a null pixmap.
        QCOMPARE(Head()->GetRoomPixmap(700, 40, nullptr).isNull(), true);

        QWidget requester;
        // With a requester the placeholder is still returned at once, but exactly one thumbnail
        // request goes out. When it arrives, the next call returns the member's picture.
        QCOMPARE(Head()->GetRoomPixmap(602, 40, &requester).toImage(), person);
        QTRY_COMPARE(thumbRequests(), 1);
        // Once it has come the direct room shows the person's own picture.
        QTRY_VERIFY(Head()->GetRoomPixmap(602, 40, nullptr).toImage() != person);
        QCOMPARE(HeadWidget::GetRoomName(601), RoomListDlg::MakeRoomName(1, QString(), {102, 103}));
        QVERIFY(HeadWidget::GetRoomName(601).contains(QStringLiteral("Jonas Berg")));
        group.room = 603;
        group.name = QStringLiteral("Platform");
        // A room with its own name shows that name instead of its members. An unknown room's name
        // is empty.
        rooms->AddRoom(RoomListEntry(group));
        QCOMPARE(HeadWidget::GetRoomName(603), QStringLiteral("Platform"));
        QCOMPARE(HeadWidget::GetRoomName(700), QString());
    }

    void coverPictures()
    {
        QCOMPARE(Head()->GetFeedGroupCoverPixmap(71, 40, nullptr).isNull(), true);  // no feed tab
        SignedInSession(service_);
        feedgroups_info group = Group(71, false);
        group.thumbnail.host = service_.Host(Role::File);
        group.thumbnail.path = QStringLiteral("/cover/71.png");
        // The list holds one group, 71, whose thumbnail points at the local file service. The
        // arguments after the list set the team and the selected feed group (see forwarders).
        Head()->GetFeedTab()->SetFeedGroupList({group}, 1, 0);
        PixPool::ClearAll();
        CommonUtil::ClearCache(false);
        const QImage cover = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/cover_01.png")).toImage();
        // Without a requester the default cover image is returned. A group missing from the list
        // (72) gives a null pixmap.
        QCOMPARE(Head()->GetFeedGroupCoverPixmap(71, 40, nullptr).toImage(), cover);
        QCOMPARE(Head()->GetFeedGroupCoverPixmap(72, 40, nullptr).isNull(), true);
        QCOMPARE(Head()->GetFeedGroupName(71), QStringLiteral("Group 71"));
        QWidget requester;
        // With a requester one 40x40 request for the group's own thumbnail path goes out.
        Head()->GetFeedGroupCoverPixmap(71, 40, &requester);
        // The head's 40-pixel cover (the feed tab's group list asks for its larger ones on its own).
        QTRY_COMPARE(service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r40x40/cover/71\\.png")).size(), 1);
    }

    // ---- windows

    void searchWindowIgnoresANewText()
    {
        // Before sign-in there is no feed tab, and the request opens no window.
        Head()->ShowSearchWidget(0, QStringLiteral("first"), 2);
        QVERIFY(Windows<SearchWidget>().isEmpty());  // no feed tab
        SignedInSession(service_);
        Head()->GetFeedTab()->SetFeedGroupList({Group(71, false), Group(72, true)}, 1, 0);
        // The third argument 2 opens the window on kind 1 with the message pane visible.
        Head()->ShowSearchWidget(0, QStringLiteral("first"), 2);
        QCOMPARE(Windows<SearchWidget>().size(), 1);
        SearchWidget* search = Windows<SearchWidget>().first();
        QCOMPARE(search->GetSearchText(), QStringLiteral("first"));
        QCOMPARE(search->CurrentKind(), 1);
        QVERIFY(search->GetMsgPane()->isVisible());
        search->hide();
        // While a search window exists, asking again only shows it again. The new team, text and
        // tab are ignored.
        Head()->ShowSearchWidget(1, QStringLiteral("second"), 0);
        QCOMPARE(Windows<SearchWidget>(), QList<SearchWidget*>{search});
        QVERIFY(search->isVisible());
        QCOMPARE(search->GetSearchText(), QStringLiteral("first"));
        QCOMPARE(search->CurrentKind(), 1);
        // Closed, it comes back with the team of the open page and the first tab.
        Head()->CloseSearchWidget();
        // Closing does not delete the window at once, so the test waits until it has gone from the
        // top-level list.
        QTRY_VERIFY(Windows<SearchWidget>().isEmpty());
        Head()->ShowSearchWidget(1, QString(), 0);
        SearchWidget* again = Windows<SearchWidget>().first();
        // A newly created window with tab 0 and no text starts on kind 0 with the feed pane
        // visible.
        QCOMPARE(again->CurrentKind(), 0);
        QVERIFY(again->GetSearchText().isEmpty());
        QVERIFY(again->GetFeedPane()->isVisible());
    }

    void noteBox()
    {
        QVERIFY(!Head()->GetNoteBoxDlg());
        // The first call with false creates the box in a minimized state.
        Head()->ShowNoteBoxDlg(false);
        QPointer<NoteBoxDlg> box = Head()->GetNoteBoxDlg();
        QVERIFY(box);
        QVERIFY(box->isMinimized());
        box->showNormal();
        // Called with false on a box that is shown normally, the same box is kept and left normal.
        Head()->ShowNoteBoxDlg(false);
        QCOMPARE(Head()->GetNoteBoxDlg(), box.data());
        QVERIFY(!box->isMinimized());
        box->showMinimized();
        // Called with true, a minimized box is restored and shown.
        Head()->ShowNoteBoxDlg(true);
        QVERIFY(!box->isMinimized());
        QVERIFY(box->isVisible());
        box->close();
        // Closing deletes the box, which nulls the QPointer. The next call with true creates a new
        // box that is visible and not minimized.
        QTRY_VERIFY(!box);
        Head()->ShowNoteBoxDlg(true);
        QVERIFY(Head()->GetNoteBoxDlg()->isVisible());
        QVERIFY(!Head()->GetNoteBoxDlg()->isMinimized());
    }

    void orderingDialog()
    {
        SignedInSession(service_);
        Head()->GetFeedTab()->SetFeedGroupList({Group(71, false)}, 1, 0);
        // With no starred group only a box appears, titled with the product name, and no ordering
        // dialog is created.
        Head()->ShowGroupOrderingWidget();
        QCOMPARE(boxes_.Texts(), QStringList{EditionConfig::GetProductName() + QStringLiteral("|There is no Favorite List.")});
        QVERIFY(Head()->findChildren<FeedGroupOrderingDlg*>().isEmpty());
        Head()->GetFeedTab()->SetFeedGroupList({Group(71, true), Group(72, false), Group(73, true)}, 1, 0);
        // Two calls still leave one dialog. It lists only the starred groups in list order, 71 and
        // 73, and no further box appears.
        Head()->ShowGroupOrderingWidget();
        Head()->ShowGroupOrderingWidget();
        const QList<FeedGroupOrderingDlg*> dialogs = Head()->findChildren<FeedGroupOrderingDlg*>();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->GetList()->FeedGroupIds(), (QVector<quint64>{71, 73}));
        QCOMPARE(boxes_.shown.size(), 1);
        // CloseChildWindows removes the dialog; the test waits because the removal is deferred.
        Head()->CloseChildWindows();
        QTRY_VERIFY(Head()->findChildren<FeedGroupOrderingDlg*>().isEmpty());
    }

    void noteComposerAndViewer()
    {
        note_info source;
        source.note = 902;
        // The static overload with a source note opens a composer in mode 2 that refers to note
        // 902. The member overload with only recipients gives mode 0 and reference note 0.
        HeadWidget::ShowNewNote(1, {102, 103}, 2, &source);
        Head()->ShowNewNote(2, {107});
        const QList<NewNoteWidget*> composers = Windows<NewNoteWidget>();
        QCOMPARE(composers.size(), 2);
        // Each composer got its recipients, mode and reference note.
        QStringList calls;
        for (const NewNoteWidget* composer : composers) {
            QStringList users;
            for (const note_to_info& recipient : composer->recipients_())
                users << QString::number(recipient.user);
            calls << QStringLiteral("%1 mode %2 note %3")
                         .arg(users.join(QLatin1Char('|')))
                         .arg(composer->GetDraft().GetMode())
                         .arg(composer->GetDraft().Reference().note);
        }
        // The order in which the composer windows are listed is not fixed, so the summaries are
        // sorted before they are compared.
        calls.sort();
        QCOMPARE(calls, (QStringList{QStringLiteral("102|103 mode 2 note 902"), QStringLiteral("107 mode 0 note 0")}));
        // Both composers are deleted here, because they do not belong to the feed tab that
        // sign-out would remove.
        qDeleteAll(composers);

        Head()->ShowNoteViewer(902);  // no feed tab
        QVERIFY(Windows<NoteWidget>().isEmpty());
        SignedInSession(service_);
        // Note index 0 opens no viewer.
        Head()->ShowNoteViewer(0);
        QVERIFY(Windows<NoteWidget>().isEmpty());
        Head()->ShowNoteViewer(902);
        Windows<NoteWidget>().value(0)->showMinimized();
        // Asking again for the same note reuses its minimized viewer, restoring and showing it, so
        // exactly one viewer remains.
        Head()->ShowNoteViewer(902);
        QCOMPARE(Windows<NoteWidget>().size(), 1);
        NoteWidget* viewer = Windows<NoteWidget>().first();
        QCOMPARE(viewer->GetNoteIndex(), quint64(902));
        QVERIFY(viewer->isVisible() && !viewer->isMinimized());
        // The viewers go with the feed tab.
        const QPointer<NoteWidget> gone = viewer;
        SignOut();
        QTRY_VERIFY(!gone);
    }

    void closedNoteViewerIsForgotten()
    {
        SignedInSession(service_);
        Head()->ShowNoteViewer(902);
        Head()->ShowNoteViewer(903);
        QCOMPARE(Windows<NoteWidget>().size(), 2);
        QPointer<NoteWidget> first;
        QPointer<NoteWidget> second;
        // The two viewers are told apart by their note index, since the window list's order is not
        // fixed.
        for (NoteWidget* viewer : Windows<NoteWidget>())
            (viewer->GetNoteIndex() == 902 ? first : second) = viewer;
        QVERIFY(first && second);
        first->close();
        // Closing deletes the viewer, so the test waits for the QPointer to turn null.
        QTRY_VERIFY(!first);
        // The other note keeps its viewer: asked again, it is brought forward.
        second->showMinimized();
        Head()->ShowNoteViewer(903);
        QCOMPARE(Windows<NoteWidget>(), QList<NoteWidget*>{second.data()});
        QVERIFY(!second->isMinimized());
        // The closed one comes back as a new viewer.
        Head()->ShowNoteViewer(902);
        // After the closed viewer's note is asked for again there are two viewers: 903's reused
        // one and a new one for 902.
        QCOMPARE(Windows<NoteWidget>().size(), 2);
        SignOut();
        // Sign-out removes the remaining viewers together with the feed tab.
        QTRY_VERIFY(Windows<NoteWidget>().isEmpty());
    }

    void documentFolderOfEditionThree()
    {
        // The recording shell stores the URLs it is asked to open instead of launching anything.
        // It is installed before sign-in and removed at the end of the test.
        auto* shell = new RecordingShell;
        DesktopShell::InstallForTest(shell);
        SignedInSession(service_);
        EditionConfig::GetInstance()->editionType_ = 3;
        QTemporaryDir folder;
        // The stored folder ends with a separator, which the URL opened later no longer has.
        UserConfig::GetInstance()->SetVornPathTarget(folder.path() + QLatin1Char('/'));
        user_extra* rights = Head()->GetMyUserExtra();
        // Without can_use_vorn the action only shows the permission box and opens nothing.
        rights->can_use_vorn = false;
        Head()->OnCloudAction();
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown.last().text, QStringLiteral("You do not have permission."));
        QVERIFY(shell->opened.isEmpty());
        // Granted: the folder opens, without its trailing separator.
        rights->can_use_vorn = true;
        Head()->OnCloudAction();
        QCOMPARE(shell->opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
        QCOMPARE(boxes_.shown.size(), 1);
        // A folder that is gone.
        UserConfig::GetInstance()->SetVornPathTarget(folder.path() + QStringLiteral("/gone"));
        Head()->OnCloudAction();
        QCOMPARE(shell->opened.size(), 1);
        QCOMPARE(boxes_.shown.size(), 2);
        QCOMPARE(boxes_.shown.last().text, QStringLiteral("Failed to open vorn folder.\nIn Preferences Please check the path."));
        DesktopShell::InstallForTest(nullptr);
    }

    void sharedFiles()
    {
        Head()->ShowSharedFiles(1, 0, 502, QString());  // no feed tab
        QVERIFY(Windows<StorageFileView>().isEmpty());
        // Hit collection starts before sign-in, so the screen views of both showings below are
        // captured. cleanup() turns it off again.
        AnalyticsHits::Collect(service_, true);
        SignedInSession(service_);
        // The team's storage capacity comes from the service after sign-in, so the check waits for
        // it with a 10 s limit. An unknown team (99) reports 0.
        QTRY_COMPARE_WITH_TIMEOUT(OrgSession::GetInstance()->GetProvider()->GetTeamStorageCapacity(1), quint64(10737418240), 10000);
        QCOMPARE(OrgSession::GetInstance()->GetProvider()->GetTeamStorageCapacity(99), quint64(0));
        // With room 502 and no feed group the view opens on kind 1 for team 1.
        Head()->ShowSharedFiles(1, 0, 502, QString());
        QCOMPARE(Windows<StorageFileView>().first()->CurrentKind(), 1);
        QCOMPARE(Windows<StorageFileView>().first()->CurrentTeam(), quint64(1));
        // A second showing reuses the single view and switches it to team 2, kind 0, with the
        // search field filled with "xy".
        Head()->ShowSharedFiles(2, 71, 0, QStringLiteral("xy"));
        QCOMPARE(Windows<StorageFileView>().size(), 1);
        const StorageFileView* shown = Windows<StorageFileView>().first();
        QCOMPARE(shown->CurrentKind(), 0);
        QCOMPARE(shown->CurrentTeam(), quint64(2));
        QCOMPARE(shown->Form().searchEdit_->text(), QStringLiteral("xy"));
        // Each showing is a screen view, with the team.
        QTRY_COMPARE_WITH_TIMEOUT(AnalyticsHits::Count(service_, {{"t", QStringLiteral("screenview")},
                                                                  {"cd", QStringLiteral("SharedFiles")}}),
                                  2, 10000);
        // The custom dimension cd1 carries the team: only the team-2 showing has cd1 "2".
        QCOMPARE(AnalyticsHits::Count(service_, {{"cd", QStringLiteral("SharedFiles")}, {"cd1", QStringLiteral("2")}}), 1);
        const QPointer<StorageFileView> view = Windows<StorageFileView>().first();
        // The storage view belongs to the feed tab and is removed with it at sign-out.
        SignOut();
        QTRY_VERIFY(!view);
    }

    void chatRoomOpensWithItsMessage()
    {
        HeadWidget::OpenChatRoom(502, 9);  // no conversations list: nothing
        SignedInSession(service_);
        RoomListDlg* rooms = Main()->GetRoomListDlg();
        room_info room;
        room.team = 1;
        room.room = 502;
        room.roomtype = 1;
        room.users = {103};
        rooms->AddRoom(RoomListEntry(room));
        // Room 502 is in the conversations list, so its chatting window opens at once.
        HeadWidget::OpenChatRoom(502, 9);
        QVERIFY(rooms->FindChattingDlg(502));
        // The window loads the page around that message.
        QTRY_VERIFY(!service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/messages/502/[0-9]+/[0-9]+/9")).isEmpty());
        // A room the list does not hold opens once the service has named it.
        HeadWidget::OpenChatRoom(504, 8601);
        // Room 504 is not in the list, so its window appears only after the service answers; both
        // checks therefore wait.
        QTRY_VERIFY(rooms->FindChattingDlg(504));
        QTRY_VERIFY(!service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/messages/504/[0-9]+/[0-9]+/8601")).isEmpty());
    }

    // ---- forwarders

    // The top bar's profile-changed signal reaches the feed tab: the pages report their rows in
    // view again (so that changed names and pictures are fetched).
    void profileChangesReachTheFeedTab()
    {
        SignedInSession(service_);
        MainFeedWidget* tab = Head()->GetFeedTab();
        QVERIFY(tab);
        FeedListView* list = tab->GetNewsFeed()->List();
        // The list's own start-up reports are given time to pass before the spy is attached, so
        // the single report counted is the one that follows the signal.
        QTest::qWait(700);
        QSignalSpy reported(list, &FeedListView::sig_ScrollVisibleIndex);
        emit Head()->sig_ProfileChanged(QVector<user_info>());
        // The 10 s limit is multiplied by TimeFactor so that slower machines get more time.
        QTRY_COMPARE_WITH_TIMEOUT(reported.count(), 1, 10000 * TimeFactor());
    }

    // Signing out closes the own-profile editor (a window without parent) and the member dialog.
    void signOutClosesTheEditorAndTheMemberDialog()
    {
        SignedInSession(service_);
        // The profile editor and the member dialog are both reached through the feed tab, which
        // keeps track of them even though the editor has no parent.
        Head()->ShowProfileEdit();
        MainFeedWidget* tab = Head()->GetFeedTab();
        const QPointer<QWidget> editor = tab->GetProfileEditor();
        FeedGroupHeader group;
        group.feedgroup = 701;
        // Only the feed group index (701) is set in the header passed to the member dialog.
        tab->ShowFeedGroupUsers(group);
        const QPointer<QWidget> members = tab->GetGroupUserDlg();
        QVERIFY(editor && members);
        SignOut();
        // Both windows are deleted later rather than at once, so each check waits until its
        // QPointer is null.
        QTRY_VERIFY(!editor);
        QTRY_VERIFY(!members);
    }

    // The note search's team chooser offers the teams of the feed tab's group list, by name.
    void noteSearchOffersTheTeams()
    {
        SignedInSession(service_);
        // Team 1's name must already be in the pool, because the combo box is compared with it.
        QTRY_VERIFY(TeamPool::GetTeam(1));
        MainFeedWidget* tab = Head()->GetFeedTab();
        // A group list with team 0 is set on the tab; the note search reads its teams from this
        // list.
        tab->SetFeedGroupList({Group(71, false), Group(72, false)}, 0, 0);
        Head()->ShowNoteBoxDlg(true);
        QPointer<NoteBoxDlg> box = Head()->GetNoteBoxDlg();
        QVERIFY(box);
        box->OnClickedSearchButton();
        NoteSearchWidget* search = nullptr;
        // Only the first NoteSearchWidget among the top-level windows is kept.
        for (QWidget* window : QApplication::topLevelWidgets())
            search = search ? search : qobject_cast<NoteSearchWidget*>(window);
        QVERIFY(search);
        auto* teams = search->findChild<QComboBox*>(QStringLiteral("teamComboBox_"));
        QVERIFY(teams);
        QVERIFY(teams->count() >= 1);
        // The first entry is team 1's name, and it starts selected.
        QCOMPARE(teams->itemText(0), TeamPool::GetTeamName(1));
        QCOMPARE(teams->currentIndex(), 0);
        // Both windows are closed here as well. cleanup() would delete any note box or search
        // window still left.
        search->close();
        box->close();
    }

    void forwarders()
    {
        feedgroups_info group = Group(71, true);
        // The same forwards run twice: once with no feed tab, where they must do nothing, and once
        // after sign-in with a tab present.
        const QVector<std::function<void()>> forwards{
            [] { Head()->DetailGoBack(); },
            [] { QVERIFY(!Head()->CloseTagPopup()); },
            [] { Head()->SetDetailGroupName(71, QStringLiteral("a")); },
            [] { Head()->SetNewsFeedGroupName(71, QStringLiteral("b")); },
            [] { Head()->SetPersonalFeedGroupName(71, QStringLiteral("c")); },
            [] { Head()->SetTeamFeedGroupName(71, QStringLiteral("d")); },
            [group] { Head()->UpdateFeedGroupInfo(group); },
            [group]() mutable { Head()->UpdateFeedGroupAlert(group); },
            [] { Head()->SetGroupListSide(true); },
            [] { Head()->SetGroupListSide(false); },
            [] { Head()->RemoveFeed(nullptr); },
            [] { Head()->DropFeedGroup(71); },
            [] { Head()->ReloadFeeds(); },
            [] { Head()->RestartScrollTimers(); },
            [] { Head()->ReloadStarredFeedGroups(); },
            [] { Head()->ReloadFeedGroupList(); },
            [] { Head()->ReloadFixedFeedGroups(); },
            [] { Head()->RemoveFeedGroup(71); },
            [] { Head()->RemoveTeam(2); },
            [] { Head()->RemoveTeamFeeds(2); },
            [] { Head()->UpdateGroupList(); },
            [] { Head()->RefreshUserProfiles(); },
            [] { Head()->EnterDetailViewPage(80); },
            [] { Head()->LeaveDetailViewPage(); },
            [] { Head()->ToggleFavoriteGroup(71); },
            [] { Head()->SetNewFeedCount(71, 3); },
            [] { Head()->ShowCreateFeedGroupDlg(1); },
            [] { Head()->RequestFeedGroupInfo(71); },
            [] { Head()->ReloadFeedRow(80, true); },
            [] { Head()->ReloadGroupInfo(); },
            [] { Head()->ShowNewsFeed(); },
            [] { Head()->ShowFeedDetail(80, 81, 2); },
            [] { Head()->ShowGroupFeed(1, 71); },
            [] { Head()->ShowPersonalFeed(1, 103); },
            [] { Head()->ShowTeamFeed(2); },
            [] { Head()->ShowUserProfile(nullptr, 1, 103, 0); },
            [] { Head()->ShowProfileEdit(); },
            [] { Head()->ArmNewsFeedTeamFallback(); },
        };
        // Without a feed tab: nothing, false or empty.
        for (const auto& forward : forwards)
            forward();
        feedgroups_info info;
        // Without a tab the lookup returns false, and the group list stays empty.
        QVERIFY(!Head()->GetFeedGroupInfo(71, &info));
        QVector<feedgroups_info> groups;
        quint64 team = 5;
        // A null output for the feed group is accepted. `team` keeps its earlier value 5 because
        // nothing is written to it without a tab.
        Head()->GetFeedGroupList(groups, &team, nullptr);
        QVERIFY(groups.isEmpty());
        QCOMPARE(team, quint64(5));
        QCOMPARE(Head()->FindFeedGroup(71), nullptr);
        QCOMPARE(Head()->GetFeedGroupName(71), QString());

        SignedInSession(service_);
        MainFeedWidget* tab = Head()->GetFeedTab();
        // The two values after the list are returned by GetFeedGroupList below as the team (2) and
        // the selected feed group (72).
        tab->SetFeedGroupList({Group(71, true), Group(72, false)}, 2, 72);
        QVERIFY(Head()->GetFeedGroupInfo(72, &info));
        QCOMPARE(info.groupname, QStringLiteral("Group 72"));
        quint64 feedGroup = 0;
        Head()->GetFeedGroupList(groups, &team, &feedGroup);
        // The groups under their team's header record (team id, feed group 0, the team's name).
        QStringList listed;
        for (const feedgroups_info& entry : qAsConst(groups))
            listed << QStringLiteral("%1/%2").arg(entry.team).arg(entry.feedgroup);
        // A header record with feed group 0 stands before its team's groups, so the list reads
        // "1/0 1/71 1/72".
        QVERIFY2(listed.join(QLatin1Char(' ')).contains(QStringLiteral("1/0 1/71 1/72")), qPrintable(listed.join(QLatin1Char(' '))));
        // Exactly two records are real groups; every other record is a header with feed group 0.
        QCOMPARE(std::count_if(groups.cbegin(), groups.cend(), [](const feedgroups_info& entry) { return entry.feedgroup != 0; }),
                 2);
        QCOMPARE(team, quint64(2));
        QCOMPARE(feedGroup, quint64(72));
        // What the forwards do, seen on the tab.
        Head()->SetGroupListSide(false);
        QCOMPARE(tab->GetSplitter()->widget(1)->objectName(), QStringLiteral("groupListWidget_"));
        Head()->SetGroupListSide(true);
        QCOMPARE(tab->GetSplitter()->widget(0)->objectName(), QStringLiteral("groupListWidget_"));
        // The new-feed count ends up on the group list's item for 72.
        Head()->SetNewFeedCount(72, 3);
        QCOMPARE(tab->GetGroupList()->FindGroupItem(72)->Group().newfeed, 3);
        Head()->EnterDetailViewPage(80);
        QCOMPARE(tab->GetCurrentPageKind(), int(MainFeedWidget::kDetailPage));
        // Leaving the detail page sets kBackFromDetail as the page kind, not the kind of the page
        // shown before it.
        Head()->LeaveDetailViewPage();
        QCOMPARE(tab->GetCurrentPageKind(), int(MainFeedWidget::kBackFromDetail));
        Head()->ShowGroupFeed(1, 71);
        QCOMPARE(tab->GetCurrentPageKind(), int(MainFeedWidget::kGroupPage));
        QVERIFY(tab->GetGroupPage() && tab->GetGroupPage()->isVisible());
        Head()->ShowNewsFeed();
        QCOMPARE(tab->GetCurrentPageKind(), int(MainFeedWidget::kNewsFeedPage));
        // The detail view holds feed 80 and reply 81, and the detail history records only feed 80.
        Head()->ShowFeedDetail(80, 81, 2);
        QVERIFY(tab->GetDetailView());
        QCOMPARE(tab->GetDetailView()->GetFeed(), quint64(80));
        QCOMPARE(tab->GetDetailView()->GetReplyToShow(), quint64(81));
        QCOMPARE(tab->GetDetailHistory(), QVector<quint64>{80});
        // Every forward with the tab there: nothing breaks, whatever the tab then does.
        for (const auto& forward : forwards)
            forward();
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The .moc include is
// required because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestHeadServices)
#include "tst_headservices.moc"
