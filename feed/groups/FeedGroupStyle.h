#pragma once

// Fixed measures, colours and picture parts of the feed-group list (FeedGroupListItemDelegate),
// the favourite ordering dialog, the member dialog and the creation dialog, for a 96-dpi screen.
// Offsets inside a row are not scaled; picture sizes, cover sizes and row heights go through
// DpiUtil::Scale. The colours are the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace FeedGroupStyle {

// Rows of the group list: heights by kind, the offsets of the parts from the row's edges, the
// hit areas' slack, the cover and the new-post dot.
constexpr int kRowHeight = 30;
constexpr int kHeaderHeight = 40;
constexpr int kEdge = 10;
constexpr int kStarFromRight = 21;
constexpr int kEditOrderFromRight = 11;
constexpr int kPlaceholderLeft = 40;
constexpr int kArrowGap = 5;
constexpr int kHitSlack = 5;
constexpr int kEditOrderSlack = 3;
constexpr int kCoverSize = 20;
constexpr int kDotSize = 5;
constexpr int kEmojiSize = 16;
constexpr int kHeaderPointSize = 10;
constexpr int kNamePointSize = 9;
constexpr int kEditOrderPointSize = 9;
constexpr int kPlaceholderPointSize = 9;
constexpr int kTeamLabelPointSize = 8;
constexpr int kTeamLabelCap = 10;
constexpr int kCoverThumbSize = 720;

inline QRect StarOnPart() { return QRect(0, 0, 12, 12); }
inline QRect StarOffPart() { return QRect(13, 0, 12, 12); }
inline QRect ExpandedPart() { return QRect(0, 0, 11, 10); }
inline QRect CollapsedPart() { return QRect(12, 0, 11, 10); }

inline QColor RowBackground() { return KitStyle::White(); }
// The members dialog's label and search rows.
inline QColor DialogFill() { return KitStyle::White(); }
inline QColor RowHover() { return KitStyle::Selection(); }
inline QColor Line() { return KitStyle::Grey219(); }
inline QColor PlaceholderText() { return KitStyle::Grey75(); }
inline QColor NameText() { return KitStyle::Black(); }
inline QColor SelectedText() { return KitStyle::Brand(); }
inline QColor MatchBackground() { return KitStyle::Highlight(); }
inline QColor EditOrderText() { return KitStyle::Grey165(); }
inline QColor TeamLabelText() { return KitStyle::Grey150(); }

// The member list: row height, picture, the gap between the two labels, the profile thumbnails'
// size class.
constexpr int kMemberRowHeight = 50;
constexpr int kMemberPhoto = 40;
constexpr int kLabelGap = 6;
constexpr int kProfileThumbSize = 80;

// The favourite ordering dialog: its size, the save button, the drag handle's parts and the
// drop marker.
constexpr int kOrderingWidth = 320;
constexpr int kOrderingHeight = 400;
constexpr int kOrderingRowHeight = 40;
constexpr int kSaveButtonHeight = 40;
constexpr int kSaveButtonPointSize = 10;
constexpr int kDragRight = 10;
constexpr int kDragReserve = 30;
constexpr int kDropPen = 2;
inline QRect DragPart(int state) { return QRect(21 * state, 0, 20, 20); }
inline QColor OrderingListSheetColor() { return KitStyle::Grey248(); }
inline QColor SaveButtonBackground() { return KitStyle::Brand(); }
inline QColor SaveButtonText() { return KitStyle::White(); }
inline QColor DropMarker() { return KitStyle::Brand(); }

}  // namespace FeedGroupStyle
