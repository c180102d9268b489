#pragma once

// Fixed measures, colours and pictures of the profile windows (the colleague profile, the per-team
// page, the team rows of the editor, the job title chooser), for a 96-dpi screen; the colours are
// the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

#include <QtGui/QColor>

namespace ProfileStyle {

// Pictures.
inline constexpr const char* kDefaultPhoto = ":/Holvik/image/img_profile.png";
inline constexpr const char* kCloseButton = ":/Holvik/image/btn_close.png";
inline constexpr const char* kBackButton = ":/Holvik/image/btn_back.png";
inline constexpr const char* kEmojiButton = ":/Holvik/image/btn_emoticon.png";
inline constexpr const char* kMoreArrow = ":/Holvik/image/btn_profile_more.png";
inline constexpr const char* kMemoOn = ":/Holvik/image/icon_memo_on.png";
inline constexpr const char* kMemoOff = ":/Holvik/image/icon_memo_off.png";
// The action buttons of the profile window: one 123 x 30 strip of four frames a row.
inline constexpr KitStyle::SpriteSheet kActionButtons{":/Holvik/image/btn_profile.png", 123, 30, 31, true};
// Rows of kActionButtons.
constexpr int kEditRow = 0;
constexpr int kChatRow = 1;
constexpr int kNoteRow = 2;
constexpr int kHotlineRow = 3;
constexpr int kMobileRow = 4;
constexpr int kPostsRow = 5;
// The change-photo button of the per-team page: normal, hover and pressed frames.
inline constexpr KitStyle::SpriteSheet kChangePhoto{":/Holvik/image/btn_change_photo.png", 30, 30, 31, false};

// The profile window.
constexpr int kDlgWidth = 700;
constexpr int kDlgHeight = 430;
constexpr int kLeftWidth = 260;
constexpr int kPhotoSide = 120;
constexpr int kPresenceInset = 5;
constexpr int kActionWidth = 80;
constexpr int kActionHeight = 70;
constexpr int kActionImageSide = 30;
constexpr int kActionImageX = 25;
constexpr int kActionImageY = 2;
constexpr int kActionTextDrop = 13;
// The room kept free on either side of an action button's label, and the smallest size its label
// may shrink to so that it fits.
constexpr int kActionTextPad = 6;
constexpr int kMinActionPoints = 6;
constexpr int kCaptionWidth = 80;
constexpr int kRowHeight = 20;
constexpr int kValueIndent = 3;
constexpr int kStatusMargin = 3;
constexpr int kEmojiSide = 13;
// Press and release closer than this (Manhattan) count as a click that copies a value.
constexpr int kCopyClickDistance = 20;

// The per-team page.
constexpr int kPageWidth = 540;
constexpr int kPageHeight = 450;
constexpr int kPagePhotoSide = 80;
constexpr int kChangePhotoSide = 30;
constexpr int kMessageLimit = 60;
constexpr int kUploadSide = 1024;
constexpr int kBackImageLeft = 10;

// The own profile editor (as large as the per-team page that slides over it).
constexpr int kEditorRowHeight = 30;
constexpr int kEditorCaptionWidth = 110;
constexpr int kEditorShortHeight = 400;
// A chosen picture is decoded at most this large on its long side.
constexpr int kChosenPictureSide = 1024;

// The team rows of the editor.
constexpr int kTeamRowHeight = 40;
constexpr int kTeamRowHeightPlain = 30;
constexpr int kMoreTextPad = 27;
constexpr int kMoreArrowRight = 7;
constexpr int kMemoTextLeft = 20;

// The job title chooser.
constexpr int kChooserWidth = 600;
constexpr int kChooserHeight = 465;
constexpr int kInfoBarPad = 10;
constexpr int kInfoBarGap = 5;

// Point sizes.
constexpr int kNamePoints = 12;
constexpr int kCaptionPoints = 8;
constexpr int kValuePoints = 9;
constexpr int kButtonPoints = 10;

// Colours.
inline QColor WindowFill() { return KitStyle::White(); }
inline QColor Frame() { return KitStyle::Line(); }
inline QColor PanelFill() { return KitStyle::Grey242(); }
inline QColor CaptionText() { return KitStyle::FaintText(); }
inline QColor ValueText() { return KitStyle::Black(); }
inline QColor MemoText() { return KitStyle::DarkText(); }
inline QColor AccentText() { return KitStyle::Brand(); }
inline QColor SaveFill() { return KitStyle::Brand(); }
inline QColor SaveText() { return KitStyle::White(); }
// The more button of a team row: a profile of its own, or the default one.
inline QColor OwnProfileText() { return KitStyle::Brand(); }
inline QColor DefaultProfileText() { return KitStyle::FaintText(); }
// A plain team row (no status chooser) under the mouse.
inline QColor RowHover() { return KitStyle::HoverYellow(); }
// The name button on the profile's picture, and the team combo's text on its dark skin.
inline QColor NameButtonText() { return KitStyle::White(); }
// Action buttons that cannot be used.
inline QColor DisabledActionText() { return KitStyle::CoolGrey160(); }

}  // namespace ProfileStyle
