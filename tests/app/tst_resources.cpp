#include "app/EditionConfig.h"
#include "app/FileIconTable.h"
#include "resources/HolvikResources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QTranslator>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

#include <algorithm>

namespace {

const char* const kLanguages[] = {"en", "ko", "ja", "zh", "zh-TW"};

// Top folders of the source tree that are not the program.
const char* const kNotProgram[] = {"tests", "bench", "fuzz", "localservice", "tools", ".git"};

// Every .cpp and .h of the program under `folder`, build folders left out.
void ProgramSources(const QDir& folder, bool top, QStringList* files)
{
    if (folder.exists(QStringLiteral("CMakeCache.txt")))
        return;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir()) {
            const QByteArray name = entry.fileName().toUtf8();
            if (!top || std::none_of(std::begin(kNotProgram), std::end(kNotProgram),
                                     [&name](const char* skipped) { return name == skipped; }))
                ProgramSources(QDir(entry.filePath()), false, files);
        } else if (entry.suffix() == QLatin1String("cpp") || entry.suffix() == QLatin1String("h")) {
            files->append(entry.filePath());
        }
    }
}

// The resource paths a template with "%1" takes, for the templates whose values are a fixed list.
QStringList Expand(const QString& pattern)
{
    QStringList values;
    if (pattern == QLatin1String(":/Holvik/image/file_icon/icon_file_%1.png"))
        values = FileIconTable::Keys();
    else if (pattern == QLatin1String(":/Holvik/Holvik_%1.qm"))
        for (const char* lang : kLanguages)
            values.append(QString::fromLatin1(lang));
    QStringList paths;
    for (const QString& value : values)
        paths.append(pattern.arg(value));
    return paths;
}

}  // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { HolvikInitResources(); }
    void catalogues_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char* lang : kLanguages)
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void catalogues()
    {
        QFETCH(QString, lang);
        const QString path = QStringLiteral(":/Holvik/Holvik_%1.qm").arg(lang);
        QVERIFY(QFile::exists(path));
        QTranslator translator;
        QVERIFY(translator.load(path));
    }
    // Source texts that read as identifiers or word-for-word renderings, as the English catalogue
    // words them.
    void englishRenderings_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("english");
        const char* const rows[][3] = {
            {"HeadWidget", "%0Y %1M %2D %3", "%2 / %1 / %0 %3"},
            {"HeadWidget", "%0Y %1M %2D", "%2 / %1 / %0"},
            {"HeadWidget", "%0M %1D", "%1 / %0"},
            {"HeadWidget", "%0M %1D %2", "%1 / %0 %2"},
            {"HeadWidget", "%0 before Min", "%0 min ago"},
            {"ChattingDlg", "Total %0Count", "%0 members"},
            {"ChattingDlg", "Select JoinPeoples", "Invite people"},
                        {"RoomListDlg", "Confirm", "OK"},
            {"RoomMenuWidget", "Confirm", "OK"},
            {"MainWindow", "notice", "Notice"},
            {"HeadWidget", "make team", "Make team"},
            {"HeadWidget", "logout", "Logout"},
            {"HeadWidget", "quit", "Exit"},
            {"HeadWidget", "switch to lock mode", "Switch to lock"},
            {"HeadWidget", "link", "Shortcuts"},
            {"TrayManager", "Log out", "Logout"},
            {"TrayManager", "Quit", "Exit"},
            {"ChangeViewWidget", "Colleagues&Conversations", "Colleagues & Conversations"},
            // One term for one thing, sentence case, no identifiers.
            {"AddNewFeedDlg", "Modify Feed", "Edit post"},
            {"AddNewFeedDlg", "Add Feed", "New post"},
            {"AddNewFeedDlg", "After you select a group to post convey to your colleagues!", "Select a group, then write a post for your colleagues."},
            {"AddNewFeedDlg", "Clear Style", "Clear style"},
            {"AddNewFeedDlg", "It was set the forcing push settings.", "Compulsory notification is on."},
            {"AddNewFeedDlg", "It was release the forcing push settings.", "Compulsory notification is off."},
            {"AddNewFeedDlg", "Forcing Push", "Compulsory notification"},
            {"AddNewFeedDlg", "Post cancel", "Cancel post"},
            {"AddNewFeedDlg", "Do you cancel a post?", "Cancel this post?"},
            {"AddNewFeedDlg", "Failed to open vorn folder.\nIn Preferences Please check the path.", "Failed to open VORN folder.\nPlease check the path in preferences."},
            {"AddNewFeedDlg", "My capacity is exceeded could not upload files.", "Your storage is full: the files could not be uploaded."},
            {"AddNewFeedDlg", "Select group is no have to a permission.", "You don't have permission to write in this group.\nSelect another group."},
            {"AddNewFeedDlg", "%0 capacity is exceeded could not upload the file.", "%0 storage is full: the file could not be uploaded."},
            {"AddNewFeedDlg", "would you open the %0?", "Open %0?"},
            {"AddNewFeedDlg", "FileUpload", "Upload"},
            {"AddNewFeedDlg", "File upload is fail. Please try again.", "File upload failed. Please try again."},
            {"AddNewFeedDlg", "Modify fail. Please try again.", "Editing failed. Please try again."},
            {"AddNewFeedDlg", "Post fail. Please try again.", "Posting failed. Please try again."},
            {"AddNewFeedDlg", "Screen Capture button", "Screen capture button"},
            {"AttachFileModel", "name", "Name"},
            {"AttachFileModel", "date", "Date"},
            {"AttachFileModel", "size", "Size"},
            {"AttachFileView", "File search", "Search files"},
            {"AttachFileView", "Sort by Name", "Sort by name"},
            {"AttachFileView", "Sort by Date", "Sort by date"},
            {"AttachFileView", "Sort by File Size", "Sort by file size"},
            {"AttachFileView", "Ascending Order", "Ascending order"},
            {"AttachFileView", "Descending Order", "Descending order"},
            {"BackupBaseDlg", "OpenFolder", "Open folder"},
            {"BackupFeedDlg", "Backup Post", "Back up post"},
            {"BackupNoteDlg", "Backup Note", "Back up note"},
            {"BackupRoomDlg", "Room Number", "Room number"},
            {"ChattingDlg", "FileUpload", "Upload"},
            {"ChattingDlg", "can't not get other user info.", "Cannot get the other user's details."},
            {"ChattingDlg", "can't not get other ip info.", "Cannot get the other side's address."},
            {"ChattingDlg", "Select Files", "Select files"},
            {"ChattingDlg", "Files(*.*)", "Files (*.*)"},
            {"ChattingDlg", "Room name change", "Edit name"},
            {"ChattingDlg", "Beyond the limited number of files to transfer.", "Too many files to transfer at once."},
            {"ChattingDlg", "try to p2p transmission.", "Trying a direct transfer."},
            {"ChattingDlg", "storage capacity is exceeded could not upload the file.", "Storage is full: the file could not be uploaded."},
            {"ChattingDlg", "%0 capacity is exceeded could not upload the file.", "%0 storage is full: the file could not be uploaded."},
            {"ContentsEdit", "Select All", "Select all"},
            {"ContentsEdit", "Clear Style", "Clear style"},
            {"ContentsEdit", "Attach From Cloud", "Attach from cloud"},
            {"CustomFeedWidget", "Release Watch State", "Stop watching"},
            {"CustomFeedWidget", "DeleteFeed", "Delete post"},
            {"CustomFeedWidget", "Feed post number was copied.", "Feed number has been copied."},
            {"DateTimePickWidget", "Send Note", "Send note"},
            {"DepartmentDlg", "UserProfile", "View profile"},
            {"DepartmentDlg", "Chatting", "Chat"},
            {"DepartmentDlg", "PersonalFeedPage", "View posts"},
            {"DepartmentDlg", "TeamPage", "Team page"},
            {"DepartmentDlg", "Add favorites", "Add to favorites"},
            {"DepartmentDlg", "Call Phone", "Call phone"},
            {"DepartmentDlg", "Fellow search", "Search colleagues"},
            {"DepartmentDlg", "JobTitle", "Job title"},
            {"DepartmentSelectDlg", "Department search", "Search departments"},
            {"DepartmentTree", "JobTitle", "Job title"},
            {"DepartmentTree", "DirectPhone: %0", "Work phone: %0"},
            {"DepartmentTree", "CellPhone: %0", "Mobile phone: %0"},
            {"DetailReplyInput", "Screen Capture button", "Screen capture button"},
            {"DetailReplyInput", "Select Files", "Select files"},
            {"DetailReplyInput", "Files(*)", "Files (*)"},
            {"DetailReplyInput", "Failed to open vorn folder.\nIn Preferences Please check the path.", "Failed to open VORN folder.\nPlease check the path in preferences."},
            {"DetailReplyInput", "FileUpload", "Upload"},
            {"DetailReplyInput", "File upload is fail. Please try again.", "File upload failed. Please try again."},
            {"DetailReplyInput", "FileAttached", "Files"},
            {"DetailReplyInput", "Write fail. Please try again.", "Posting failed. Please try again."},
            {"DetailReplyInput", "this group has no permission.", "You don't have permission."},
            {"DetailReplyList", "There is comments in progress. Do you want to continue?", "There are comments in progress. Do you want to continue?"},
            {"FGConfigAlarmPage", "Notifications Settings", "Notification settings"},
            {"FGConfigAlarmPage", "ON", "On"},
            {"FGConfigAlarmPage", "OFF", "Off"},
            {"FGConfigAlarmPage", "Watch Posts", "Watch posts"},
            {"FGConfigAutoJoinPage", "JobTitle/Appointment", "Job title/Appointment"},
            {"FGConfigAutoJoinPage", "JobTitle/Position", "Job title/Position"},
            {"FGConfigAutoJoinPage", "Add all your colleagues to the groupfeed.", "Add all your colleagues to the group feed."},
            {"FGConfigAutoJoinPage", "Add colleagues from a specific department to groupfeed.", "Add the colleagues of a department to the group feed."},
            {"FGConfigAutoJoinPage", "Add colleagues from specific jobtitle/appointment to groupfeed.", "Add the colleagues of a job title or appointment to the group feed."},
            {"FGConfigAutoJoinPage", "Add colleagues from specific jobtitle/positions to groupfeed.", "Add the colleagues of a job title or position to the group feed."},
            {"FGConfigAutoJoinPage", "%0 piece", "%0"},
            {"FGConfigAutoJoinPage", "JobTitle", "Job title"},
            {"FGConfigBanishPage", "%0People", "%0 members"},
            {"FGConfigChangeNamePage", "Please enter a groupfeed name.", "Please enter a group feed name."},
            {"FGConfigChangeNamePage", "GroupName change", "Edit name"},
            {"FGConfigChangePermissionPage", "Invite Permission", "Invite permission"},
            {"FGConfigChangePermissionPage", "Write Feed Permission", "Write post permission"},
            {"FGConfigChangePermissionPage", "Write Reply Permission", "Write comment permission"},
            {"FGConfigChangePermissionPage", "Delete Feed Permission", "Delete post permission"},
            {"FGConfigChangePermissionPage", "Delete Reply Permission", "Delete comment permission"},
            {"FGConfigChangePermissionPage", "Write Permission", "Write permission"},
            {"FGConfigChangePermissionPage", "Delete Permission", "Delete permission"},
            {"FGConfigChangePermissionPage", "Notifications Settings", "Notification settings"},
            {"FGConfigChangePermissionPage", "Watch feed Settings", "Watch feed settings"},
            {"FGConfigChangePermissionPage", "Admin All", "All admins"},
            {"FGConfigChangePermissionPage", "Member All", "All members"},
            {"FGConfigChangePermissionPage", "ON", "On"},
            {"FGConfigChangePermissionPage", "OFF", "Off"},
            {"FGConfigQuitPage", "Leave Group", "Leave group"},
            {"FGConfigQuitPage", "Leave Group.", "Leave group."},
            {"FGConfigSelectManagerPage", "Administrator settings", "Set admin"},
            {"FGConfigSelectManagerPage", "%0People", "%0 members"},
            {"FeedDetailView", "Backup", "Back up"},
            {"FeedDetailView", "Watch This Feed", "Watch this post"},
            {"FeedDetailView", "Select group is no have to a permission.", "You don't have permission to write in this group.\nSelect another group."},
            {"FeedDetailView", "unread peoples (%0)", "People who have not read (%0)"},
            {"FeedFileListItemDelegate", "Select All", "Select all"},
            {"FeedGroupNameDlg", "Input GroupFeed Name.", "Enter a group feed name."},
            {"FeedGroupNameDlg", "Select Team.", "Select a team."},
            {"FeedGroupNameDlg", "Please enter a groupfeed name.", "Please enter a group feed name."},
            {"FeedInformListItemDelegate", "You are automatically invited to groupfeed %0.", "You were automatically invited to group feed %0."},
            {"FeedInformListItemDelegate", "%0 invite you in %1.", "%0 invited you to group feed %1."},
            {"FeedListGuideItemWidget", "Reply 0", "Comment 0"},
            {"FeedListGuideItemWidget", "Now you can create an feed.", "Now you can write a post."},
            {"FeedListGuideItemWidget", "Create the first feed", "Write the first post"},
            {"FeedListItemDelegate", "MoreView", "See more"},
            {"FeedListItemDelegate", "Delete Post", "Delete post"},
            {"FeedListItemDelegate", "like", "Like"},
            {"FeedListItemDelegate", "reply", "Comment"},
            {"FeedListItemDelegate", "Total files :", "Total files:"},
            {"FeedListView", "Copy Feed number to clipboard", "Copy feed number"},
            {"FeedListView", "Watch This Feed", "Watch this post"},
            {"FeedListView", "There is no articles.", "There are no posts."},
            {"FileDownloadDlg", "OpenFolder", "Open folder"},
            {"FileDownloadDlg", "Save Attachment", "Save attachment"},
            {"FileDownloadDlg", "FileDownload", "File download"},
            {"FileDownloadDlg", "File Open is fail. Please try again.", "Failed to open the file.\nPlease try again."},
            {"HeadWidget", "Failed to open vorn folder.\nIn Preferences Please check the path.", "Failed to open VORN folder.\nPlease check the path in preferences."},
            {"HeadWidget", "Make Team", "Make team"},
            {"HeadWidget", "Select Image Files", "Select image files"},
            {"HeadWidget", "Please select below the 100MB file.", "Please select a file smaller than 100 MB."},
            {"HeadWidget", "Invalid Path.", "Invalid path."},
            {"HeadWidget", "Select Directory", "Select folder"},
            {"HeadWidget", "There is no Favorite List.", "There is no favorites list."},
            {"HeadWidget", "CustomSettting", "Extra settings"},
            {"ImageAttachList", "Select Files", "Select files"},
            {"ImageAttachList", "Files(*)", "Files (*)"},
            {"ImageCropDlg", "ImageCropDlg", "Crop photo"},
            {"ImageViewer", "original", "Original"},
            {"ImageViewer", "fit", "Fit to screen"},
            {"ImageViewer", "Show Always", "Show always"},
            {"ImageViewer", "FitScaled", "Fit to screen"},
            {"KOVUpdater", "Don't download version info file.", "The version information could not be downloaded."},
            {"KOVUpdater", "Verify setup file.", "Verifying the setup file."},
            {"LicenseDlg", "Open Source License", "Open source licenses"},
            {"LoginDlg", "Automatically Login", "Log in automatically"},
            {"LoginDlg", "login email", "Login email"},
            {"LoginDlg", "Customer Support", "Customer support"},
            {"LoginDlg", "please enter your employee id.", "Please enter your employee ID."},
            {"LoginDlg", "please enter your id.", "Please enter your ID."},
            {"LoginDlg", "please enter your email address.", "Please enter your email address."},
            {"LoginDlg", "please enter your password.", "Please enter your password."},
            {"LoginDlg", "the employee id or password is incorrect.", "The employee ID or password is incorrect."},
            {"LoginDlg", "the ID or password is incorrect.", "The ID or password is incorrect."},
            {"LoginDlg", "the email or password is incorrect.", "The email or password is incorrect."},
            {"LongMsgView", "All View", "View all"},
            {"MCPageChat", "On(Press CapsLock twice)", "On (press Caps Lock twice)"},
            {"MCPageChat", "Show jobtitle", "Show job title"},
            {"MCPageFile", "Download Path", "Download path"},
            {"MCPageFile", "VORN Open Path", "VORN folder path"},
            {"MCPageGeneral", "Window Layout", "Window layout"},
            {"MCPageGeneral", "MainWindow", "Main window"},
            {"MCPageGeneral", "Groupfeed list", "Group feed list"},
            {"MCPageGeneral", "On(Press Left Alt twice)", "On (press left Alt twice)"},
            {"MCPageGeneral", "On(Press Pause twice)", "On (press Pause twice)"},
            {"MCPageGeneral", "Auto Lock", "Auto lock"},
            {"MCPageGroup", "Group feed Notifications", "Group feed notifications"},
            {"MCPageNotice", "1min", "1 min"},
            {"MCPageNotice", "3min", "3 min"},
            {"MCPageNotice", "5min", "5 min"},
            {"MCPageNotice", "10min", "10 min"},
            {"MCPageNotice", "Send a mobile notifications if inactive for", "Send mobile notifications if inactive for"},
            {"MCPageNotice", "basic", "Basic"},
            {"MainFeedWidget", "GroupFeed", "Group feed"},
            {"MainFeedWidget", "GroupFeed Name Search", "Search group feeds by name"},
            {"MainWindow", "Select group is no have to a permission.", "You don't have permission to write in this group.\nSelect another group."},
            {"MainWindow", "Session is dropped. logout.", "The session was dropped. You have been logged out."},
            {"MsgListView", "All Select", "Select all"},
            {"MsgListView", "CopyText", "Copy text"},
            {"MyCloudDlg", "attach from cloud", "Attach from cloud"},
            {"MyCloudDlg", "name", "Name"},
            {"MyCloudDlg", "date", "Date"},
            {"MyCloudDlg", "size", "Size"},
            {"MyCloudDlg", "attach", "Attach"},
            {"MyCloudDlg", "open", "Open"},
            {"MyCloudTreeWidget", "there are no files in the current path.", "There are no files in this folder."},
            {"NewNoteWidget", "Note Send", "Send note"},
            {"NewNoteWidget", "Select Team.", "Select a team."},
            {"NewNoteWidget", "There is no selected Team. Please try again.", "There is no selected team. Please try again."},
            {"NewNoteWidget", "Failed to open vorn folder.\nIn Preferences Please check the path.", "Failed to open VORN folder.\nPlease check the path in preferences."},
            {"NewNoteWidget", "Send Note", "Send note"},
            {"NewNoteWidget", "FileAttached", "Files"},
            {"NewNoteWidget", "FileUpload", "Upload"},
            {"NewNoteWidget", "File upload is fail. Please try again.", "File upload failed. Please try again."},
            {"NewNoteWidget", "Post fail. Please try again.", "Posting failed. Please try again."},
            {"NewNoteWidget", "Screen Capture button", "Screen capture button"},
            {"NewNoteWidget", "Reserve Date", "Reservation date"},
            {"NewNoteWidget", "Reserve Send", "Send at set time"},
            {"NoteBoxDlg", "Note Send", "Send note"},
            {"NoteBoxDlg", "View All Notes", "View all notes"},
            {"NoteListWidget", "Delete Note", "Delete note"},
            {"NoteSearchWidget", "Note search", "Search notes"},
            {"NoteSearchWidget", "Search the word.", "Enter a word to search for."},
            {"NoteSearchWidget", "Noti", "Notifications"},
            {"NoteSearchWidget", "One character searches are not supported.", "Search again by entering at least two characters."},
            {"NoteWidget", "Backup", "Back up"},
            {"NoteWidget", "Re-send", "Resend"},
            {"NoteWidget", "Forwarding", "Forward"},
            {"NoteWidget", "Do you delete the message?", "Delete this note?"},
            {"P2P_SessionManager", "Unable to listen : %0.", "Unable to listen: %0."},
            {"P2P_SessionRequest", "relay server pairing error.", "Relay server pairing error."},
            {"PreViewDlg", "PreViewDlg", "Image preview"},
            {"PreViewDlg", "Pen Color", "Pen color"},
            {"ProfileDlg", "CompanyPhone", "Business phone"},
            {"ProfileDlg", "Internalphone", "Internal phone"},
            {"ProfileDlg", "JobTitle", "Job title"},
            {"ProfileDlg", "DirectPhone", "Work phone"},
            {"ProfileDlg", "Supporter Hotline", "Supporter hotline"},
            {"ProfileDlg", "Call Hotline", "Call hotline"},
            {"ProfileDlg", "Call Mobile", "Call mobile"},
            {"ProfileEditWidget", "Profile edit", "Edit profile"},
            {"ProfileEditWidget", "Input state message.", "Enter status message."},
            {"ProfileEditWidget", "Input Business history.", "Enter your business history."},
            {"ProfileEditWidget", "CompanyPhone", "Business phone"},
            {"ProfileEditWidget", "Internalphone", "Internal phone"},
            {"QObject", "There is new feed.", "There is a new post."},
            {"QObject", "There is new message.", "There is a new message."},
            {"QObject", "There is new note.", "There is a new note."},
            {"QObject", "Can't support tray icon.", "The tray icon is not supported."},
            {"QuickChatWidget", "please enter a search term.", "Please enter a search term."},
            {"RankSelectDlg", "Add JobTitle/Appointment", "Add job title/appointment"},
            {"RankSelectDlg", "Add JobTitle/Position", "Add job title/position"},
            {"RankSelectDlg", "JobTitle", "Job title"},
            {"RecentFeedWidget", "NewsFeed", "News Feed"},
            {"ReplyModificationDlg", "Write fail. Please try again.", "Posting failed. Please try again."},
            {"RoomListDlg", "Search Contents", "Search contents"},
            {"RoomListView", "There is no chatting room.", "There are no chat rooms."},
            {"RoomMenuWidget", "File View", "Files"},
            {"RoomMenuWidget", "Change Room Name", "Edit name"},
            {"RoomSearchWidget", "Msgs search", "Search messages"},
            {"RoomSearchWidget", "Global Search", "Search everywhere"},
            {"RoomSearchWidget", "Search the word.", "Enter a word to search for."},
            {"RoomSearchWidget", "VORN File Search", "Search VORN files"},
            {"ScreenCaptureWidget", "Screen Capture", "Screen capture"},
            {"SearchRetFeedWidget", "Search the word.", "Enter a word to search for."},
            {"SearchRetFeedWidget", "Goto Feed", "Go to feed"},
            {"SearchRetMsgWidget", "Search the word.", "Enter a word to search for."},
            {"SearchRetMsgWidget", "Goto Chat", "Go to chat"},
            {"SearchWidget", "Msgs search", "Search messages"},
            {"SearchWidget", "VORN File Search", "Search VORN files"},
            {"SearchWidget", "Feeds post, #feed number search", "Search posts, or #number for a post"},
            {"ServerImageViewer", "FileDownload", "File download"},
            {"ShapTagWidget", "ShapTagWidget", "Tags"},
            {"StorageFileListView", "Select a Feedgroup or Chatting room.", "Select a group feed or a chat room."},
            {"StorageFileListView", "There are no files on this chatting room.", "There are no files in this chat room."},
            {"StorageFileListView", "There are no files on this group feed.", "There are no files in this group feed."},
            {"StorageFileModel", "name", "Name"},
            {"StorageFileModel", "owner", "Owner"},
            {"StorageFileModel", "date", "Date"},
            {"StorageFileModel", "size", "Size"},
            {"StorageFileView", "My File Only", "My files only"},
            {"StorageFileView", "All Files", "All files"},
            {"StorageFileView", "Only Media", "Media only"},
            {"StorageFileView", "Only Normal Files", "Other files only"},
            {"StorageFileView", "Sort by Name", "Sort by name"},
            {"StorageFileView", "Sort by Date", "Sort by date"},
            {"StorageFileView", "Ascending Order", "Ascending order"},
            {"StorageFileView", "Descending Order", "Descending order"},
            {"StorageFileView", "File search", "Search files"},
            {"StorageFileView", "GroupFeed", "Group feed"},
            {"StorageFileView", "Search Results", "Search results"},
            {"StorageFileView", "Feed post number was copied.", "Feed number has been copied."},
            {"TrayManager", "Colleagues Window", "Colleagues window"},
            {"TrayManager", "Conversations Window", "Conversations window"},
            {"TrayManager", "Version", "Program info"},
            {"Ui_StorageFileView", "StorageFileView", "Storage files"},
            {"Ui_StorageFileView", "GroupFeed", "Group feed"},
            {"Ui_StorageFileView", "Cloud Link", "Cloud link"},
            {"UserBookmarkFolderDlg", "Add as favorites", "Add to favorites"},
            {"VersionDlg", "Program Info", "Program info"},
            {"VersionDlg", "Open Source Licenses", "Open source licenses"},
            {"VersionDlg", "opensource license", "Open source licenses"},
            {"WebView", "loading...", "Loading..."},
        };
        for (const auto& row : rows) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(row[0]), QLatin1String(row[1]))))
                << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]) << QString::fromLatin1(row[2]);
        }
    }
    void englishRenderings()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, english);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
        QCOMPARE(translator.translate(context.toLatin1().constData(), source.toLatin1().constData()), english);
    }
    void pictures() { QVERIFY(QFile::exists(QStringLiteral(":/Holvik/image/app_icon.png"))); }
    // Every resource the program's sources name is compiled in: a literal ":/Holvik/..." path (also
    // inside style sheets), a bare picture name joined to a ":/Holvik/image/" prefix (found directly
    // there or in an edition's folder: some pictures only one edition has), a path whose first part
    // is the edition's resource folder (in every edition's folder), and a "%1" path filled from the
    // fixed list it takes. A built path of another form fails until this test learns what it can be.
    void sourcePaths_data()
    {
        QTest::addColumn<QStringList>("candidates");
        const QDir root(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR"));
        QStringList files;
        ProgramSources(root, true, &files);
        // A scan that finds nothing must not pass.
        QVERIFY(files.size() > 100);
        const QString images = QStringLiteral(":/Holvik/image/");
        QStringList editions;  // "customer/<key>/"
        for (const QString& key : QDir(images + QStringLiteral("customer")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            editions.append(QStringLiteral("customer/%1/").arg(key));
        QVERIFY(editions.contains(EditionConfig().GetResourceFolder()));
        const QRegularExpression literal(QStringLiteral(":/Holvik/[A-Za-z0-9_./%-]*"));
        const QRegularExpression name(QStringLiteral("\"([A-Za-z0-9_]+\\.(?:png|ico|gif|jpg))\""));
        const QRegularExpression editionPath(QStringLiteral("^:/Holvik/image/%1/?([^%]+)$"));
        const QRegularExpression namesJoinedLater(QStringLiteral("^:/Holvik/image/%1/?%2$"));
        QMap<QString, QStringList> candidates;  // the row's name: the paths of which one must exist
        for (const QString& path : files) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString text = QString::fromUtf8(file.readAll());
            const QString where = root.relativeFilePath(path);
            for (auto it = literal.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch found = it.next();
                const QString used = found.captured();
                const QString row = QStringLiteral("%1 (%2)").arg(used, where);
                if (used.endsWith(QLatin1Char('/')) || namesJoinedLater.match(used).hasMatch())
                    continue;  // a prefix: the names joined to it are bare names below
                if (!used.contains(QLatin1Char('%'))) {
                    candidates[row] = QStringList{QDir::cleanPath(used)};
                    continue;
                }
                const QRegularExpressionMatch inEdition = editionPath.match(used);
                const int end = text.indexOf(QLatin1Char(';'), found.capturedEnd());
                const QString statement = text.mid(found.capturedEnd(), end - found.capturedEnd());
                if (inEdition.hasMatch() && statement.contains(QLatin1String("GetResourceFolder"))) {
                    for (const QString& folder : editions)
                        candidates[QStringLiteral("%1 in %2 (%3)").arg(used, folder, where)] =
                            QStringList{images + folder + inEdition.captured(1)};
                    continue;
                }
                const QStringList expanded = Expand(used);
                if (expanded.isEmpty())
                    candidates[row] = QStringList();  // fails: a template of unknown values
                for (const QString& each : expanded)
                    candidates[QStringLiteral("%1 (%2)").arg(each, where)] = QStringList{each};
            }
            for (auto it = name.globalMatch(text); it.hasNext();) {
                const QString bare = it.next().captured(1);
                QStringList places{images + bare};
                for (const QString& folder : editions)
                    places.append(images + folder + bare);
                candidates[QStringLiteral("%1 (%2)").arg(bare, where)] = places;
            }
        }
        for (auto it = candidates.constBegin(); it != candidates.constEnd(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.value();
    }
    void sourcePaths()
    {
        QFETCH(QStringList, candidates);
        QVERIFY2(!candidates.isEmpty(), "a path built from a template whose values this test does not know");
        const auto present = std::find_if(candidates.cbegin(), candidates.cend(),
                                          [](const QString& path) { return QFile::exists(path); });
        QVERIFY2(present != candidates.cend(), qPrintable(candidates.join(QLatin1String(" or ")) + QStringLiteral(" missing")));
        if (!present->endsWith(QLatin1String(".qm")))
            QVERIFY2(QImageReader(*present).canRead(), qPrintable(*present + QStringLiteral(" is not a picture")));
    }
    // Two resource files naming one path for two files: one of them silently hides the other.
    void everyPathOneFile()
    {
        const QDir folder(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/resources"));
        const QStringList files = folder.entryList({QStringLiteral("*.qrc")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        QHash<QString, QString> source;
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            QString prefix;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("qresource")) {
                    prefix = xml.attributes().value(QLatin1String("prefix")).toString();
                } else if (xml.name() == QLatin1String("file")) {
                    const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                    const QString text = xml.readElementText();
                    const QString path = QDir::cleanPath(QStringLiteral(":/%1/%2").arg(prefix, alias.isEmpty() ? text : alias));
                    const QString from = QDir::cleanPath(folder.filePath(text));
                    QVERIFY2(source.value(path, from) == from,
                             qPrintable(QStringLiteral("%1: %2 and %3").arg(path, source.value(path), from)));
                    source.insert(path, from);
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(name));
        }
    }
    // The toolbar pictures the build draws from the icon theme keep the drawn pictures' frame layout,
    // and where the theme is installed they are the theme's icons, not the drawn fallback.
    void themePictures_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"btn_head_menu.png", "btn_chat_menu.png", "btn_chat_room.png", "btn_file_capture.png"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void themePictures()
    {
        QFETCH(QString, name);
        const QImage built(QStringLiteral(":/Holvik/image/") + name);
        const QImage drawn(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/resources/image/") + name);
        QVERIFY(!built.isNull() && !drawn.isNull());
        QCOMPARE(built.size(), drawn.size());
        if (!QFile::exists(QStringLiteral("/usr/share/icons/breeze/index.theme")))
            QSKIP("the icon theme is not installed: the drawn pictures stand in");
        QVERIFY(built.convertToFormat(QImage::Format_ARGB32) != drawn.convertToFormat(QImage::Format_ARGB32));
    }
    // The tray's pictures are the icon files, with their transparent parts.
    void trayPictures_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* folder : {"", "customer/vrelholvik/", "customer/sorbatalk/"}) {
            for (const char* name : {"icon_main.ico", "icon_logout.ico", "icon_new.ico", "icon_empty.ico", "icon_new_empty.ico"})
                QTest::newRow(qPrintable(QLatin1String(folder) + QLatin1String(name)))
                    << QStringLiteral(":/Holvik/image/%1%2").arg(QLatin1String(folder), QLatin1String(name));
        }
        QTest::newRow("icon_lock.ico") << QStringLiteral(":/Holvik/image/icon_lock.ico");
    }
    void trayPictures()
    {
        QFETCH(QString, path);
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("ico"));
        const QImage picture = reader.read();
        QVERIFY(!picture.isNull());
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        // The program reads the PNG of each size beside it (CommonUtil::LoadIcoIcon: no plugin
        // needed): the same pictures.
        const QString base = path.left(path.size() - 4);
        for (const int size : {16, 32}) {
            QImageReader png(QStringLiteral("%1_%2.png").arg(base).arg(size), "png");
            QCOMPARE(png.size(), QSize(size, size));
            if (size != picture.width())
                continue;
            const QImage drawn = png.read().convertToFormat(QImage::Format_ARGB32);
            const QImage ico = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb a = drawn.pixel(x, y), b = ico.pixel(x, y);
                    QCOMPARE(qAlpha(a), qAlpha(b));
                    if (qAlpha(a) == 255)
                        QCOMPARE(a, b);
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
