#pragma once

// Fixed measures, colours and picture parts of the feed list rows (FeedListItemDelegate) and the
// feed list (FeedListView), for a 96-dpi screen; sizes in code go through DpiUtil::Scale.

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
inline QColor SelectedBorderColor() { return QColor(165, 165, 165); }
inline QColor HoverWash() { return QColor(160, 160, 160, 100); }
inline QColor NameColor() { return QColor(Qt::black); }
inline QColor CountColor() { return QColor(0, 168, 255); }
inline QColor SecondaryColor() { return QColor(150, 150, 150); }
inline QColor DeleteColor() { return QColor(165, 165, 165); }
inline QColor FilesBorderColor() { return QColor(200, 200, 200); }
inline QColor FilesHoverFill() { return QColor(250, 250, 250, 100); }
inline QColor ListBackground() { return QColor(240, 240, 240); }
inline QColor HeaderBandColor() { return QColor(0, 168, 255); }
inline QColor CoverShade() { return QColor(0, 0, 0, 100); }
inline QColor HeaderTextColor() { return QColor(Qt::white); }
inline QColor EmptyTextColor() { return QColor(75, 75, 75); }

// Parts of the picture files (x, y, width, height).
inline QRect PushMarkPart() { return QRect(17, 0, 16, 16); }
inline QRect UnwatchedPart() { return QRect(0, 0, 12, 16); }
inline QRect WatchedPart() { return QRect(13, 0, 12, 16); }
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
