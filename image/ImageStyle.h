#pragma once

// Fixed measures, colours, pictures and sprite rectangles of the image windows, for a 96-dpi
// screen; the colours are the palette's (widgets/KitStyle.h). Three parts, a namespace each:
// ImageViewerStyle for the image viewer windows (every measure passes through DpiUtil::Scale
// where it is used); PaintStyle for the drawing canvas, the preview dialog, the screen capture
// overlay and the cropper; PickerStyle for the emoji and emoticon pickers (painting offsets and
// cell sizes pass through DpiUtil::Scale where they are used; form sizes are scaled with the whole
// window at the end of its constructor).

#include "widgets/KitStyle.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QColor>

namespace ImageViewerStyle {

// The window and its tool box.
inline QSize WindowSize() { return QSize(850, 500); }
constexpr int kToolBoxHeight = 70;
constexpr int kPagingButtonWidth = 35;
constexpr int kShowCheckHeight = 30;
inline QSize TextButtonSize() { return QSize(120, 30); }
inline QSize SaveButtonSize() { return QSize(130, 30); }
inline QSize CloudButtonSize() { return QSize(140, 30); }
inline QSize IconButtonSize() { return QSize(30, 30); }
constexpr double kShowCheckOpacity = 0.5;

// Sprites: each row holds the four state frames.
inline constexpr const char* kPagingSprite = ":/Holvik/image/btn_img_view_paging.png";
inline constexpr const char* kToolSprite = ":/Holvik/image/btn_img_view.png";
inline QRect PrevRect() { return QRect(0, 0, 100, 48); }
inline QRect NextRect() { return QRect(0, 49, 100, 48); }
inline QRect ZoomInRect() { return QRect(0, 0, 123, 30); }
inline QRect ZoomOutRect() { return QRect(0, 31, 123, 30); }
inline QRect OriginalRect() { return QRect(0, 62, 403, 30); }
inline QRect FitRect() { return QRect(0, 93, 403, 30); }
inline QRect SaveRect() { return QRect(0, 155, 491, 30); }
inline QRect CloudRect() { return QRect(0, 186, 559, 30); }
inline QRect FileViewRect() { return QRect(0, 217, 123, 30); }
inline QRect RotateRect() { return QRect(0, 248, 123, 30); }
inline QSize PagingImageSize() { return QSize(24, 48); }
// The text buttons: text from this x, skin stretched in slices of 40, 1 and 40.
constexpr int kTextButtonTextX = 37;
constexpr int kTextButtonSlice = 40;
// The "Show Always" box back: slices of 5, 1 and 5.
constexpr int kItemBackSlice = 5;

inline constexpr const char* kLoadingPicture = ":/Holvik/image/loading.png";
inline constexpr const char* kItemBackPicture = ":/Holvik/image/btn_img_view_item_bg.png";
inline constexpr const char* kFilePlaceholder = ":/Holvik/image/file_none.png";
inline constexpr const char* kPicturePlaceholder = ":/Holvik/image/img_none.png";
inline QSize LoadingMaxSize() { return QSize(100, 100); }
constexpr int kFileIconSide = 80;

inline QColor Canvas() { return KitStyle::Black(); }
inline QColor ToolText() { return KitStyle::White(); }
inline QColor ToolDisabledText() { return KitStyle::Grey150(); }
inline QColor ToolBoxFill() { return KitStyle::ButtonBorder(); }
inline QColor ProgressText() { return KitStyle::CoolGrey160(); }
inline QColor CardText() { return KitStyle::White(); }
inline QColor OpenLink() { return KitStyle::White(); }

// The viewing area: the window less this on every side.
constexpr int kViewMargin = 2;
constexpr int kToolBoxRadius = 3;
constexpr int kToolBoxInset = 10;
// Zoom steps and limits.
constexpr int kZoomStep = 70;
constexpr double kMaxZoom = 2.0;
constexpr double kMinZoom = 0.1;
constexpr int kMinZoomSide = 10;
// Pictures up to this many pixels are scaled on the spot; larger ones by a worker.
constexpr qint64 kScaleAtOncePixels = 2LL * 1000 * 1000;

// Cards and notices.
constexpr int kNoticeSquare = 500;
constexpr int kCardMinWidth = 400;
constexpr int kCardExtraHeight = 150;
constexpr int kNoticePictureTop = 30;
constexpr int kNoticeTextGap = 50;
constexpr int kNoticePointSize = 10;
constexpr int kCardPointSize = 11;
constexpr int kCardTextGap = 20;
constexpr int kCardLineGap = 5;
constexpr int kProgressPointSize = 11;

// The "Open" link under a file card.
constexpr int kOpenLinkGap = 7;
constexpr int kOpenLinkPointSize = 12;
constexpr int kOpenLinkPadX = 35;
constexpr int kOpenLinkPadTop = 5;
constexpr int kOpenLinkPadBottom = 6;
constexpr int kOpenLinkRadius = 15;
constexpr int kOpenLinkPen = 2;
// A press and release on the link this close (Manhattan length, exclusive) open the file.
constexpr int kClickSlop = 5;

// Above this many pixels a picture is not decoded for viewing.
constexpr qint64 kMaxPixels = 100LL * 1000 * 1000;

}  // namespace ImageViewerStyle

inline const QColor COLOR_PAINT_BG{ItemColors::CoolGrey160()};

// The cropper: its smallest size, the selection it starts with and the smallest selection.
constexpr QSize CROPPER_MIN_WIDGET_SIZE{350, 350};
constexpr QSize CROPPER_INITIAL_CROP_SIZE{170, 170};
constexpr QSize CROPPER_MIN_CROP_SIZE{50, 50};

namespace PaintStyle {

// The drawing tools, numbered as the canvas's SetTool and the preview's tool buttons use them.
enum Tool { kEraser = 0, kPen = 1, kLine = 2, kArrow = 3, kRectangle = 4, kCircle = 5 };

// The shapes: pen width in picture pixels and the arrow head (length, and the hit triangle's).
constexpr int kPenWidth = 2;
constexpr float kArrowHead = 7.0f;
constexpr float kArrowHitHead = 8.0f;
// Render hints of shapes and background: antialiasing, smooth pixmaps, high-quality antialiasing.
constexpr int kRenderHints = 13;

// The capture overlay.
inline QColor CaptureVeil() { return KitStyle::WithAlpha(KitStyle::Black(), 60); }
inline QColor CaptureFrame() { return KitStyle::Red(); }

// The cropper.
constexpr int kCropperEdgeTolerance = 10;
inline QColor CropVeil() { return KitStyle::WithAlpha(KitStyle::Black(), 127); }
inline QColor CropFrame() { return KitStyle::Brand(); }
inline constexpr const char* kCropBackground = ":/Holvik/image/crop_bg.png";
// The crop and cancel buttons: round skins stretched with ends of 15 and a middle of 1.
inline KitStyle::ButtonSkin CropSkin() { return {":/Holvik/image/btn_round_blue.png", KitStyle::White(), 11, 15}; }
inline KitStyle::ButtonSkin CancelSkin() { return {":/Holvik/image/btn_round_white.png", KitStyle::Black(), 11, 15}; }
constexpr int kCropDialogResizeDelayMs = 100;
inline QSize CropDialogSize() { return QSize(640, 480); }
inline QSize CropButtonSize() { return QSize(120, 40); }
constexpr int kCropButtonBarHeight = 80;
constexpr int kCropButtonGap = 10;

// The preview dialog.
inline QSize PreviewSize() { return QSize(600, 500); }
inline QSize PreviewMinimumSize() { return QSize(500, 400); }
constexpr int kPreviewToolBarHeight = 40;
constexpr int kPreviewButtonBarHeight = 60;
constexpr int kPreviewToolSpacing = 10;
constexpr int kPreviewToolMargin = 9;
constexpr int kPreviewButtonSpacing = 6;
constexpr int kPreviewButtonMargin = 11;
inline QSize ColorButtonSize() { return QSize(40, 24); }
inline QSize ToolButtonSize() { return QSize(30, 30); }
inline QSize EraserButtonSize() { return QSize(31, 30); }
inline QSize SendButtonSize() { return QSize(100, 30); }
inline QColor BarBackground() { return KitStyle::White(); }
inline QColor DefaultPaintColor() { return KitStyle::Red(); }

inline constexpr const char* kColorButtonSkin = ":/Holvik/image/btn_html_editor.png";
inline QRect ColorButtonRect() { return QRect(0, 0, 163, 24); }
inline constexpr const char* kToolSprite = ":/Holvik/image/btn_paint_edit_tool.png";
inline constexpr const char* kEraserSprite = ":/Holvik/image/btn_paint_edit_eraser.png";
// The send button: 9 points, bold, white text.
inline KitStyle::ButtonSkin SendSkin() { return {":/Holvik/image/btn_round_blue_s.png", KitStyle::White(), 9, 15}; }
// Tool cells: 30 x 30 on a 31-pixel grid, a row per tool (pen, line, arrow, rectangle, circle),
// off in the first column and on in the third; each cell is inset by 2 on every side.
constexpr int kToolCell = 30;
constexpr int kToolGrid = 31;
constexpr int kToolOnColumnX = 62;
constexpr int kCellInset = 2;
inline QRect EraserOffRect() { return QRect(0, 0, 31, 30); }
inline QRect EraserOnRect() { return QRect(98, 0, 31, 30); }

}  // namespace PaintStyle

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
inline QColor EmojiTabChosen() { return KitStyle::BrandChosen(); }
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
