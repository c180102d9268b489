#pragma once

// Measures, pictures and colours of the export windows.

#include "app/ItemColors.h"

#include <QtGui/QColor>

namespace BackupStyle {

constexpr int kWidth = 450;
constexpr int kHeight = 170;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;
constexpr int kButtonRowHeight = 45;
constexpr int kInfoMargin = 10;
constexpr int kInfoPointSize = 9;
constexpr int kButtonPointSize = 10;
constexpr const char* kOpenButtonSkin = ":/Holvik/image/btn_round_blue_s.png";
constexpr const char* kCancelButtonSkin = ":/Holvik/image/btn_round_white_s.png";

inline QColor FileNameColor() { return QColor(Qt::black); }
inline QColor ErrorColor() { return QColor(Qt::red); }
inline QColor StatusColor() { return ItemColors::Brand(); }

}  // namespace BackupStyle
