#pragma once

// Fixed measures, colours and sprite cells of the drawing canvas, the preview dialog, the screen
// capture overlay and the cropper, for a 96-dpi screen.

#include "widgets/KitStyle.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QColor>

// Behind the picture of the canvas and around it in the preview dialog.
inline const QColor COLOR_PAINT_BG{Qt::gray};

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
inline QColor CaptureVeil() { return QColor(0, 0, 0, 60); }
inline QColor CaptureFrame() { return QColor(255, 0, 0, 255); }

// The cropper.
constexpr int kCropperEdgeTolerance = 10;
inline QColor CropVeil() { return QColor(0, 0, 0, 127); }
inline QColor CropFrame() { return QColor(0, 168, 255); }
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
inline QColor DefaultPaintColor() { return QColor(Qt::red); }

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
