#pragma once

// Fixed measures and colours of the search windows (the unified window, its two panes, the in-room
// search, the read view and the hit rows), for a 96-dpi screen; DpiUtil scales them.

#include <QtGui/QColor>

namespace SearchStyle {

// ---- hit rows
constexpr int kRowHeight = 97;
// The size of an invalid row rectangle.
constexpr int kInvalidRowSide = 20;
constexpr int kProfileThumbSize = 80;
constexpr int kRowIndent = 10;
constexpr int kFeedPictureSide = 31;
constexpr int kMsgPictureSide = 30;
constexpr int kSelectionStrip = 3;
constexpr int kFeedTextHeight = 17;
constexpr int kMsgTextHeight = 16;
constexpr int kTextRightGap = 20;
constexpr int kBadgeCap = 10;
constexpr int kEmojiSide = 16;
inline QColor SelectedRowColor() { return QColor(218, 240, 255); }
inline QColor SelectionStripColor() { return QColor(0, 168, 255); }
inline QColor SeparatorColor() { return QColor(219, 219, 219); }
inline QColor HighlightColor() { return QColor(255, 222, 127); }
inline QColor GreyTextColor() { return QColor(150, 150, 150); }
inline QColor BadgeTextColor() { return QColor(165, 165, 165); }

// ---- panes and windows
constexpr int kListColumn = 200;
constexpr int kSplitterHandle = 3;
constexpr int kHeaderSide = 15;
inline QColor PaneBackground() { return QColor(240, 240, 240); }
inline QColor PaneTextColor() { return QColor(75, 75, 75); }
inline QColor LinkBorderColor() { return QColor(165, 165, 165); }
inline QColor TotalBorderColor() { return QColor(200, 200, 200); }
inline QColor CurrentTabColor() { return QColor(0, 168, 255); }
inline QColor CurrentTabBorder() { return QColor(0, 150, 255); }

// ---- timers
constexpr int kSelectionDelayMs = 500;
constexpr int kNoResultsDelayMs = 100;
constexpr int kPageSize = 20;

// ---- read view
constexpr int kAroundCount = 10;
constexpr int kMoreCount = 15;
inline QColor MoreButtonBackground() { return QColor(246, 245, 239); }
inline QColor MoreButtonText() { return QColor(101, 109, 122); }
constexpr int kMoreButtonHeight = 30;

}  // namespace SearchStyle
