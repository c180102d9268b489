#pragma once

// Fixed measures and colours of the search windows (the unified window, its two panes, the in-room
// search, the read view and the hit rows), for a 96-dpi screen; DpiUtil scales them.

#include "widgets/KitStyle.h"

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
inline QColor SelectedRowColor() { return KitStyle::Selection(); }
inline QColor SelectionStripColor() { return KitStyle::Brand(); }
inline QColor SeparatorColor() { return KitStyle::Grey219(); }
inline QColor HighlightColor() { return KitStyle::Highlight(); }
inline QColor GreyTextColor() { return KitStyle::Grey150(); }
inline QColor BadgeTextColor() { return KitStyle::Grey165(); }
// Names, texts and white row and panel backgrounds.
inline QColor TextColor() { return KitStyle::Black(); }
inline QColor PanelColor() { return KitStyle::White(); }

// ---- panes and windows
constexpr int kListColumn = 200;
constexpr int kSplitterHandle = 3;
constexpr int kHeaderSide = 15;
inline QColor PaneBackground() { return KitStyle::Grey240(); }
inline QColor PaneTextColor() { return KitStyle::Grey75(); }
inline QColor LinkBorderColor() { return KitStyle::Grey165(); }
inline QColor TotalBorderColor() { return KitStyle::Grey200(); }
inline QColor CurrentTabColor() { return KitStyle::Brand(); }
inline QColor CurrentTabBorder() { return KitStyle::BrandDeep(); }
inline QColor CurrentTabText() { return KitStyle::White(); }

// ---- timers
constexpr int kSelectionDelayMs = 500;
constexpr int kNoResultsDelayMs = 100;
constexpr int kPageSize = 20;

// ---- read view
constexpr int kAroundCount = 10;
constexpr int kMoreCount = 15;
inline QColor MoreButtonBackground() { return KitStyle::MoreButtonWash(); }
inline QColor MoreButtonText() { return KitStyle::SlateText(); }
constexpr int kMoreButtonHeight = 30;

}  // namespace SearchStyle
