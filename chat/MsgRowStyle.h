#pragma once

// Fixed measures and colours of the chat message rows (MsgListItemDelegate), for a 96-dpi screen.

#include <QtCore/QMargins>
#include <QtGui/QColor>

namespace MsgRowStyle {

// Between a bubble's outer edge and its content; the extra 3 pixels lie on the side of the
// bubble image's tail (right for own bubbles, left for other people's).
inline QMargins OwnMargins() { return QMargins(11, 11, 14, 11); }
inline QMargins OtherMargins() { return QMargins(14, 11, 11, 11); }

// What a bubble's maximum width leaves of the viewport.
constexpr int kBubbleWidthReserve = 140;
// Below every message row.
constexpr int kRowGap = 15;
// The nine-part stretch of the bubble images: corner pieces of this size.
constexpr int kBubbleCornerWidth = 19;
constexpr int kBubbleCornerHeight = 14;
// Footers of cut texts, file cards and link cards.
constexpr int kFooterHeight = 32;
// Longest bot-button label shown before "...".
constexpr int kMaxButtonLabel = 100;
// Emoji pictures inside message texts.
constexpr int kEmojiSize = 18;

inline QColor NameColor() { return QColor(102, 102, 102); }
inline QColor TimeColor() { return QColor(173, 173, 173); }
inline QColor CountColor() { return QColor(0, 168, 255); }
inline QColor TitleColor() { return QColor(53, 62, 77); }
inline QColor SystemLineColor() { return QColor(150, 150, 150); }
inline QColor DividerLineColor() { return QColor(165, 165, 165); }
inline QColor PillColor() { return QColor(204, 204, 204); }
inline QColor SelectionTint() { return QColor(0, 0, 0, 50); }
inline QColor SelectedTextBackground() { return QColor(0, 0, 255, 128); }
inline QColor HighlightBackground() { return QColor(255, 222, 127); }
inline QColor FileSizeColor() { return QColor(125, 130, 136); }
inline QColor ProgressColor() { return QColor(219, 219, 219); }
inline QColor ProgressDoneColor() { return QColor(0, 168, 255); }
inline QColor OwnFooterLineColor() { return QColor(188, 226, 252); }
inline QColor OtherFooterLineColor() { return QColor(229, 229, 229); }
// "text" bot buttons: answerable in a chat window, not in the search read view.
inline QColor ActiveButtonColor() { return QColor(0x00, 0xa8, 0xff); }
inline QColor InactiveButtonColor() { return QColor(0xaa, 0xaa, 0xaa); }

}  // namespace MsgRowStyle
