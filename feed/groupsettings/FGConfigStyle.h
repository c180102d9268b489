#pragma once

// Fixed measures and colours of the feed-group settings dialog, its tab buttons and its pages, for
// a 96-dpi screen. Widget sizes are scaled with the dialog (DpiUtil::ScaleWidgetTree); the offsets
// of the painted header are used as they stand. The colours are the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

#include <QtGui/QColor>

namespace FGConfigStyle {

// The member type of a group administrator in the group records.
constexpr int kAdministrator = 2;

// The dialog: its size, the header and the tab bar, the tabs.
constexpr int kDialogWidth = 700;
constexpr int kDialogHeight = 470;
constexpr int kHeaderHeight = 50;
constexpr int kTabBarHeight = 50;
constexpr int kTabWidth = 100;
constexpr int kMemberTabPadding = 30;
constexpr int kTabPointSize = 9;
constexpr int kTabCaptionPointSize = 10;
constexpr int kTabUnderline = 2;

// The header: fonts, the name's and the count's margins, the team badge.
constexpr int kTitlePointSize = 12;
constexpr int kCountPointSize = 8;
constexpr int kTeamPointSize = 8;
constexpr int kHeaderEdge = 20;
constexpr int kNameBeforeCount = 100;
constexpr int kTeamAfterName = 18;
constexpr int kTeamBeforeCount = 15;
constexpr int kTeamBelow = 2;
constexpr int kTeamLabelCap = 10;

// The pages: their own tab rows, the option fonts, the round buttons.
constexpr int kPageTabBarHeight = 50;
constexpr int kPageTabHeight = 30;
constexpr int kPageTabPointSize = 10;
constexpr int kOptionPointSize = 9;
constexpr int kSectionPointSize = 10;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 40;
constexpr int kBottomHeight = 60;

inline QColor HeaderFill() { return KitStyle::Brand(); }
inline QColor HeaderText() { return KitStyle::White(); }
inline QColor TeamText() { return KitStyle::Brand(); }
inline QColor TabBackground() { return KitStyle::White(); }
inline QColor TabLine() { return KitStyle::Grey219(); }
inline QColor TabChecked() { return KitStyle::Brand(); }
inline QColor TabText() { return KitStyle::Black(); }
inline QColor PageTabLine() { return KitStyle::Grey208(); }
// The dialog's and its pages' background, the button row under them, a disabled input's label.
inline QColor PageFill() { return KitStyle::White(); }
inline QColor ButtonRowFill() { return KitStyle::Grey234(); }
inline QColor InputLabelText() { return KitStyle::CoolGrey160(); }
inline QColor InfoText() { return KitStyle::Grey150(); }
inline QColor Notice() { return KitStyle::Red(); }
// The centred information line of a page.
inline QColor InfoLabelText() { return KitStyle::Grey128(); }

}  // namespace FGConfigStyle
