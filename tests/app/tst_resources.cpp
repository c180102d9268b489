/*
 * Checks that the compiled resources match what the program needs. Each language catalogue must
 * load, and the English catalogue must render a fixed table of source texts as expected. Every
 * resource path the program's own sources mention must exist, found by scanning the tree that
 * HOLVIK_TEST_SOURCE_DIR names. No two .qrc entries may claim one resource path, and the toolbar
 * and tray pictures must have the expected sizes, format and pixels. kLanguages and Expand tie the
 * catalogue check to the source scan. sourcePaths_data turns each path found into a row of
 * candidate paths, and sourcePaths checks that one candidate exists and, unless it is a catalogue,
 * reads as a picture.
 */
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

// Language codes of the catalogues. catalogues() makes one row per code, and Expand fills the
// catalogue path template from the same list. A code added here must therefore exist both as a
// loadable file and as a path the sources can build. "zh-TW" keeps its hyphen, giving
// Holvik_zh-TW.qm.
const char* const kLanguages[] = {"en", "ko", "ja", "zh", "zh-TW"};

// Top folders of the source tree that are not the program.
const char* const kNotProgram[] = {"tests", "bench", "fuzz", "localservice", "tools", ".git"};

// Every .cpp and .h of the program under `folder`, build folders left out.
void ProgramSources(const QDir& folder, bool top, QStringList* files)
{
    // A folder holding CMakeCache.txt is the top of a CMake build tree. Returning before listing
    // anything leaves it and all its subfolders out, so a build made inside the source tree adds
    // none of its files. The check runs at every depth, the root included: a root that is itself a
    // build folder yields no files, and the size check in sourcePaths_data then fails.
    if (folder.exists(QStringLiteral("CMakeCache.txt")))
        return;
    // Hidden entries are listed so that a top folder named .git can be recognised and skipped.
    // NoDotAndDotDot keeps the recursion from re-entering the same folder or climbing to its
    // parent. Hidden folders further down are entered like any other.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir()) {
            // The name is compared as UTF-8 bytes with the plain C strings of kNotProgram.
            const QByteArray name = entry.fileName().toUtf8();
            // kNotProgram is consulted only when top is true, so a folder named tests or tools
            // inside a program folder is still scanned. The match is exact and case-sensitive: a
            // top folder named Tests would be scanned as program code. Every recursive call passes
            // false.
            if (!top || std::none_of(std::begin(kNotProgram), std::end(kNotProgram),
                                     [&name](const char* skipped) { return name == skipped; }))
                ProgramSources(QDir(entry.filePath()), false, files);
        } else if (entry.suffix() == QLatin1String("cpp") || entry.suffix() == QLatin1String("h")) {
            // QFileInfo::suffix() is the text after the last dot, so "a.h" and "b.cpp" are
            // collected and endings such as .hpp, .cc or .qss are not. The stored path keeps the
            // root's form, relative or absolute, which sourcePaths_data later shortens with
            // relativeFilePath.
            files->append(entry.filePath());
        }
    }
}

// The resource paths a template with "%1" takes, for the templates whose values are a fixed list.
QStringList Expand(const QString& pattern)
{
    // Only two templates are recognised. For any other pattern values stays empty and no path is
    // produced, so the caller records a row with no candidates. sourcePaths reports that row as a
    // template of unknown values.
    QStringList values;
    // The file-icon template is filled with every key FileIconTable returns, so each key needs an
    // icon_file_<key>.png in the resources. An empty key list would expand to nothing and produce
    // a failing row.
    if (pattern == QLatin1String(":/Holvik/image/file_icon/icon_file_%1.png"))
        values = FileIconTable::Keys();
    else if (pattern == QLatin1String(":/Holvik/Holvik_%1.qm"))
        for (const char* lang : kLanguages)
            values.append(QString::fromLatin1(lang));
    // pattern.arg replaces the lowest-numbered marker with each value in turn. For the catalogue
    // template and "ko" this gives ":/Holvik/Holvik_ko.qm". The result keeps the order of values.
    QStringList paths;
    for (const QString& value : values)
        paths.append(pattern.arg(value));
    return paths;
}

}  // namespace

// Each private slot is one check. Each *_data slot builds its rows from a fixed table, the source
// tree or the compiled resources. QtTest runs initTestCase first, then every slot once per row of
// its data.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot. Every ":/Holvik/" lookup below relies on the resources it
    // initialises.
    void initTestCase() { HolvikInitResources(); }
    void catalogues_data()
    {
        QTest::addColumn<QString>("lang");
        // One row per language, named by its code, so a failing catalogue is named in the output.
        for (const char* lang : kLanguages)
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void catalogues()
    {
        QFETCH(QString, lang);
        // The catalogue path is built the same way Expand builds it from the template the sources
        // use.
        const QString path = QStringLiteral(":/Holvik/Holvik_%1.qm").arg(lang);
        // Checking existence before loading makes a catalogue missing from the resources and one
        // that is present but unreadable fail on different lines. QTranslator::load returns false
        // in both cases.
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
        // Each row is a context, a source text and the expected English. Lookups are per context,
        // so one source text used under two contexts needs two rows. A row whose English equals
        // its source still checks something: translate returns an empty string when there is no
        // entry, so the row fails unless the entry exists. Sources must match the tr() text
        // character for character, including padding and newlines. The two padded ChattingDlg
        // texts differ only in their blanks and are two entries.
        const char* const rows[][3] = {
            {"HeadWidget", "%0Y %1M %2D %3", "%2 / %1 / %0 %3"},
            {"HeadWidget", "%0Y %1M %2D", "%2 / %1 / %0"},
            {"HeadWidget", "%0M %1D", "%1 / %0"},
            {"HeadWidget", "%0M %1D %2", "%1 / %0 %2"},
            {"HeadWidget", "%0 before Min", "%0 min ago"},
            {"ChattingDlg", "Total %0Count", "%0 members"},
            {"ChattingDlg", "Select JoinPeoples", "Invite people"},
            {"RoomListDlg", "Confirm", "Confirm"},
            {"RoomMenuWidget", "Confirm", "Confirm"},
            {"MainWindow", "notice", "Notice"},
            {"HeadWidget", "make team", "Make team"},
            {"HeadWidget", "logout", "Log out"},
            {"HeadWidget", "quit", "Exit"},
            {"HeadWidget", "switch to lock mode", "Switch to lock"},
            {"HeadWidget", "link", "Shortcuts"},
            {"TrayManager", "Log out", "Log out"},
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
            {"AddNewFeedDlg", "Screen Capture button", "Capture the screen"},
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
            {"CustomFeedWidget", "Feed post number was copied.", "The post number has been copied."},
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
            {"DetailReplyInput", "Screen Capture button", "Capture the screen"},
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
            {"FGConfigAutoJoinPage", "JobTitle/Appointment", "Job title/appointment"},
            {"FGConfigAutoJoinPage", "JobTitle/Position", "Job title/position"},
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
            {"FeedListView", "Copy Feed number to clipboard", "Copy post number"},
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
            {"NewNoteWidget", "Screen Capture button", "Capture the screen"},
            {"NewNoteWidget", "Reserve Date", "Reservation date"},
            {"NewNoteWidget", "Reserve Send", "Send at set time"},
            {"NoteBoxDlg", "Note Send", "Send note"},
            {"NoteBoxDlg", "View All Notes", "View all notes"},
            {"NoteListWidget", "Delete Note", "Delete note"},
            {"NoteSearchWidget", "Note search", "Search notes"},
            {"NoteSearchWidget", "Search the word.", "Enter a word to search for."},
            {"NoteSearchWidget", "Noti", "Notice"},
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
            {"SearchRetFeedWidget", "Goto Feed", "Go to post"},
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
            {"StorageFileView", "Feed post number was copied.", "The post number has been copied."},
            {"TrayManager", "Colleagues Window", "Colleagues window"},
            {"TrayManager", "Conversations Window", "Conversations window"},
            {"TrayManager", "Version", "Program info"},
            {"UserBookmarkFolderDlg", "Add as favorites", "Add to favorites"},
            {"VersionDlg", "Program Info", "Program info"},
            {"VersionDlg", "Open Source Licenses", "Open source licenses"},
            {"VersionDlg", "opensource license", "Open source licenses"},
            {"WebView", "loading...", "Loading..."},
            // Editorial pass: one term for one thing, sentence case, no identifiers, and the texts that had no entry.
            {"AddNewFeedDlg", "A link to a file can not be uploaded: %0", "A link to a file cannot be uploaded: %0"},
            {"AddNewFeedDlg", "Cannot send because contents is too much.", "The contents are too long to send."},
            {"AddNewFeedDlg", "Cloud attach button", "Attach from cloud"},
            {"AddNewFeedDlg", "File attach button", "Attach a file"},
            {"AddNewFeedDlg", "Folders can not be added.", "Folders cannot be added."},
            {"AddNewFeedDlg", "If you change the team to post will remove the applied tags and attached cloud files.Do you want to continue?", "Changing the team removes the applied tags and the attached cloud files. Do you want to continue?"},
            {"AddNewFeedDlg", "Please clean up the space and try uploading the file again.", "Please free up some storage and upload the file again."},
            {"AddNewFeedDlg", "Please select feed group.", "Please select a group feed."},
            {"AddNewFeedDlg", "Please try and clean up the capacity of the file and upload it again.", "Please free up some storage and upload the file again."},
            {"AddNewFeedDlg", "Select group.", "Select a group."},
            {"AddNewFeedDlg", "VornDefaultPath", "VORN\\공용업무함"},
            {"AddNewFeedDlg", "You can not upload capacity is insufficient.", "Your storage is full: you cannot upload files."},
            {"AddNewFeedDlg", "error", "Error"},
            {"AddNewFeedDlg", "image transfer", "Image transfer"},
            {"AddNewFeedDlg", "no", "No"},
            {"AddNewFeedDlg", "notice", "Notice"},
            {"AddNewFeedDlg", "unknown error.", "Unknown error occurred."},
            {"AddNewFeedDlg", "yes", "Yes"},
            {"AgreementDlg", "Sorba user guide message.", "1. Trade secrets and important company information may not be shared with, or passed to, anyone who is not concerned with the business.\n2. Files shared in group feeds and conversations may not be viewed or downloaded from outside the company without the permission of the staff in charge.\n3. Captured images may not be kept, sent or distributed without permission.\n4. A group feed must state its business purpose in its title and may not be used for private purposes (gatherings, hobbies and the like).\n\nI am aware of the above and will observe it when using \"SorbaTalk Plus\"."},
            {"AgreementDlg", "Sorba user guide title", "SorbaTalk Plus user guide"},
            {"AtTagListItemDelegate", "If you select a group Feeds\nYou can use the tagging feature.", "Select a group to use tags."},
            {"AtTagListItemDelegate", "If you select a team\nYou can use the tagging feature.", "Select a team to use tags."},
            {"AttachFileListView", "No results were found.", "No results."},
            {"AttachFileModel", "share", "Shared"},
            {"AttachFileView", "%0 item selected", "%0 selected"},
            {"AttachFileView", "Are you sure you want to permanently delete the file?                                                         \n(No recovery after deletion)                                                         \n\nWhen deleting a file being shared                                                         \nOther users will not be able to see the file.", "Are you sure you want to permanently delete the file?\n(It cannot be recovered.)\n\nIf the file is shared,\nother users will no longer see it."},
            {"AttachFileView", "Manage attached files search result", "Attached files: search results"},
            {"AttachFileView", "Noti", "Notice"},
            {"AttachFileView", "unknown error.", "Unknown error occurred."},
            {"BackupFeedDlg", "An error occurred while communicating with the server.", "An error occurred while communicating with the server."},
            {"BackupFeedDlg", "This comment has been deleted.", "This comment has been deleted."},
            {"BackupFeedDlg", "You do not have permission.", "You do not have permission."},
            {"BackupFeedDlg", "the post was deleted.", "The post has been deleted."},
            {"BackupNoteDlg", "An error occurred while communicating with the server.", "An error occurred while communicating with the server."},
            {"BackupNoteDlg", "You do not have permission.", "You do not have permission."},
            {"BackupNoteDlg", "the post was deleted.", "The post has been deleted."},
            {"BackupRoomDlg", "An error occurred while communicating with the server.", "An error occurred while communicating with the server."},
            {"BalloonFeedGroupGuide", "Create feed group of topics,", "Make a group feed per topic,"},
            {"BalloonFeedGroupGuide", "talk with members.", "and talk with its members."},
            {"ChattingDlg", " is not logon in pc.", " is not logged in on a PC."},
            {"ChattingDlg", "Attach From Cloud", "Attach from cloud"},
            {"ChattingDlg", "Cannot send because contents is too much.", "The contents are too long to send."},
            {"ChattingDlg", "ClipboardImage", "Clipboard image"},
            {"ChattingDlg", "Folders can not be added.", "Folders cannot be added."},
            {"ChattingDlg", "My capacity is exceeded could not upload files.                                    \nPlease clean up the space and try uploading the file again.                                    \nAttempts to transfer large files.", "Your storage is full: the files could not be uploaded.\nPlease free up some storage and upload the files again.\nTrying a direct transfer."},
            {"ChattingDlg", "My capacity is exceeded could not upload files.                                        \nPlease clean up the space and try uploading the file again.                                        \nAttempts to transfer large files.", "Your storage is full: the files could not be uploaded.\nPlease free up some storage and upload the files again.\nTrying a direct transfer."},
            {"ChattingDlg", "Notify", "Notice"},
            {"ChattingDlg", "Other files are already transferred.", "Other files are already being transferred."},
            {"ChattingDlg", "Please try and clean up the capacity of the file and upload it again.", "Please free up some storage and upload the file again."},
            {"ChattingDlg", "Someone can not be invited. Are you sure you want to proceed except this user?", "Some people cannot be invited. Do you want to go on without them?"},
            {"ChattingDlg", "The absence information of %0 is %1.", "%0 is away: %1."},
            {"ChattingDlg", "The person who took over the task was %0.", "Their tasks have been taken over by %0."},
            {"ChattingDlg", "This user can not be invited.", "This user cannot be invited."},
            {"ChattingDlg", "You can not invite more than %0 people.", "You cannot invite more than %0 people."},
            {"ChattingDlg", "You can not upload capacity is insufficient.", "Your storage is full: you cannot upload files."},
            {"ChattingDlg", "error", "Error"},
            {"ChattingDlg", "image transfer", "Image transfer"},
            {"ChattingDlg", "my cloud", "My Cloud"},
            {"ChattingDlg", "no", "No"},
            {"ChattingDlg", "unknown error.", "Unknown error occurred."},
            {"ChattingDlg", "yes", "Yes"},
            {"CustomFeedWidget", "Are you sure you want to permanently delete posts?", "Are you sure you want to permanently delete this post?"},
            {"CustomFeedWidget", "Confirm", "OK"},
            {"CustomFeedWidget", "If you turn off the watch state will delete all notifications in this article. Are you sure you want to release?", "Stop watching? This will also delete any related watch notifications. Are you sure you want to stop watching the post?"},
            {"CustomFeedWidget", "Yes, Don't show again", "Yes, don't show this again"},
            {"CustomFeedWidget", "cancel", "Cancel"},
            {"CustomFeedWidget", "unknown error.", "Unknown error occurred."},
            {"DepartmentDlg", "Notify", "Notice"},
            {"DepartmentDlg", "no", "No"},
            {"DepartmentDlg", "yes", "Yes"},
            {"DepartmentFavoritesNameDlg", "Contains invalid characters.\nUnacceptable characters : \\ / \" < > |", "Contains invalid characters.\nThese characters are not allowed: \\ / \" < > |"},
            {"DepartmentFavoritesNameDlg", "Group can not be created because the maximum length is exceeded.", "The group cannot be created: the maximum length is exceeded."},
            {"DepartmentFavoritesNameDlg", "OK", "OK"},
            {"DepartmentSelectDlg", "No item selected. please try again.", "No item selected. Please try again."},
            {"DepartmentTree", "Group can not be created because the maximum length is exceeded.", "The group cannot be created: the maximum length is exceeded."},
            {"DepartmentTree", "User Bookmarks can add up to %0 items.", "Favorites can hold up to %0 items."},
            {"DepartmentTree", "error", "Error"},
            {"DetailReplyInput", "Cannot send because contents is too much.", "The contents are too long to send."},
            {"DetailReplyInput", "Cloud attach button", "Attach from cloud"},
            {"DetailReplyInput", "File attach button", "Attach a file"},
            {"DetailReplyInput", "Folders can not be added.", "Folders cannot be added."},
            {"DetailReplyInput", "Register", "Post"},
            {"DetailReplyInput", "VornDefaultPath", "VORN\\공용업무함"},
            {"DetailReplyInput", "You can not upload capacity is insufficient.", "Your storage is full: you cannot upload files."},
            {"DetailReplyInput", "error", "Error"},
            {"DetailReplyInput", "image transfer", "Image transfer"},
            {"DetailReplyInput", "notice", "Notice"},
            {"DetailReplyInput", "unknown error.", "Unknown error occurred."},
            {"DetailReplyList", "cancel", "Cancel"},
            {"DetailReplyList", "the post was deleted.", "The post has been deleted."},
            {"DetailReplyList", "yes", "Yes"},
            {"EmoticonPickWidget", "sorba_3", "Emoticons 3"},
            {"EmoticonPickWidget", "sorba_4", "Emoticons 4"},
            {"EmoticonPickWidget", "sorba_5", "Emoticons 5"},
            {"EmoticonPickWidget", "sorba_6", "Emoticons 6"},
            {"FGConfigAlarmPage", "Edit push", "Push settings"},
            {"FGConfigAlarmPage", "If you watch feed,\nwe will send you watch notification each time someone posts in this group feed.\nEach post is settable so that you can choose not to receive the notification selectively.", "If you watch this group feed,\nyou get a watch notification each time someone posts in it.\nYou can turn the notification off for each post."},
            {"FGConfigAlarmPage", "Notify", "Notice"},
            {"FGConfigAlarmPage", "Notify setting success.", "Notification settings saved."},
            {"FGConfigAlarmPage", "error", "Error"},
            {"FGConfigAlarmPage", "unknown error.", "Unknown error occurred."},
            {"FGConfigAutoJoinPage", "Config setting success.", "Applied."},
            {"FGConfigAutoJoinPage", "No item selected. please try again.", "No item selected. Please try again."},
            {"FGConfigAutoJoinPage", "Notify", "Notice"},
            {"FGConfigAutoJoinPage", "Too many users in group.", "Too many group members."},
            {"FGConfigAutoJoinPage", "You can not invite more than %0 people.", "You cannot invite more than %0 people."},
            {"FGConfigAutoJoinPage", "error", "Error"},
            {"FGConfigAutoJoinPage", "unknown error.", "Unknown error occurred."},
            {"FGConfigBanishPage", "Banish", "Remove from group"},
            {"FGConfigBanishPage", "Cannot send because contents is too much.", "The contents are too long to send."},
            {"FGConfigBanishPage", "Notify", "Notice"},
            {"FGConfigBanishPage", "You do not have permission.", "You do not have permission."},
            {"FGConfigChangeNamePage", "You can not upload capacity is insufficient.", "Your storage is full: you cannot upload files."},
            {"FGConfigChangePermissionPage", "Collectively applied to members.", "Applied to all members."},
            {"FGConfigChangePermissionPage", "Config setting success.", "Applied."},
            {"FGConfigChangePermissionPage", "Functional-Unit Settings", "Functional unit settings"},
            {"FGConfigChangePermissionPage", "Groupfeed that are set will appear in Functional-Unit list.\nOnly administrator can manage\ndeleting posts and exit of this groupfeed.", "This group feed will appear in the functional unit list.\nOnly admins can delete its posts\nor leave this group feed."},
            {"FGConfigChangePermissionPage", "Groupfeed that are set will appear in fixed groupfeed list.\nOnly administrator can manage\ndeleting posts and exit of this groupfeed.", "This group feed will appear in the fixed group feed list.\nOnly admins can delete its posts\nor leave this group feed."},
            {"FGConfigChangePermissionPage", "Notify", "Notice"},
            {"FGConfigChangePermissionPage", "Set presets for members.\nIf you watch feed, we will send you watch notification each time someone posts in this group feed.\nEach post is settable so that you can choose not to receive the notification selectively.", "Set the defaults for the members.\nMembers who watch this group feed get a watch notification each time someone posts in it.\nThey can turn the notification off for each post."},
            {"FGConfigChangePermissionPage", "Set this group feed to Functional-Unit.", "Make this group feed a functional unit."},
            {"FGConfigChangePermissionPage", "Set this group feed to fixed.", "Make this group feed fixed."},
            {"FGConfigChangePermissionPage", "Setting an initial value to the members.", "Set the initial values for the members."},
            {"FGConfigChangePermissionPage", "error", "Error"},
            {"FGConfigChangePermissionPage", "unknown error.", "Unknown error occurred."},
            {"FGConfigDlg", "Update cover photo & group name", "Name & cover"},
            {"FGConfigQuitPage", "After specifying the new administrator can quit.", "Before you leave, appoint another person as an admin."},
            {"FGConfigQuitPage", "Last members leave because the group will be deleted.\nAre you sure you want to leave?", "If the last member leaves the group, the group will be removed.\nAre you sure you want to leave this group?"},
            {"FGConfigQuitPage", "Only administrator is able to use\nexit of Functional-Unit groupfeed.", "Only admins can leave\na functional unit group feed."},
            {"FGConfigQuitPage", "Only administrator is able to use\nexit of fixed groupfeed.", "Only admins can leave\na fixed group feed."},
            {"FGConfigQuitPage", "To leave the group, this group of articles, files, comments, etc, then You can not view or delete.", "You will no longer have access to the posts,\nfiles and comments of this group."},
            {"FGConfigSelectManagerPage", "do you release yourself in from administrator group?", "Are you sure you want to remove yourself as an admin?"},
            {"FeedDetailView", "%0 people unread", "%0 people have not read"},
            {"FeedDetailView", "An error occurred while communicating with the server.", "An error occurred while communicating with the server."},
            {"FeedDetailView", "Are you sure you want to permanently delete posts?", "Are you sure you want to permanently delete this post?"},
            {"FeedDetailView", "Copy Feed number to clipboard", "Copy post number"},
            {"FeedDetailView", "Feed post number was copied.", "The post number has been copied."},
            {"FeedDetailView", "It failed to save it to %0.", "Failed to save to %0."},
            {"FeedDetailView", "Please enter your search term", "Please enter a search term."},
            {"FeedDetailView", "You do not have permission.", "You do not have permission."},
            {"FeedDetailView", "the post was deleted.", "The post has been deleted."},
            {"FeedFileList", "Save to pc", "Save to PC"},
            {"FeedFileListItemDelegate", "Save to pc", "Save to PC"},
            {"FeedGroupListItemDelegate", "No feed group.", "No group feeds."},
            {"FeedGroupListItemDelegate", "[Functional-Unit]", "[Functional unit]"},
            {"FeedGroupNameDlg", "Create succeed a feed group.", "The group feed has been created."},
            {"FeedGroupNameDlg", "Only group members can see the feed.", "Only group members can view the group feed."},
            {"FeedGroupNameDlg", "Someone can not be invited. Are you sure you want to proceed except this user?", "Some people cannot be invited. Do you want to go on without them?"},
            {"FeedGroupNameDlg", "You can not invite more than %0 people.", "You cannot invite more than %0 people."},
            {"FeedGroupNameDlg", "You can not upload capacity is insufficient.", "Your storage is full: you cannot upload files."},
            {"FeedGroupNameDlg", "You do not have permission.", "You do not have permission."},
            {"FeedGroupUserDlg", "Someone can not be invited. Are you sure you want to proceed except this user?", "Some people cannot be invited. Do you want to go on without them?"},
            {"FeedGroupUserDlg", "You can not invite more than %0 people.", "You cannot invite more than %0 people."},
            {"FeedGroupUserDlg", "You do not have permission.", "You do not have permission."},
            {"FeedGroupUserListItemDelegate", "myself", "Me"},
            {"FeedInformListItemDelegate", "%0 banish you in %1.", "%0 removed you from group feed %1."},
            {"FeedInformListItemDelegate", "%0 release the manager in %1.", "%0 removed you as an admin of group feed %1."},
            {"FeedInformListItemDelegate", "%0 replied to your comment with %1 others.", "%0 and %1 more replied to your comment."},
            {"FeedInformListItemDelegate", "%0 set the manager in %1.", "%0 made you an admin of group feed %1."},
            {"FeedInformListItemDelegate", "%0 tagged you in post.", "%0 tagged you in a post."},
            {"FeedInformListItemDelegate", "%0 was reply in %1's posting with %2 others.", "%0 and %2 other people commented on %1's post."},
            {"FeedInformListItemDelegate", "%0 was reply in %1's posting.", "%0 commented on %1's post."},
            {"FeedInformListItemDelegate", "%0 was tagging you in a reply with %1 others.", "%0 and %1 other people tagged you in a comment."},
            {"FeedInformListItemDelegate", "%0 was tagging you in a reply.", "%0 tagged you in a comment."},
            {"FeedInformListItemDelegate", "%0 wrote a new post in %1 with %2 others.", "%0 and %2 other people posted in group feed %1."},
            {"FeedInformListItemDelegate", "%0 wrote a new post in %1.", "%0 posted in group feed %1."},
            {"FeedListGuideItemWidget", "Create a feed group", "Create a group feed"},
            {"FeedListGuideItemWidget", "Create a feed group,", "Create a group feed,"},
            {"FeedListGuideItemWidget", "Please share your thoughts with like and comment.", "and share your thoughts with likes and comments."},
            {"FeedListGuideItemWidget", "Share a video, image and file containing the job description,", "Share videos, images and files about your work,"},
            {"FeedListGuideItemWidget", "Show more", "See more"},
            {"FeedListGuideItemWidget", "Take advantage of the variety the job.", "and make the most of your work."},
            {"FeedListGuideItemWidget", "You have created a %0 team.", "You have created the %0 team."},
            {"FeedListView", "Create a feed group.", "Create a group feed."},
            {"FeedListView", "the post was deleted.", "The post has been deleted."},
            {"FileRecvDlg", "%0 is trying to transfer files. Would you like to receive?", "%0 is about to send a large file. Do you accept?"},
            {"FileRecvDlg", "Would you like to use the path to your current storage when you download?\n(It can be changed in the preferences)", "Use the current folder as the download path?\n(You can change it in preferences.)"},
            {"FileRecvDlg", "file open error.", "The file could not be opened."},
            {"FileSendDlg", "file open error.", "The file could not be opened."},
            {"FileTransDlg", "user : %0, size : %1 / %2, speed : %3, remain time : %4", "Send to: %0, Size: %1 / %2 bytes, Rate: %3, Time remaining: %4"},
            {"GroupFeedWidget", "You do not have permission.", "You do not have permission."},
            {"HeadWidget", "Image Files (*.png *.jpg *.bmp *.gif *.tif)", "Image files (*.png *.jpg *.bmp *.gif *.tif)"},
            {"HeadWidget", "Invite Team", "Invite to team"},
            {"HeadWidget", "The folder does not have write permissions.", "You do not have permission to write in this folder."},
            {"HeadWidget", "Would you like to use the path to your current storage when you download?\n(It can be changed in the preferences)", "Use the current folder as the download path?\n(You can change it in preferences.)"},
            {"HeadWidget", "no", "No"},
            {"HeadWidget", "storage Files", "Shared files"},
            {"HeadWidget", "yes", "Yes"},
            {"ImageViewer", "Save to pc", "Save to PC"},
            {"JoinOtherDlg", "(%0users)", "(%0 users)"},
            {"LoginDlg", "Auto Login Instructions", "Automatic login"},
            {"LoginDlg", "Can not connect to server.", "Cannot connect to server."},
            {"LoginDlg", "Groupware Password", "Groupware password"},
            {"LoginDlg", "Invalid Client.", "Invalid client."},
            {"LoginDlg", "SSO Login", "SSO login"},
            {"LoginDlg", "Session is expired. Retry login.", "The session has expired. Please log in again."},
            {"LoginDlg", "You can not connect to the server with an unknown error.", "You cannot connect to the server because of an unknown error."},
            {"LongMsgView", "the post was deleted.", "The post has been deleted."},
            {"MCPageChat", "The exit room", "Rooms you left"},
            {"MCPageFile", "Receiving automatically when receiving files", "Receive large files automatically"},
            {"MCPageFile", "The folder does not have write permissions.", "You do not have permission to write in this folder."},
            {"MCPageGeneral", "Application auto lock if inactive for", "Lock the program if inactive for"},
            {"MCPageGeneral", "Auto Login Instructions", "Automatic login"},
            {"MCPageGeneral", "AutoPlay", "Auto start"},
            {"MCPageGeneral", "AutoPlay at Windows start up", "Start when you log in"},
            {"MCPageGeneral", "Automatically Log In at service start up", "Log in automatically at start-up"},
            {"MCPageGroup", "Exclude groups that have not been notified from recent posts", "Leave groups with notifications off out of recent posts"},
            {"MainFeedWidget", "%0 replied to comment.", "%0 replied to a comment."},
            {"MainFeedWidget", "%0 tagged you in post.", "%0 tagged you in a post."},
            {"MainFeedWidget", "%0 was reply in %1's posting.", "%0 commented on %1's post."},
            {"MainFeedWidget", "%0 was reply in your posting.", "%0 commented on your post."},
            {"MainFeedWidget", "%0 was tagging you in a reply in %1's comment.", "%0 tagged you in %1's comment."},
            {"MainFeedWidget", "%0 was tagging you in a reply.", "%0 tagged you in a comment."},
            {"MainFeedWidget", "%0 wrote a new post in %1.", "%0 posted in group feed %1."},
            {"MainFeedWidget", "You do not have permission.", "You do not have permission."},
            {"MainWindow", "If you do not create the team,\nthen you can not use %1.\nDo you want terminate this application?", "If you do not create a team,\nyou cannot use %1.\nDo you want to quit the program?"},
            {"MainWindow", "Session is expired. Retry login.", "The session has expired. Please log in again."},
            {"MsgListItemDelegate", "Save to pc", "Save to PC"},
            {"MsgListView", "It failed to save it to %0.", "Failed to save to %0."},
            {"MsgListView", "Save to pc", "Save to PC"},
            {"MsgListView", "You can not save due to insufficient %0 space.", "You cannot save due to insufficient %0 space."},
            {"MsgListView", "error", "Error"},
            {"MsgListView", "my cloud", "My Cloud"},
            {"MsgListView", "unknown error.", "Unknown error occurred."},
            {"MsgReadView", "MoreView past", "See more"},
            {"MsgReadView", "MoreView recent", "See more"},
            {"MyCloudDlg", "%0 item selected", "%0 selected"},
            {"MyCloudDlg", "cancel", "Cancel"},
            {"MyCloudDlg", "error", "Error"},
            {"MyCloudDlg", "my cloud", "My Cloud"},
            {"MyCloudDlg", "stash", "Stash"},
            {"MyCloudDlg", "unknown error.", "Unknown error occurred."},
            {"NewNoteWidget", "%0 others", "%0 other people"},
            {"NewNoteWidget", "%0users", "%0 users"},
            {"NewNoteWidget", "Are you sure you want to cancel making note?", "Are you sure you want to cancel this note?"},
            {"NewNoteWidget", "Cloud attach button", "Attach from cloud"},
            {"NewNoteWidget", "File attach button", "Attach a file"},
            {"NewNoteWidget", "Folders can not be added.", "Folders cannot be added."},
            {"NewNoteWidget", "If you change the team to post will remove the applied tags and attached cloud files.Do you want to continue?", "Changing the team removes the applied tags and the attached cloud files. Do you want to continue?"},
            {"NewNoteWidget", "Notify", "Notice"},
            {"NewNoteWidget", "Press [+]button to enter recipients.", "Press the [+] button to add recipients."},
            {"NewNoteWidget", "Stopped or deleted users will not receive messages. Would you like to send a message except those users?", "Suspended or deleted users will not receive the note. Send it to the other recipients?"},
            {"NewNoteWidget", "VornDefaultPath", "VORN\\공용업무함"},
            {"NewNoteWidget", "You can not upload capacity is insufficient.", "Your storage is full: you cannot upload files."},
            {"NewNoteWidget", "You cannot send a message because the recipient is a stopped or deleted user.", "The note cannot be sent: the recipient is a suspended or deleted user."},
            {"NewNoteWidget", "image transfer", "Image transfer"},
            {"NewNoteWidget", "no", "No"},
            {"NewNoteWidget", "yes", "Yes"},
            {"NoteBoxDlg", "There is no reservation note.", "There are no reserved notes."},
            {"NoteBoxDlg", "View only booking notes", "View only reserved notes"},
            {"NoteListWidget", "Are you sure you want to delete a note?", "Are you sure you want to delete this note?"},
            {"NoteListWidget", "Are you sure you want to delete the reservation note? If you delete it, your reservation will be cancelled.", "Are you sure you want to delete the reserved note? Deleting it cancels the reservation."},
            {"NoteListWidget", "Delete only booking notes", "Delete only reserved notes"},
            {"NoteListWidget", "error", "Error"},
            {"NoteListWidget", "unknown error.", "Unknown error occurred."},
            {"NoteSearchWidget", "No results were found.", "No results."},
            {"NoteSearchWidget", "unknown error.", "Unknown error occurred."},
            {"NoteWidget", "Cancel ", "Cancel"},
            {"NoteWidget", "It failed to save it to %0.", "Failed to save to %0."},
            {"NoteWidget", "You can not save due to insufficient %0 space.", "You cannot save due to insufficient %0 space."},
            {"NoteWidget", "error", "Error"},
            {"NoteWidget", "my cloud", "My Cloud"},
            {"NoteWidget", "the post was deleted.", "The post has been deleted."},
            {"NoteWidget", "unknown error.", "Unknown error occurred."},
            {"PersonalFeedWidget", "You do not have permission.", "You do not have permission."},
            {"ProfileDlg", "Birthday/Holiday", "Birthday/celebration day"},
            {"ProfileDlg", "You do not have permission.", "You do not have permission."},
            {"ProfileEditWidget", "Birthday/Holiday", "Birthday/celebration day"},
            {"ProfileEditWidget", "file open error.", "The file could not be opened."},
            {"ProfileTeamEditWidget", "Birthday/Holiday", "Birthday/celebration day"},
            {"ProfileTeamEditWidget", "You do not have permission.", "You do not have permission."},
            {"ProfileTeamEditWidget", "error", "Error"},
            {"ProfileTeamEditWidget", "file open error.", "The file could not be opened."},
            {"QObject", "ERROR", "Error"},
            {"RankSelectDlg", "%0 item selected", "%0 selected"},
            {"RankSelectDlg", "No item selected. please try again.", "No item selected. Please try again."},
            {"RankSelectDlg", "error", "Error"},
            {"RankSelectDlg", "unknown error.", "Unknown error occurred."},
            {"ReplyModificationDlg", "Cannot send because contents is too much.", "The contents are too long to send."},
            {"RoomListDlg", "An error occurred while communicating with the server.", "An error occurred while communicating with the server."},
            {"RoomListDlg", "Someone can not be invited. Are you sure you want to proceed except this user?", "Some people cannot be invited. Do you want to go on without them?"},
            {"RoomListDlg", "You can not invite more than %0 people.", "You cannot invite more than %0 people."},
            {"RoomListDlg", "You do not have permission.", "You do not have permission."},
            {"RoomListDlg", "no chatting member", "No colleagues to chat with"},
            {"RoomMenuWidget", "New conversations with these members", "New conversation with these members"},
            {"RoomSearchWidget", "Noti", "Notice"},
            {"SearchRetFeedWidget", "No results were found.", "No results."},
            {"SearchRetFeedWidget", "This feed doesn't exist.", "This post doesn't exist."},
            {"SearchRetFeedWidget", "This feed isn't from group feeds you joined.", "This post is not in a group feed you joined."},
            {"SearchRetMsgWidget", "No results were found.", "No results."},
            {"SearchRetPane", "Noti", "Notice"},
            {"SearchRetPane", "One character searches are not supported.", "Search again by entering at least two characters."},
            {"SearchRetPane", "unknown error.", "Unknown error occurred."},
            {"ServerImageViewer", "It failed to save it to %0.", "Failed to save to %0."},
            {"ServerImageViewer", "Save to pc", "Save to PC"},
            {"ShapTagListItemDelegate", "If you select a team\nYou can use the tagging feature.", "Select a team to use tags."},
            {"StorageFileListView", "No results were found.", "No results."},
            {"StorageFileListView", "unknown error.", "Unknown error occurred."},
            {"StorageFileView", "%0 : ", "%0: "},
            {"StorageFileView", "%0 item selected", "%0 selected"},
            {"StorageFileView", "Cloud Link", "Cloud link"},
            {"StorageFileView", "Copy Feed number to clipboard", "Copy post number"},
            {"StorageFileView", "Goto Feed", "Go to post"},
            {"StorageFileView", "It failed to save it to %0.", "Failed to save to %0."},
            {"StorageFileView", "It was saved to %0. \n(Expired files have been excluded)", "It was saved to %0.\n(Expired files were left out.)"},
            {"StorageFileView", "Noti", "Notice"},
            {"StorageFileView", "You can not save due to insufficient %0 space.", "You cannot save due to insufficient %0 space."},
            {"StorageFileView", "error", "Error"},
            {"StorageFileView", "my cloud", "My Cloud"},
            {"StorageFileView", "unknown error.", "Unknown error occurred."},
        };
        // The row name is "context: source", built from the first two columns read as Latin-1. All
        // three data columns are decoded as UTF-8, which matters for the English texts that are
        // not ASCII.
        for (const auto& row : rows) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(row[0]), QLatin1String(row[1]))))
                << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
        }
    }
    void englishRenderings()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, english);
        QTranslator translator;
        // The English catalogue is loaded again for each row and installed nowhere, so only this
        // translator answers and no other catalogue can supply a text.
        QVERIFY(translator.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
        // Context and source are passed as UTF-8 bytes, with no disambiguation and no plural
        // count, so only entries stored that way match. A missing entry comes back as an empty
        // string, and the failure then shows an empty actual value beside the expected English.
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), english);
    }
    // The application icon is looked up only in the shared image folder, not in an edition folder.
    void pictures() { QVERIFY(QFile::exists(QStringLiteral(":/Holvik/image/app_icon.png"))); }
    // Every resource the program's sources name is compiled in: a literal ":/Holvik/..." path (also
    // inside style sheets), a bare picture name joined to a ":/Holvik/image/" prefix (found directly
    // there or in an edition's folder: some pictures only one edition has), a path whose first part
    // is the edition's resource folder (in every edition's folder), and a "%1" path filled from the
    // fixed list it takes. A built path of another form fails until this test learns what it can be.
    void sourcePaths_data()
    {
        // Each row carries the paths of which at least one must exist. An empty list marks a path
        // this test cannot resolve.
        QTest::addColumn<QStringList>("candidates");
        // The source root comes from the environment. If the variable is unset, the empty path
        // makes QDir use the current directory, and the scan then normally finds too few files for
        // the size check that follows.
        const QDir root(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR"));
        QStringList files;
        ProgramSources(root, true, &files);
        // A scan that finds nothing must not pass.
        QVERIFY(files.size() > 100);
        // Prefix shared by bare picture names and edition folders. Its trailing slash lets a name
        // or a "customer/<key>/" folder be appended directly.
        const QString images = QStringLiteral(":/Holvik/image/");
        QStringList editions;  // "customer/<key>/"
        // Edition folders come from listing the compiled resources under customer/, not the source
        // tree, so only folders that were actually compiled in count. Each becomes
        // "customer/<key>/" with a trailing slash.
        for (const QString& key : QDir(images + QStringLiteral("customer")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            editions.append(QStringLiteral("customer/%1/").arg(key));
        // The configured edition must be one of the compiled folders. This also requires
        // GetResourceFolder to return the same "customer/<key>/" form; a value without the
        // trailing slash fails here.
        QVERIFY(editions.contains(EditionConfig().GetResourceFolder()));
        // A literal path starts at ":/Holvik/" and runs over letters, digits, "_", ".", "/", "%"
        // and "-". It stops at the first other character, such as a closing quote or the ")" of a
        // url() in a style sheet. A quoted ":/Holvik/image/" joined to a name later yields just
        // that prefix, and a template such as ":/Holvik/Holvik_%1.qm" keeps its marker.
        const QRegularExpression literal(QStringLiteral(":/Holvik/[A-Za-z0-9_./%-]*"));
        // A bare name is a quoted file name of letters, digits and "_" with one of four picture
        // endings, such as "icon_main.ico". captured(1) is the name without its quotes. Names with
        // a dash, a space or a folder part do not match.
        const QRegularExpression name(QStringLiteral("\"([A-Za-z0-9_]+\\.(?:png|ico|gif|jpg))\""));
        // Matches a path whose first part after the image prefix is the %1 marker, with or without
        // a slash after it, and whose rest has no further "%". captured(1) is that rest:
        // ":/Holvik/image/%1/icon_main.ico" captures "icon_main.ico".
        const QRegularExpression editionPath(QStringLiteral("^:/Holvik/image/%1/?([^%]+)$"));
        // A path that is the image prefix followed only by %1 and %2 has both the folder and the
        // name filled in later. It is handled as a prefix, and its names are caught by the
        // bare-name scan.
        const QRegularExpression namesJoinedLater(QStringLiteral("^:/Holvik/image/%1/?%2$"));
        // Keyed by row name, a QMap emits rows in sorted order and merges repeats. A path used
        // several times in one file becomes one row, since the key is the path plus the file and
        // the value is the same each time.
        QMap<QString, QStringList> candidates;  // the row's name: the paths of which one must exist
        for (const QString& path : files) {
            QFile file(path);
            // A source file that cannot be opened fails the data slot, naming the file.
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            // Sources are read as UTF-8 text, and both patterns search the whole file at once,
            // comments included.
            const QString text = QString::fromUtf8(file.readAll());
            // The file's path relative to the root is what each row shows as the place a path was
            // found.
            const QString where = root.relativeFilePath(path);
            for (auto it = literal.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch found = it.next();
                const QString used = found.captured();
                const QString row = QStringLiteral("%1 (%2)").arg(used, where);
                // Prefixes are skipped. A path ending in "/" is joined to a name elsewhere, and
                // the %1%2 form has both parts filled later. Either way the names themselves are
                // checked through the bare-name rows.
                if (used.endsWith(QLatin1Char('/')) || namesJoinedLater.match(used).hasMatch())
                    continue;  // a prefix: the names joined to it are bare names below
                if (!used.contains(QLatin1Char('%'))) {
                    // A path without a marker is checked as written, after cleanPath folds doubled
                    // slashes and "." segments. For example, ":/Holvik//image/./x.png" becomes
                    // ":/Holvik/image/x.png".
                    candidates[row] = QStringList{QDir::cleanPath(used)};
                    continue;
                }
                const QRegularExpressionMatch inEdition = editionPath.match(used);
                // The statement is the text from the end of the path up to the next ";". If no ";"
                // follows, indexOf returns -1, the length becomes negative and mid returns the
                // rest of the file. A GetResourceFolder call anywhere after the path then counts.
                const int end = text.indexOf(QLatin1Char(';'), found.capturedEnd());
                const QString statement = text.mid(found.capturedEnd(), end - found.capturedEnd());
                // An edition-folder path is taken only when the same statement calls
                // GetResourceFolder, which shows that the marker receives the edition's folder.
                // Other paths with a marker fall through to Expand.
                if (inEdition.hasMatch() && statement.contains(QLatin1String("GetResourceFolder"))) {
                    // Any compiled edition may be the one in use, so the picture must exist in
                    // each: one row per folder, each with a single candidate. With folder
                    // "customer/<key>/" and capture "icon_main.ico", the row requires
                    // ":/Holvik/image/customer/<key>/icon_main.ico".
                    for (const QString& folder : editions)
                        candidates[QStringLiteral("%1 in %2 (%3)").arg(used, folder, where)] =
                            QStringList{images + folder + inEdition.captured(1)};
                    continue;
                }
                // Remaining templates are filled from the fixed lists Expand knows. An unknown
                // template gets a row with no candidates under the plain row name, the loop after
                // it adds nothing, and sourcePaths fails that row with its unknown-values message.
                const QStringList expanded = Expand(used);
                if (expanded.isEmpty())
                    candidates[row] = QStringList();  // fails: a template of unknown values
                // Each expanded path is its own row with one candidate, so a missing language or
                // file-icon key is reported by name.
                for (const QString& each : expanded)
                    candidates[QStringLiteral("%1 (%2)").arg(each, where)] = QStringList{each};
            }
            // Every quoted picture name in a source counts, whether or not it is later joined to
            // the image prefix. Its candidates are the shared image folder first, then each
            // edition folder. Any one of them existing is enough, since some pictures exist in a
            // single edition only.
            for (auto it = name.globalMatch(text); it.hasNext();) {
                const QString bare = it.next().captured(1);
                QStringList places{images + bare};
                for (const QString& folder : editions)
                    places.append(images + folder + bare);
                candidates[QStringLiteral("%1 (%2)").arg(bare, where)] = places;
            }
        }
        // Rows are registered in the map's sorted key order, so the same tree always gives the
        // same row order.
        for (auto it = candidates.constBegin(); it != candidates.constEnd(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.value();
    }
    void sourcePaths()
    {
        QFETCH(QStringList, candidates);
        // Only rows for unknown templates are empty; every other row has at least one candidate.
        QVERIFY2(!candidates.isEmpty(), "a path built from a template whose values this test does not know");
        // The first candidate that exists, in list order, is the one checked further. For a bare
        // name the shared image folder is chosen over an edition copy.
        const auto present = std::find_if(candidates.cbegin(), candidates.cend(),
                                          [](const QString& path) { return QFile::exists(path); });
        // The failure message lists every candidate tried, joined with "or".
        QVERIFY2(present != candidates.cend(), qPrintable(candidates.join(QLatin1String(" or ")) + QStringLiteral(" missing")));
        // Catalogues are not pictures and skip the image check. Every other path found must be
        // readable by QImageReader, which catches a resource entry that points at a file of the
        // wrong kind.
        if (!present->endsWith(QLatin1String(".qm")))
            QVERIFY2(QImageReader(*present).canRead(), qPrintable(*present + QStringLiteral(" is not a picture")));
    }
    // Two resource files naming one path for two files: one of them silently hides the other.
    void everyPathOneFile()
    {
        // The .qrc files are read from the source tree rather than from the compiled resources,
        // because only they show which file each path comes from.
        const QDir folder(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/resources"));
        // Only .qrc files directly in resources/ are read; subfolders are not searched.
        const QStringList files = folder.entryList({QStringLiteral("*.qrc")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        // Maps each resource path to the source file first seen for it, across all .qrc files, so
        // a clash between two .qrc files is found as well.
        QHash<QString, QString> source;
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            // The prefix starts empty for each .qrc file and changes at each qresource element. A
            // file element takes the prefix of the nearest qresource before it.
            QString prefix;
            while (!xml.atEnd()) {
                // Only start elements matter. Text, end elements and the document start are
                // skipped.
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("qresource")) {
                    // A qresource without a prefix attribute gives an empty prefix, and its files
                    // land directly under ":/".
                    prefix = xml.attributes().value(QLatin1String("prefix")).toString();
                } else if (xml.name() == QLatin1String("file")) {
                    const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                    // readElementText reads the element through its end tag, so the loop continues
                    // after it.
                    const QString text = xml.readElementText();
                    // The resource path is the alias if there is one, otherwise the file text,
                    // under the prefix. With prefix "/Holvik" and text "image/a.png" the joined
                    // string is "://Holvik/image/a.png", which cleanPath folds to
                    // ":/Holvik/image/a.png".
                    const QString path = QDir::cleanPath(QStringLiteral(":/%1/%2").arg(prefix, alias.isEmpty() ? text : alias));
                    // The source file is always the element text, never the alias, resolved
                    // against the resources folder and cleaned so equal files compare equal.
                    const QString from = QDir::cleanPath(folder.filePath(text));
                    // value(path, from) gives from for a path not seen yet, so the first sighting
                    // passes. The same file listed twice under one path also passes. Only a path
                    // already taken by a different file fails, and the message names the path and
                    // both files.
                    QVERIFY2(source.value(path, from) == from,
                             qPrintable(QStringLiteral("%1: %2 and %3").arg(path, source.value(path), from)));
                    source.insert(path, from);
                }
            }
            // A parse error makes atEnd true and ends the loop early. It is reported with the name
            // of the .qrc file.
            QVERIFY2(!xml.hasError(), qPrintable(name));
        }
    }
    // The toolbar pictures the build draws from the icon theme keep the drawn pictures' frame layout,
    // and where the theme is installed they are the theme's icons, not the drawn fallback.
    void themePictures_data()
    {
        QTest::addColumn<QString>("name");
        // Four toolbar pictures, each with a drawn version in the source tree and a built version
        // in the resources.
        for (const char* name : {"btn_head_menu.png", "btn_chat_menu.png", "btn_chat_room.png", "btn_file_capture.png"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void themePictures()
    {
        QFETCH(QString, name);
        // built is the picture compiled into the resources; drawn is the file in the source tree's
        // resources/image folder.
        const QImage built(QStringLiteral(":/Holvik/image/") + name);
        const QImage drawn(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/resources/image/") + name);
        // Both must load before their sizes or pixels mean anything.
        QVERIFY(!built.isNull() && !drawn.isNull());
        // The sizes must match whether or not the theme is present. The built picture keeps the
        // drawn one's frame layout, so code that cuts it into frames sees the same dimensions.
        QCOMPARE(built.size(), drawn.size());
        // Without the theme's index file, the skip message says the drawn pictures stand in, so
        // the pixel comparison below does not apply and the row is skipped.
        if (!QFile::exists(QStringLiteral("/usr/share/icons/breeze/index.theme")))
            QSKIP("the icon theme is not installed: the drawn pictures stand in");
        // Both images are converted to ARGB32 first because QImage equality also compares formats.
        // A remaining difference then means different pixels, showing that the built picture is
        // the theme's and not the drawn one.
        QVERIFY(built.convertToFormat(QImage::Format_ARGB32) != drawn.convertToFormat(QImage::Format_ARGB32));
    }
    // The tray's pictures are the icon files, with their transparent parts.
    void trayPictures_data()
    {
        QTest::addColumn<QString>("path");
        // The shared image folder and two edition folders each carry the same five icons, giving
        // fifteen rows. icon_lock.ico is checked only in the shared folder, as the sixteenth row.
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
        // The reader must see the ico format, not a PNG or another format stored under an .ico
        // name.
        QCOMPARE(reader.format(), QByteArray("ico"));
        // read() returns the first image in the .ico. Its width decides below which PNG size gets
        // the pixel comparison.
        const QImage picture = reader.read();
        QVERIFY(!picture.isNull());
        // A zero alpha at the top-left corner shows that the transparent parts survived. Each icon
        // is expected to have a transparent corner.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        // The program reads the PNG of each size beside it (CommonUtil::LoadIcoIcon: no plugin
        // needed): the same pictures.
        const QString base = path.left(path.size() - 4);
        // Both sizes must exist beside the .ico at exactly their size. For icon_main.ico that
        // means icon_main_16.png and icon_main_32.png in the same folder.
        for (const int size : {16, 32}) {
            // The format is forced to png, so the check does not depend on the format being
            // detected from the name.
            QImageReader png(QStringLiteral("%1_%2.png").arg(base).arg(size), "png");
            QCOMPARE(png.size(), QSize(size, size));
            // Pixels are compared only at the size of the image the .ico gave. The other PNG is
            // checked for its dimensions only.
            if (size != picture.width())
                continue;
            // Both sides are converted to ARGB32 so that pixel() returns comparable values
            // whatever format each file was decoded to.
            const QImage drawn = png.read().convertToFormat(QImage::Format_ARGB32);
            const QImage ico = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QRgb a = drawn.pixel(x, y), b = ico.pixel(x, y);
                    // Alpha must match at every pixel. Full colour is compared only where both
                    // pixels are fully opaque, since colour under partial or full transparency can
                    // differ between the files without showing.
                    QCOMPARE(qAlpha(a), qAlpha(b));
                    if (qAlpha(a) == 255)
                        QCOMPARE(a, b);
                }
            }
        }
    }
};

// Runs with a QCoreApplication only: the checks read files, catalogues and images and open no
// window.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
