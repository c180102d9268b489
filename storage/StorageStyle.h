#pragma once

// Fixed measures, colours and pictures of the storage lists (shared files, attached-files manager,
// cloud file chooser) for a 96-dpi screen; the greys are the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

#include <QtGui/QColor>

namespace StorageStyle {

// Rows and tiles.
constexpr int kRowHeight = 60;
constexpr int kTileSide = 190;
constexpr int kMargin = 10;
constexpr int kThumbSide = 40;
constexpr int kProfileSide = 35;
constexpr int kShareIconSide = 20;
constexpr int kSourceRowHeight = 40;
constexpr int kSourcePictureSide = 25;
constexpr int kEmojiSize = 16;
constexpr int kScrollStopMs = 500;
constexpr int kThumbTimerMs = 10;
constexpr int kPageLimit = 100;
// Thumbnail sizes: manager rows, chooser rows, room member pictures, feed-group covers.
constexpr int kManagerThumbSize = 500;
constexpr int kChooserThumbSize = 300;
constexpr int kRoomPictureSize = 80;
constexpr int kCoverSize = 720;
// The wheel is slowed down by these divisors.
constexpr int kIconWheelDivisor = 10;
constexpr int kListWheelDivisor = 2;

inline QColor NoticeText() { return QColor(176, 176, 176); }
inline QColor Highlight() { return QColor(255, 222, 127); }
inline QColor NameText() { return KitStyle::Black(); }
inline QColor SubText() { return KitStyle::Grey165(); }
inline QColor PictureWell() { return KitStyle::Grey240(); }
inline QColor RowSelectedFocus() { return QColor(230, 245, 253); }
inline QColor RowSelected() { return QColor(230, 245, 253, 180); }
inline QColor RowFocus() { return QColor(0, 0, 0, 10); }
inline QColor TileBorder() { return QColor(228, 228, 228); }
inline QColor TileBorderSelected() { return KitStyle::Brand(); }
inline QColor TileBorderSelectedBlur() { return QColor(0, 168, 255, 150); }
inline QColor TileBorderFocus() { return QColor(180, 180, 180); }
inline QColor TileShadowEnd() { return KitStyle::Grey248(); }
inline QColor SourceSelected() { return QColor(236, 236, 236); }
inline QColor SourceText() { return QColor(38, 38, 38); }
inline QColor SourceLeftText() { return KitStyle::Grey170(); }
inline QColor BarLine() { return QColor(215, 215, 215); }
inline QColor BarText() { return QColor(38, 38, 38); }
inline QColor CountText() { return KitStyle::Grey75(); }
inline QColor ChooserName() { return KitStyle::Grey50(); }
inline QColor ChooserSelected() { return KitStyle::Selection(); }
inline QColor IconModeBackground() { return KitStyle::Grey248(); }

// Pictures.
inline const char* LoadingPicture() { return ":/Holvik/image/loading.png"; }
inline const char* EmptyPicture() { return ":/Holvik/image/img_folder_none.png"; }
inline const char* AllViewPicture() { return ":/Holvik/image/AllViewImageIcon.png"; }
inline const char* ImageNonePicture() { return ":/Holvik/image/img_none.png"; }
inline const char* FileNonePicture() { return ":/Holvik/image/file_none.png"; }
inline const char* ErrorIconPicture() { return ":/Holvik/image/icon_chat_file_error.png"; }
inline const char* ShareIconPicture() { return ":/Holvik/image/icon_share_state.png"; }
inline const char* PersonPicture() { return ":/Holvik/image/img_profile.png"; }
inline const char* GroupPicture() { return ":/Holvik/image/img_profile_gruop.png"; }
inline const char* CoverPicture() { return ":/Holvik/image/cover_01.png"; }
inline const char* StarPicture() { return ":/Holvik/image/btn_fav_list_on_off.png"; }
inline const char* FileMenuPicture() { return ":/Holvik/image/btn_file_menu.png"; }
inline const char* FilterPicture() { return ":/Holvik/image/btn_filter_view.png"; }
inline const char* DirectoryPicture() { return ":/Holvik/image/btn_directory.png"; }

}  // namespace StorageStyle
