#pragma once

// Measures and colours of the people windows (readers, likers, non-readers, a note's recipients)
// and of the composer's mention and post-tag pickers, for a 96-dpi screen. Picture sizes and row
// heights go through DpiUtil::Scale; the colours are the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

#include <QtGui/QColor>

namespace FeedPeopleStyle {

// The people windows: row height, picture, gaps, text sizes.
constexpr int kPeopleRowHeight = 54;
constexpr int kPeoplePicture = 40;
constexpr int kPeopleEdge = 10;
constexpr int kPeopleTop = 5;
constexpr int kPeopleNameDown = 3;
constexpr int kPeopleTimeRight = 5;
constexpr int kPeopleNamePointSize = 9;
constexpr int kPeopleTimePointSize = 8;
constexpr int kProfileThumbSize = 80;

inline QColor PeopleFrame() { return KitStyle::Grey219(); }
inline QColor PeopleName() { return KitStyle::Black(); }
inline QColor PeopleTime() { return KitStyle::Grey100(); }
inline QColor PeopleDepartment() { return KitStyle::Grey150(); }
inline QColor PeopleSeparator() { return KitStyle::Grey230(); }

// The pickers: row heights (unscaled for the popup's height), the list's most rows, offsets.
constexpr int kMentionRowHeight = 49;
constexpr int kPostTagRowHeight = 55;
constexpr int kPickerMostRows = 5;
constexpr int kPickerExtra = 4;
constexpr int kPickerCaretGap = 3;
constexpr int kPickerTopMargin = 10;
constexpr int kMentionPicture = 30;
constexpr int kPickerTextPointSize = 9;
constexpr int kPickerSmallPointSize = 8;
constexpr int kPickerEmojiSize = 18;

inline QColor PickerFocusRow() { return KitStyle::Selection(); }
inline QColor PickerRow() { return KitStyle::White(); }
inline QColor MentionLine() { return KitStyle::Grey192(); }
inline QColor PostTagLine() { return KitStyle::Grey233(); }
inline QColor PickerName() { return KitStyle::NameText(); }
inline QColor PickerJob() { return KitStyle::Grey100(); }
inline QColor PickerSub() { return KitStyle::Grey150(); }
inline QColor PickerHint() { return KitStyle::Black(); }

}  // namespace FeedPeopleStyle
