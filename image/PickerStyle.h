#pragma once

// Measures and colours of the emoji and emoticon pickers, for a 96-dpi screen (painting offsets
// and cell sizes pass through DpiUtil::Scale where they are used; form sizes are scaled with the
// whole window at the end of its constructor).

#include "widgets/KitStyle.h"

#include <QtCore/QSize>
#include <QtGui/QColor>

namespace PickerStyle {

// Both pickers: the frame, the title painted at the top and the line under it.
inline QColor Fill() { return KitStyle::White(); }
inline QColor Frame() { return KitStyle::Grey165(); }
inline QColor TitleText() { return KitStyle::Black(); }
inline QColor TitleLine() { return KitStyle::Grey219(); }
constexpr int kTitleX = 10;
constexpr int kTitleY = 8;
constexpr int kTitlePointSize = 9;
constexpr int kTitleLineY = 30;
// Margins of the main layout: left, top, right, bottom.
constexpr int kMarginSide = 1;
constexpr int kMarginTop = 38;

// Emoji picker.
constexpr int kEmojiWidth = 282;
constexpr int kEmojiMinHeight = 282;
constexpr int kEmojiMaxHeight = 586;
constexpr int kEmojiListSpacing = 4;
constexpr int kEmojiTabHeight = 40;
constexpr int kEmojiTabTopMargin = 1;
constexpr int kEmojiCell = 30;
constexpr int kEmojiIcon = 18;
inline QColor EmojiTab() { return KitStyle::White(); }
inline QColor EmojiTabHover() { return KitStyle::Selection(); }
inline QColor EmojiTabChosen() { return QColor(123, 209, 255); }
inline QColor EmojiTabLine() { return KitStyle::Grey219(); }

// Emoticon picker.
inline QSize EmoticonSize() { return QSize(430, 450); }
constexpr int kEmoticonTabHeight = 35;
constexpr int kEmoticonTabMargin = 1;
constexpr int kEmoticonCell = 100;
inline QColor EmoticonTab() { return KitStyle::White(); }
inline QColor EmoticonTabChosen() { return KitStyle::Selection(); }
inline QColor EmoticonTabText() { return KitStyle::Grey50(); }
inline QColor EmoticonTabLine() { return KitStyle::Grey165(); }

// A picture file wider or higher than this is not decoded.
constexpr int kMaxPictureSide = 4096;
// The emoticon tab shown first opens this long after the first show.
constexpr int kFirstTabDelayMs = 10;

}  // namespace PickerStyle
