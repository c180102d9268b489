#pragma once

// Measures and colours of the direct-transfer windows (FileSendDlg, FileRecvDlg), for a 96-dpi
// screen.

#include "widgets/KitStyle.h"

#include <QtCore/QSize>
#include <QtGui/QColor>

namespace FileTransStyle {

inline QSize WindowSize() { return QSize(568, 377); }
inline QSize MinimumSize() { return QSize(400, 300); }
constexpr int kSpacing = 10;
constexpr int kInfoHeight = 15;
constexpr int kBarHeight = 20;
inline QSize ButtonSize() { return QSize(120, 40); }
inline QSize CheckMinSize() { return QSize(90, 40); }
inline QSize CheckMaxSize() { return QSize(200, 40); }
constexpr int kButtonPointSize = 11;
inline KitStyle::ButtonSkin CancelSkin() { return KitStyle::WithPointSize(KitStyle::RoundWhite(), kButtonPointSize); }
inline KitStyle::ButtonSkin ActionSkin() { return KitStyle::WithPointSize(KitStyle::RoundBlue(), kButtonPointSize); }

inline QColor Background() { return KitStyle::White(); }
inline QColor BarBack() { return QColor(209, 209, 209); }
inline QColor BarFill() { return QColor(0, 168, 255); }
inline QColor BarText() { return KitStyle::Black(); }
constexpr int kBarPointSize = 9;

// A cancelled window closes this much after the first request.
constexpr int kCloseDelayMs = 1000;
// The speed line is drawn at most this often (ms).
constexpr int kInfoIntervalMs = 33;

}  // namespace FileTransStyle
