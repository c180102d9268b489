#pragma once

// Measures and colours of the preference pages; the colours are the palette's (widgets/KitStyle.h).

#include "widgets/KitStyle.h"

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

inline QColor PageColor() { return KitStyle::White(); }
inline QColor ComboHoverColor() { return KitStyle::Selection(); }
inline QColor ComboOutlineColor() { return KitStyle::Grey205(); }
inline QColor ComboTextColor() { return KitStyle::NameText(); }
inline QColor GroupRowColor() { return KitStyle::Grey240(); }
inline QColor ListLineColor() { return KitStyle::Grey219(); }
inline QColor DisabledComboColor() { return KitStyle::Grey248(); }
inline QColor DisabledComboTextColor() { return KitStyle::Grey150(); }
inline QColor GroupNameColor() { return KitStyle::Black(); }
inline QColor ButtonTextColor() { return KitStyle::Black(); }
constexpr int kAlertRowHeight = 40;
constexpr int kAlertComboWidth = 50;
constexpr int kAlertComboHeight = 30;
constexpr int kAlertComboPointSize = 8;
constexpr const char* kFoldArrows = ":/Holvik/image/icon_open_close.png";
inline QColor EditOutlineColor() { return KitStyle::Grey219(); }

// A page or the dialog, named by its object name, on the page colour.
inline QString PageSheet(const char* objectName)
{
    return QStringLiteral("QDialog#%1{ background-color: %2; }").arg(QLatin1String(objectName), KitStyle::Sheet(PageColor()));
}

}  // namespace ConfigStyle
