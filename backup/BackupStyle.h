/*
 * Fixed pixel and point sizes, the Qt resource paths of the two button skins, and the colours of
 * the export windows.
 */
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

// Each colour forwards to one ItemColors entry, so a change there changes these windows too.
inline QColor FileNameColor() { return ItemColors::Black(); }
inline QColor ErrorColor() { return ItemColors::Red(); }
inline QColor StatusColor() { return ItemColors::Brand(); }
inline QColor Background() { return ItemColors::White(); }
inline QColor OpenButtonText() { return ItemColors::White(); }
inline QColor CancelButtonText() { return ItemColors::Black(); }

}  // namespace BackupStyle
