#pragma once

// Fixed measures and colours of the chat message rows (MsgListItemDelegate), for a 96-dpi screen;
// the colours are the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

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

inline QColor NameColor() { return KitStyle::Grey102(); }
inline QColor TimeColor() { return KitStyle::Grey173(); }
inline QColor CountColor() { return KitStyle::Brand(); }
inline QColor TitleColor() { return KitStyle::TitleText(); }
inline QColor SystemLineColor() { return KitStyle::SubText(); }
inline QColor DividerLineColor() { return KitStyle::FaintText(); }
inline QColor PillColor() { return KitStyle::Grey204(); }
inline QColor SelectionTint() { return KitStyle::SelectionShade(); }
inline QColor SelectedTextBackground() { return KitStyle::SelectedTextWash(); }
inline QColor HighlightBackground() { return KitStyle::Highlight(); }
inline QColor FileSizeColor() { return KitStyle::FileSizeText(); }
inline QColor ProgressColor() { return KitStyle::Grey219(); }
inline QColor ProgressDoneColor() { return KitStyle::Brand(); }
inline QColor OwnFooterLineColor() { return KitStyle::OwnFooterLine(); }
inline QColor OtherFooterLineColor() { return KitStyle::Grey229(); }
// "text" bot buttons: answerable in a chat window, not in the search read view.
inline QColor ActiveButtonColor() { return KitStyle::Brand(); }
inline QColor InactiveButtonColor() { return KitStyle::Grey170(); }

}  // namespace MsgRowStyle
