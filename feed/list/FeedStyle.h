#pragma once

// Fixed measures, colours and picture parts of the feed list rows (FeedListItemDelegate) and the
// feed list (FeedListView), for a 96-dpi screen; sizes in code go through DpiUtil::Scale. The
// colours are the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace FeedStyle {

// Card margins inside a row: 5 on the sides, 6 above the first row and below the last row of a
// list at its end, 3 elsewhere.
constexpr int kCardSide = 5;
constexpr int kCardOuter = 6;
constexpr int kCardInner = 3;
// Height of the nominal card a post is measured on (the parts are anchored to its top).
constexpr int kMeasureRowHeight = 800;
constexpr int kPhotoSize = 40;
constexpr int kProfileThumbSize = 80;
constexpr int kMediaThumbSize = 300;
constexpr int kCoverThumbSize = 720;
constexpr int kMediaCell = 80;
constexpr int kHeaderCardHeight = 200;
constexpr int kFooterHeight = 45;
constexpr int kGuideHeight = 200;
constexpr int kLoadingMax = 30;
// Added to the parts' heights of a post (the gaps between them).
constexpr int kPostExtra = 72;
constexpr int kCoverBlurRadius = 40;
// The empty state of a user page: below a header card, and the notice's size.
constexpr int kEmptyBelowHeader = 230;
constexpr int kEmptyTextPointSize = 9;
// The link of an empty group or team page (write a post, create a group), below the last row.
constexpr int kEmptyLinkTop = 40;
constexpr int kEmptyLinkHeight = 24;
// Post number tooltips and the scroll-stop report.
constexpr int kScrollStopMs = 500;
constexpr int kScrollEndDistance = 100;
// Media cells kept cropped (per picture and cell size).
constexpr int kCroppedCells = 200;

// Alignments of the parts: left-top, left-centred, centred.
constexpr int kLeftTop = 0x21;
constexpr int kLeftMiddle = 0x81;
constexpr int kCentred = 0x84;

inline QColor CardColor() { return KitStyle::White(); }
inline QColor SelectedBorderColor() { return KitStyle::FaintText(); }
inline QColor HoverWash() { return KitStyle::CardHoverWash(); }
inline QColor NameColor() { return KitStyle::Black(); }
inline QColor CountColor() { return KitStyle::Brand(); }
inline QColor SecondaryColor() { return KitStyle::SubText(); }
inline QColor DeleteColor() { return KitStyle::FaintText(); }
inline QColor FilesBorderColor() { return KitStyle::Grey200(); }
inline QColor FilesHoverFill() { return KitStyle::CheckHoverWash(); }
inline QColor ListBackground() { return KitStyle::Grey240(); }
inline QColor HeaderBandColor() { return KitStyle::Brand(); }
inline QColor CoverShade() { return KitStyle::CoverShade(); }
inline QColor HeaderTextColor() { return KitStyle::White(); }
inline QColor EmptyTextColor() { return KitStyle::DarkText(); }
inline QColor EmptyLinkColor() { return KitStyle::Brand(); }

// The feed pages: the page's first size, its title bar, the delay of a second close, the largest
// thumbnail answer decoded.
constexpr int kPageWidth = 467;
constexpr int kPageHeight = 483;
constexpr int kTitleHeight = 40;
constexpr int kTitleFontPointSize = 11;
constexpr int kTitleTextLeft = 10;
constexpr int kTitleTextHeight = 37;
constexpr int kTitleTextPointSize = 10;
constexpr int kCloseAgainMs = 100;
constexpr int kRepaintAfterPageMs = 1000;
constexpr int kMaxThumbBytes = 8 * 1024 * 1024;
inline QColor TitleBackground() { return KitStyle::White(); }
inline QColor TitleTextColor() { return KitStyle::Black(); }
inline QColor TitleLineColor() { return KitStyle::Grey219(); }
// A feed group's title bar: the name keeps kTitleNameReserve free on the right; the team's name
// follows it kTeamLabelGap to the right (both unscaled) in its grey label frame.
constexpr int kTitleNameReserve = 100;
constexpr int kTeamLabelGap = 18;
constexpr int kTeamLabelRightInset = 10;
constexpr int kTeamLabelPointSize = 8;
constexpr int kTeamLabelEdge = 10;
constexpr int kTeamLabelMiddle = 1;
inline QColor TeamLabelTextColor() { return KitStyle::FaintText(); }

// The feed tab: its first size, the group-list pane (page buttons, search line), the news feed's
// least width, the splitter handle, the floating write button (distance from the bottom-right
// corner), the balloon's place under the create-group button and its delay, the repeat guards.
constexpr int kTabWidth = 600;
constexpr int kTabHeight = 508;
constexpr int kGroupPaneMinWidth = 200;
constexpr int kNewsFeedMinWidth = 400;
constexpr int kToolBarHeight = 65;
constexpr int kToolBarSpacing = 10;
constexpr int kToolBarSide = 10;
constexpr int kToolBarEdge = 13;
constexpr int kSearchBarHeight = 40;
constexpr int kSearchBarSpacing = 6;
constexpr int kSearchBarMargin = 8;
constexpr int kSearchEditHeight = 24;
constexpr int kTabIconSize = 19;
constexpr int kPageButtonPointSize = 9;
constexpr int kPageButtonSpacing = 8;
// Free width beside a page button's caption.
constexpr int kPageButtonPadding = 6;
constexpr int kSplitterHandle = 3;
constexpr int kWriteButtonSize = 50;
constexpr int kWriteButtonRight = 25;
constexpr int kWriteButtonBottom = 20;
constexpr int kBalloonAnchorRight = 45;
constexpr int kBalloonAnchorBelow = 5;
constexpr int kBalloonDelayMs = 500;
inline QColor PageButtonColor() { return KitStyle::Black(); }
inline QColor PageButtonSelectedColor() { return KitStyle::Brand(); }

// The guide card of an empty page: its first size, the icon column, the text below the body, the
// card frame and the title colour; the body is measured plus kGuideBelowText.
constexpr int kGuideWidth = 578;
constexpr int kGuideIconColumn = 60;
constexpr int kGuideIconInset = 10;
constexpr int kGuideBelowText = 150;
constexpr int kGuideResizeSlack = 5;
constexpr int kGuideFrameInset = 5;
constexpr int kGuideTextPointSize = 10;
inline QColor GuideFrameColor() { return KitStyle::Grey215(); }
inline QColor GuideTitleColor() { return KitStyle::Grey38(); }
inline QColor GuideCardColor() { return KitStyle::White(); }
inline QString GuideButtonStyle()
{
    return QStringLiteral("QPushButton {\tfont-weight: bold; color: %1;\tbackground-color: %2; padding: 0px; "
                          "border-style: none; border-width: 0px; } QPushButton:hover { background-color: %3; }")
        .arg(KitStyle::Sheet(KitStyle::Brand()), KitStyle::Sheet(GuideCardColor()), KitStyle::Sheet(KitStyle::Grey211()));
}
inline QString GuideLabelStyle()
{
    return QStringLiteral("QLabel { color: %1; }").arg(KitStyle::Sheet(KitStyle::Grey128()));
}
// The style sheet that fills the widgets `selector` picks (e.g. "QWidget#titleWidget_") with `colour`.
inline QString FillSheet(const QString& selector, const QColor& colour)
{
    return QStringLiteral("%1{ background-color: %2; }").arg(selector, KitStyle::Sheet(colour));
}
// The guide's "Show more" link and the balloon's text.
inline QColor GuideLinkColor() { return KitStyle::Black(); }
inline QColor BalloonTextColor() { return KitStyle::White(); }
// The feed tab: the splitter's handle and the tool row over the group list.
inline QColor SplitterHandleColor() { return KitStyle::Line(); }
inline QColor ToolRowColor() { return KitStyle::White(); }
// The feed pages: the title bar's background, the picture shown until a row's picture arrives.
inline QColor PageTitleColor() { return KitStyle::White(); }
inline QColor ThumbPlaceholderColor() { return KitStyle::Black(); }

// The feed-group balloon: its fixed size, the text label, the stretched background's parts and
// where the close button sits.
constexpr int kBalloonWidth = 215;
constexpr int kBalloonHeight = 70;
constexpr int kBalloonTextWidth = 210;
constexpr int kBalloonLeftPart = 10;
constexpr int kBalloonMiddlePart = 1;
constexpr int kBalloonRightPart = 50;
constexpr int kBalloonCloseInset = 3;
constexpr int kBalloonCloseTop = 5;
inline QString BalloonTextStyle() { return QStringLiteral("margin-left: 10px;margin-top: 10px;"); }

// The promotional page behind the guide card's "Show more" and the balloon's "See more".
inline QString PromotionAddress() { return QStringLiteral("https://www.vrel.example/holvik/feed-groups"); }

// Parts of the picture files (x, y, width, height).
inline QRect PushMarkPart() { return KitStyle::FrameRect(KitStyle::kAlarmToggle, 1); }
inline QRect UnwatchedPart() { return KitStyle::FrameRect(KitStyle::kWatchToggle, 0); }
inline QRect WatchedPart() { return KitStyle::FrameRect(KitStyle::kWatchToggle, 1); }
inline QRect LikePart() { return QRect(0, 0, 16, 16); }
inline QRect LikedPart() { return QRect(0, 16, 16, 16); }
inline QRect ReplyPart() { return QRect(0, 33, 16, 16); }
inline QRect NumberPart() { return QRect(0, 50, 16, 16); }
inline QRect ConfigPart(bool hover) { return QRect(hover ? 31 : 0, 0, 31, 31); }
inline QRect MembersPart(bool hover) { return QRect(hover ? 31 : 0, 31, 31, 31); }
inline QRect InvitePart(bool hover) { return QRect(hover ? 31 : 0, 62, 31, 31); }
inline QRect FilesPart(bool hover) { return QRect(hover ? 31 : 0, 93, 31, 30); }
// 0 normal, 1 hover, 2 set.
inline QRect FavoritePart(int state) { return QRect(31 * state, 0, 31, 31); }

}  // namespace FeedStyle
