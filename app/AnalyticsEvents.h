/*
 * Defines named strings only, no code: each inline const has one definition shared by every file
 * that includes it, so all callers send identical text. Categories, actions and labels are told
 * apart by digit count (two, four, six); screens carry none. Several texts share a tail, such as
 * "SharedFiles" or "_All", so only the prefix says where one belongs.
 */
#pragma once

// The vocabulary of the usage events and screen views that windows report through
// MainWindow::GAnalyticsSendEvent and MainWindow::GAnalyticsSendScreen. The digits nest: category
// "02", action "0202", label "020201". The only custom value callers pass is kCustomTeam, the
// team index of the page, post, chat or file concerned.

#include <QtCore/QLatin1String>

// Not constexpr: QLatin1String measures a literal with strlen, which only GCC folds at compile time.
namespace AnalyticsEvents {

// Sits outside the digit nesting: it names the slot, and the team index travels as its value.
inline const QLatin1String kCustomTeam("cd1");

// Categories.
inline const QLatin1String kNotifications("01_Notifications");
// Category 02: each action and label whose text begins with 02 falls under it.
inline const QLatin1String kGroupfeed("02_Groupfeed");
inline const QLatin1String kConversations("03_Conversations");
inline const QLatin1String kProfile("04_Profile");
inline const QLatin1String kSearch("05_Search");
inline const QLatin1String kSharedFiles("06_SharedFiles");
inline const QLatin1String kFileViewer("07_FileViewer");
inline const QLatin1String kMain("11_Main");

// Actions.
inline const QLatin1String kPushStart("0101_Push_Start");
// Action 0102, category 01 then 02; labels kGeneral (010201) and kWatchfeed (010202) sit under it.
inline const QLatin1String kNotificationsClick("0102_Notifications_Click");
inline const QLatin1String kFileClick("0201_File_Click");
inline const QLatin1String kPostCreate("0202_Post_Create");
inline const QLatin1String kPostsDelete("0203_Posts_Delete");
inline const QLatin1String kCommentsSend("0204_Comments_Send");
inline const QLatin1String kGroupfeedCreate("0205_Groupfeed_Create");
inline const QLatin1String kGroupfeedMenu("0206_Groupfeed_Menu");
// Same tail as kMainStorage; only the 03 prefix ties it to kConversations.
inline const QLatin1String kConversationStorage("0301_Storage");
inline const QLatin1String kPrivateChatStart("0401_Private_Chat_Start");
inline const QLatin1String kViewPostsStart("0402_View_Posts_Start");
// Its text differs from kSearch's only in the prefix, 0501 against 05.
inline const QLatin1String kSearchAction("0501_Search");
inline const QLatin1String kOpen("0601_Open");
inline const QLatin1String kFileViewerAction("0701_FileViewer");
inline const QLatin1String kMainStorage("1101_Storage");

// Labels.
inline const QLatin1String kPushConversations("010101_Push_Conversations");
inline const QLatin1String kPushGroupfeed("010102_Push_Groupfeed");
// Label 010201 falls under kNotificationsClick (0102), not kPushStart.
inline const QLatin1String kGeneral("010201_General");
inline const QLatin1String kWatchfeed("010202_Watchfeed");
inline const QLatin1String kFileOthers("020101_Others");
inline const QLatin1String kFilePhotos("020102_Photos");
// Ends in "_All" like kPostsDeleteAll; 020201 places it under kPostCreate, while 020301 places the
// other under kPostsDelete.
inline const QLatin1String kPostAll("020201_All");
inline const QLatin1String kAttachedLocal("020202_Attached_Local");
inline const QLatin1String kAttachedCloud("020202_Attached_Cloud");
inline const QLatin1String kPostsDeleteAll("020301_All");
inline const QLatin1String kComments("020401_Comments");
inline const QLatin1String kGroupfeedCreated("020501_Groupfeed");
inline const QLatin1String kGroupfeedSharedFiles("020601_SharedFiles");
inline const QLatin1String kChatSharedFiles("030101_SharedFiles");
inline const QLatin1String kChatCloud("030102_Cloud");
inline const QLatin1String kPrivateChat("040101_Private_Chat");
inline const QLatin1String kViewPosts("040201_View_Posts");
inline const QLatin1String kSearchColleagues("050101_Colleagues");
inline const QLatin1String kSearchConversations("050102_Conversations");
inline const QLatin1String kSearchGroupfeedPc("050103_Groupfeed_PC");
inline const QLatin1String kQuickSearch("050105_Quick_Search");
inline const QLatin1String kFilesView("060101_Files_View");
inline const QLatin1String kOpenOtherApp("060102_Open_OtherApp");
inline const QLatin1String kSaveLocal("060201_Save_Local");
inline const QLatin1String kSaveCloud("060202_Save_Cloud");
// 110101 places it under kMainStorage, apart from the other texts ending in SharedFiles.
inline const QLatin1String kMainSharedFiles("110101_SharedFiles");
inline const QLatin1String kMainCloud("110102_Cloud");

// Screens.
inline const QLatin1String kScreenGroupfeedNew("Groupfeed_New");
inline const QLatin1String kScreenGroupfeedMyposts("Groupfeed_Myposts");
inline const QLatin1String kScreenGroupfeedGroupfeed("Groupfeed_Groupfeed");
inline const QLatin1String kScreenGroupfeedTeam("Groupfeed_Team");
inline const QLatin1String kScreenDetailview("Detailview");
inline const QLatin1String kScreenSharedFiles("SharedFiles");
inline const QLatin1String kScreenPrivateConversations("Private_Conversations");
inline const QLatin1String kScreenGroupConversations("Group_Conversations");
inline const QLatin1String kScreenFileViewer("FileViewer");
// Same word as kProfile's tail but without the 04_ prefix; each goes through its own call.
inline const QLatin1String kScreenProfile("Profile");

}  // namespace AnalyticsEvents
