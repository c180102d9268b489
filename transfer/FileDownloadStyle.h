#pragma once

// Measures and colours of the attachment download window (FileDownloadDlg), for a 96-dpi screen.

#include "widgets/KitStyle.h"

#include <QtCore/QSize>
#include <QtGui/QColor>

namespace FileDownloadStyle {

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

inline QColor Background() { return KitStyle::White(); }
inline QColor NameText() { return KitStyle::Black(); }
inline QColor CounterText() { return KitStyle::Grey165(); }
inline QColor DisabledButtonText() { return QColor(128, 128, 128); }
inline QColor BarBack() { return QColor(209, 209, 209); }
inline QColor BarFill() { return KitStyle::Brand(); }
inline QColor BarText() { return KitStyle::Black(); }

// After completion: the folder or file opens, or the window closes, this much later.
constexpr int kAfterCompletionMs = 100;
constexpr int kCloseRetryMs = 100;

}  // namespace FileDownloadStyle
