#pragma once

// Measures and colours of the preference pages.

#include <QtGui/QColor>

namespace ConfigStyle {

constexpr int kCaptionWidth = 150;
// The width inside a page's margins (the dialog's 560 less 20 on each side).
constexpr int kPageContentWidth = 520;
constexpr int kOptionPointSize = 10;
constexpr int kComboWidth = 100;
constexpr int kComboHeight = 30;
constexpr int kComboPointSize = 9;
constexpr const char* kComboArrow = ":/Holvik/image/icon_dropbox.png";

inline QColor PageColor() { return QColor(255, 255, 255); }
inline QColor ComboHoverColor() { return QColor(218, 240, 255); }
inline QColor ComboOutlineColor() { return QColor(205, 205, 205); }
inline QColor ComboTextColor() { return QColor(26, 28, 32); }
inline QColor GroupRowColor() { return QColor(240, 240, 240); }
inline QColor ListLineColor() { return QColor(219, 219, 219); }
inline QColor DisabledComboColor() { return QColor(248, 248, 248); }
inline QColor DisabledComboTextColor() { return QColor(150, 150, 150); }
inline QColor GroupNameColor() { return QColor(0, 0, 0); }
constexpr int kAlertRowHeight = 40;
constexpr int kAlertComboWidth = 50;
constexpr int kAlertComboHeight = 30;
constexpr int kAlertComboPointSize = 8;
constexpr const char* kFoldArrows = ":/Holvik/image/icon_open_close.png";
inline QColor EditOutlineColor() { return QColor(219, 219, 219); }

}  // namespace ConfigStyle
