#pragma once

// The vocabulary of the usage events and screen views that windows report through
// MainWindow::GAnalyticsSendEvent and MainWindow::GAnalyticsSendScreen. The digits nest: category
// "02", action "0202", label "020201". The only custom value callers pass is kCustomTeam, the
// team index of the page, post, chat or file concerned.

#include <QtCore/QLatin1String>

namespace AnalyticsEvents {

constexpr QLatin1String kCustomTeam("cd1");

// Categories.
constexpr QLatin1String kNotifications("01_Notifications");
constexpr QLatin1String kGroupfeed("02_Groupfeed");
constexpr QLatin1String kConversations("03_Conversations");
constexpr QLatin1String kProfile("04_Profile");
constexpr QLatin1String kSearch("05_Search");
constexpr QLatin1String kSharedFiles("06_SharedFiles");
constexpr QLatin1String kFileViewer("07_FileViewer");
constexpr QLatin1String kMain("11_Main");

// Actions.
constexpr QLatin1String kPushStart("0101_Push_Start");
constexpr QLatin1String kNotificationsClick("0102_Notifications_Click");
constexpr QLatin1String kFileClick("0201_File_Click");
constexpr QLatin1String kPostCreate("0202_Post_Create");
constexpr QLatin1String kPostsDelete("0203_Posts_Delete");
constexpr QLatin1String kCommentsSend("0204_Comments_Send");
constexpr QLatin1String kGroupfeedCreate("0205_Groupfeed_Create");
constexpr QLatin1String kGroupfeedMenu("0206_Groupfeed_Menu");
constexpr QLatin1String kConversationStorage("0301_Storage");
constexpr QLatin1String kPrivateChatStart("0401_Private_Chat_Start");
constexpr QLatin1String kViewPostsStart("0402_View_Posts_Start");
constexpr QLatin1String kSearchAction("0501_Search");
constexpr QLatin1String kOpen("0601_Open");
constexpr QLatin1String kFileViewerAction("0701_FileViewer");
constexpr QLatin1String kMainStorage("1101_Storage");

// Labels.
constexpr QLatin1String kPushConversations("010101_Push_Conversations");
constexpr QLatin1String kPushGroupfeed("010102_Push_Groupfeed");
constexpr QLatin1String kGeneral("010201_General");
constexpr QLatin1String kWatchfeed("010202_Watchfeed");
constexpr QLatin1String kFileOthers("020101_Others");
constexpr QLatin1String kFilePhotos("020102_Photos");
constexpr QLatin1String kPostAll("020201_All");
constexpr QLatin1String kAttachedLocal("020202_Attached_Local");
constexpr QLatin1String kAttachedCloud("020202_Attached_Cloud");
constexpr QLatin1String kPostsDeleteAll("020301_All");
constexpr QLatin1String kComments("020401_Comments");
constexpr QLatin1String kGroupfeedCreated("020501_Groupfeed");
constexpr QLatin1String kGroupfeedSharedFiles("020601_SharedFiles");
constexpr QLatin1String kChatSharedFiles("030101_SharedFiles");
constexpr QLatin1String kChatCloud("030102_Cloud");
constexpr QLatin1String kPrivateChat("040101_Private_Chat");
constexpr QLatin1String kViewPosts("040201_View_Posts");
constexpr QLatin1String kSearchColleagues("050101_Colleagues");
constexpr QLatin1String kSearchConversations("050102_Conversations");
constexpr QLatin1String kSearchGroupfeedPc("050103_Groupfeed_PC");
constexpr QLatin1String kQuickSearch("050105_Quick_Search");
constexpr QLatin1String kFilesView("060101_Files_View");
constexpr QLatin1String kOpenOtherApp("060102_Open_OtherApp");
constexpr QLatin1String kSaveLocal("060201_Save_Local");
constexpr QLatin1String kSaveCloud("060202_Save_Cloud");
constexpr QLatin1String kMainSharedFiles("110101_SharedFiles");
constexpr QLatin1String kMainCloud("110102_Cloud");

// Screens.
constexpr QLatin1String kScreenGroupfeedNew("Groupfeed_New");
constexpr QLatin1String kScreenGroupfeedMyposts("Groupfeed_Myposts");
constexpr QLatin1String kScreenGroupfeedGroupfeed("Groupfeed_Groupfeed");
constexpr QLatin1String kScreenGroupfeedTeam("Groupfeed_Team");
constexpr QLatin1String kScreenDetailview("Detailview");
constexpr QLatin1String kScreenSharedFiles("SharedFiles");
constexpr QLatin1String kScreenPrivateConversations("Private_Conversations");
constexpr QLatin1String kScreenGroupConversations("Group_Conversations");
constexpr QLatin1String kScreenFileViewer("FileViewer");
constexpr QLatin1String kScreenProfile("Profile");

}  // namespace AnalyticsEvents
