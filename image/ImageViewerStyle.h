#pragma once

// Fixed measures, colours and sprite rectangles of the image viewer windows, for a 96-dpi screen
// (every measure passes through DpiUtil::Scale where it is used).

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
inline QColor ProgressText() { return QColor(Qt::gray); }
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
