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

inline QColor NoticeText() { return KitStyle::Grey176(); }
inline QColor Highlight() { return KitStyle::Highlight(); }
inline QColor NameText() { return KitStyle::Black(); }
inline QColor SubText() { return KitStyle::Grey165(); }
inline QColor PictureWell() { return KitStyle::Grey240(); }
inline QColor RowSelectedFocus() { return KitStyle::BrandTile(); }
inline QColor RowSelected() { return KitStyle::WithAlpha(KitStyle::BrandTile(), 180); }
inline QColor RowFocus() { return KitStyle::WithAlpha(KitStyle::Black(), 10); }
inline QColor TileBorder() { return KitStyle::Grey228(); }
inline QColor TileBorderSelected() { return KitStyle::Brand(); }
inline QColor TileBorderSelectedBlur() { return KitStyle::WithAlpha(KitStyle::Brand(), 150); }
inline QColor TileBorderFocus() { return KitStyle::Grey180(); }
inline QColor TileShadowStart() { return KitStyle::Grey128(); }
inline QColor TileShadowEnd() { return KitStyle::Grey248(); }
inline QColor SourceSelected() { return KitStyle::Grey236(); }
inline QColor SourceText() { return KitStyle::Grey38(); }
inline QColor SourceLeftText() { return KitStyle::Grey170(); }
inline QColor BarLine() { return KitStyle::Grey215(); }
inline QColor BarText() { return KitStyle::Grey38(); }
inline QColor CountText() { return KitStyle::Grey75(); }
inline QColor ChooserName() { return KitStyle::Grey50(); }
inline QColor ChooserSelected() { return KitStyle::Selection(); }
inline QColor IconModeBackground() { return KitStyle::Grey248(); }
// Column headers, the cloud tree's other columns and the " > " between folders of a path.
inline QColor HeaderText() { return KitStyle::CoolGrey160(); }
// The attached-files manager: white panels, hair lines, the light line over its top bar, the
// wash of its source buttons and the splitter handle.
inline QColor PanelColor() { return KitStyle::White(); }
inline QColor FrameLine() { return KitStyle::Grey211(); }
inline QColor TopLine() { return KitStyle::Grey192(); }
inline QColor SourceButton() { return KitStyle::BrandMist(); }
inline QString SplitterSheet()
{
    return QStringLiteral("QSplitter::handle{background-color: %1;}").arg(KitStyle::Sheet(KitStyle::Line()));
}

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
