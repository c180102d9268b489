#pragma once

// Measures and colours of the transfer windows, for a 96-dpi screen: FileDownloadStyle for the
// attachment download window (FileDownloadDlg), FileTransStyle for the direct-transfer windows
// (FileSendDlg, FileRecvDlg); the colours they share are TransferStyle's, all the palette's
// (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

#include <QtCore/QSize>
#include <QtGui/QColor>

namespace TransferStyle {

// A white window with a grey progress bar that fills brand blue under black text.
inline QColor Background() { return KitStyle::White(); }
inline QColor BarBack() { return KitStyle::Grey209(); }
inline QColor BarFill() { return KitStyle::Brand(); }
inline QColor BarText() { return KitStyle::Black(); }

}  // namespace TransferStyle

namespace FileDownloadStyle {

using namespace TransferStyle;

inline QSize WindowSize() { return QSize(370, 200); }
constexpr int kLabelMinHeight = 90;
constexpr int kBarRowHeight = 30;
inline QSize BarMinSize() { return QSize(300, 20); }
constexpr int kButtonRowHeight = 90;
inline QSize FolderButtonSize() { return QSize(110, 30); }
inline QSize CancelButtonSize() { return QSize(90, 30); }
inline KitStyle::ButtonSkin ButtonSkin() { return KitStyle::RoundWhiteSmall(); }

constexpr int kLabelInset = 10;
constexpr int kCounterGap = 10;
constexpr int kPointSize = 9;

inline QColor NameText() { return KitStyle::Black(); }
inline QColor CounterText() { return KitStyle::Grey165(); }
inline QColor DisabledButtonText() { return KitStyle::Grey128(); }

// After completion: the folder or file opens, or the window closes, this much later.
constexpr int kAfterCompletionMs = 100;
constexpr int kCloseRetryMs = 100;

}  // namespace FileDownloadStyle

namespace FileTransStyle {

using namespace TransferStyle;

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

constexpr int kBarPointSize = 9;

// A cancelled window closes this much after the first request.
constexpr int kCloseDelayMs = 1000;
// The speed line is drawn at most this often (ms).
constexpr int kInfoIntervalMs = 33;

}  // namespace FileTransStyle
