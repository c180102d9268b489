#pragma once

// Fixed measures, colours and picture parts of the feed list rows (FeedListItemDelegate) and the
// feed list (FeedListView), for a 96-dpi screen; sizes in code go through DpiUtil::Scale. The
// colours are the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

#include <QtCore/QRect>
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
// Post number tooltips and the scroll-stop report.
constexpr int kScrollStopMs = 500;
constexpr int kScrollEndDistance = 100;
// Media cells kept cropped (per picture and cell size).
constexpr int kCroppedCells = 200;

// Alignments of the parts: left-top, left-centred, centred.
constexpr int kLeftTop = 0x21;
constexpr int kLeftMiddle = 0x81;
constexpr int kCentred = 0x84;

inline QColor CardColor() { return QColor(Qt::white); }
inline QColor SelectedBorderColor() { return KitStyle::FaintText(); }
inline QColor HoverWash() { return KitStyle::CardHoverWash(); }
inline QColor NameColor() { return QColor(Qt::black); }
inline QColor CountColor() { return KitStyle::Brand(); }
inline QColor SecondaryColor() { return KitStyle::SubText(); }
inline QColor DeleteColor() { return KitStyle::FaintText(); }
inline QColor FilesBorderColor() { return KitStyle::Grey200(); }
inline QColor FilesHoverFill() { return KitStyle::CheckHoverWash(); }
inline QColor ListBackground() { return KitStyle::Grey240(); }
inline QColor HeaderBandColor() { return KitStyle::Brand(); }
inline QColor CoverShade() { return KitStyle::CoverShade(); }
inline QColor HeaderTextColor() { return QColor(Qt::white); }
inline QColor EmptyTextColor() { return KitStyle::DarkText(); }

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
