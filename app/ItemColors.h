#pragma once

// The program's palette: every colour that a window, a delegate or a style sheet paints with is
// named here once. Windows and delegates read it through widgets/KitStyle.h (which adds the named
// styles built on it); app/ reads it directly. Greys are named by their level (GreyNNN is
// rgb(NNN, NNN, NNN)); the other colours by what they are for.

#include <QtCore/QString>
#include <QtGui/QColor>

namespace ItemColors {

// The brand blue and its shades.
inline QColor Brand() { return QColor(0, 168, 255); }
inline QColor BrandDeep() { return QColor(0, 150, 255); }
inline QColor BrandBright() { return QColor(0, 185, 255); }
inline QColor BrandHeadBar() { return QColor(70, 192, 255); }
inline QColor BrandDock() { return QColor(74, 165, 255); }
inline QColor BrandSoft() { return QColor(163, 214, 255); }
inline QColor BrandPale() { return QColor(128, 212, 255); }
inline QColor BrandBand() { return QColor(127, 211, 255); }
inline QColor BrandWash() { return QColor(248, 253, 255); }

// Selected, hovered and drop-target rows, tree items, combo items and menu entries.
inline QColor Selection() { return QColor(218, 240, 255); }
inline QColor SelectionInactive() { return QColor(170, 225, 255); }
inline QColor DropTarget() { return QColor(153, 209, 255); }

// The new-message notice's frame and panel; tags in editors; own message footers.
inline QColor NoticeFrame() { return QColor(178, 229, 255); }
inline QColor NoticePanel() { return QColor(227, 246, 255); }
inline QColor TagBackground() { return QColor(220, 236, 245); }
inline QColor OwnFooterLine() { return QColor(188, 226, 252); }

// Greys, light to dark.
inline QColor White() { return QColor(255, 255, 255); }
inline QColor Grey248() { return QColor(248, 248, 248); }
inline QColor Grey245() { return QColor(245, 245, 245); }
inline QColor Grey242() { return QColor(242, 242, 242); }
inline QColor Grey240() { return QColor(240, 240, 240); }
inline QColor Grey237() { return QColor(237, 237, 237); }
inline QColor Grey235() { return QColor(235, 235, 235); }
inline QColor Grey233() { return QColor(233, 233, 233); }
inline QColor Grey231() { return QColor(231, 231, 231); }
inline QColor Grey230() { return QColor(230, 230, 230); }
inline QColor Grey229() { return QColor(229, 229, 229); }
inline QColor Grey219() { return QColor(219, 219, 219); }
inline QColor Grey217() { return QColor(217, 217, 217); }
inline QColor Grey205() { return QColor(205, 205, 205); }
inline QColor Grey204() { return QColor(204, 204, 204); }
inline QColor Grey200() { return QColor(200, 200, 200); }
inline QColor Grey192() { return QColor(192, 192, 192); }
inline QColor Grey173() { return QColor(173, 173, 173); }
inline QColor Grey170() { return QColor(170, 170, 170); }
inline QColor Grey165() { return QColor(165, 165, 165); }
inline QColor Grey150() { return QColor(150, 150, 150); }
inline QColor Grey112() { return QColor(112, 112, 112); }
inline QColor Grey102() { return QColor(102, 102, 102); }
inline QColor Grey100() { return QColor(100, 100, 100); }
inline QColor Grey75() { return QColor(75, 75, 75); }
inline QColor Grey70() { return QColor(70, 70, 70); }
inline QColor Grey50() { return QColor(50, 50, 50); }
inline QColor Grey40() { return QColor(40, 40, 40); }
inline QColor Black() { return QColor(0, 0, 0); }

// Tinted greys.
inline QColor CoolGrey224() { return QColor(224, 225, 228); }
inline QColor CoolGrey223() { return QColor(223, 226, 228); }
inline QColor FrameGrey() { return QColor(175, 175, 177); }
inline QColor LicenceText() { return QColor(152, 158, 154); }
inline QColor FileSizeText() { return QColor(125, 130, 136); }
inline QColor TabText() { return QColor(100, 110, 122); }
inline QColor TitleText() { return QColor(53, 62, 77); }
inline QColor FramelessTitle() { return QColor(65, 92, 135); }
inline QColor NameText() { return QColor(26, 28, 32); }
inline QColor NearBlack() { return QColor(17, 0, 0); }

// Translucent washes.
inline QColor HoverTint() { return QColor(128, 128, 128, 50); }
inline QColor LoginFieldWash() { return QColor(100, 100, 100, 60); }
inline QColor CheckHoverWash() { return QColor(250, 250, 250, 100); }
inline QColor ButtonBorder() { return QColor(80, 80, 80, 130); }
inline QColor CardHoverWash() { return QColor(160, 160, 160, 100); }
inline QColor CoverShade() { return QColor(0, 0, 0, 100); }
inline QColor SelectionShade() { return QColor(0, 0, 0, 50); }
inline QColor SelectedTextWash() { return QColor(0, 0, 255, 128); }

// Search hits inside message texts.
inline QColor Highlight() { return QColor(255, 222, 127); }

// The windows' own colours that the palette above had no name for.
// Greys: the levels of Qt's and the style sheets' named greys (Qt::darkGray and "gray" are
// Grey128, "darkgray" Grey169, Qt::lightGray Grey192, "lightgray" Grey211; Qt::gray is the
// tinted CoolGrey160) and of the storage, transfer and note windows.
inline QColor Grey236() { return QColor(236, 236, 236); }
inline QColor Grey228() { return QColor(228, 228, 228); }
inline QColor Grey215() { return QColor(215, 215, 215); }
inline QColor Grey211() { return QColor(211, 211, 211); }
inline QColor Grey209() { return QColor(209, 209, 209); }
inline QColor Grey180() { return QColor(180, 180, 180); }
inline QColor Grey176() { return QColor(176, 176, 176); }
inline QColor Grey169() { return QColor(169, 169, 169); }
inline QColor Grey128() { return QColor(128, 128, 128); }
inline QColor Grey38() { return QColor(38, 38, 38); }
inline QColor CoolGrey160() { return QColor(160, 160, 164); }
// Pressed brand buttons, the light brand washes of header strips and storage tiles, and the
// chosen emoji tab.
inline QColor BrandPressed() { return QColor(0, 135, 208); }
inline QColor BrandMist() { return QColor(230, 246, 255); }
inline QColor BrandTile() { return QColor(230, 245, 253); }
inline QColor BrandChosen() { return QColor(123, 209, 255); }
// Failures, warnings and the drawing pen's first colour.
inline QColor Red() { return QColor(255, 0, 0); }
// Hovered profile rows; the search read view's "more" button.
inline QColor HoverYellow() { return QColor(241, 238, 184); }
inline QColor MoreButtonWash() { return QColor(246, 245, 239); }
inline QColor SlateText() { return QColor(101, 109, 122); }
// A palette colour made translucent (veils, blurred frames, washes over rows).
inline QColor WithAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// A colour as the "r,g,b" text that style sheets put inside rgb() or rgba().
inline QString RgbTriple(const QColor& colour)
{
    return QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// Greys of the feed windows.
inline QColor Grey249() { return QColor(249, 249, 249); }
inline QColor Grey247() { return QColor(247, 247, 247); }
inline QColor Grey234() { return QColor(234, 234, 234); }
inline QColor Grey221() { return QColor(221, 221, 221); }
inline QColor Grey220() { return QColor(220, 220, 220); }
inline QColor Grey208() { return QColor(208, 208, 208); }
// Find hits in a post page, beside the search hits (Highlight).
inline QColor FindHighlight() { return QColor(0, 222, 127); }
// Hovered reply rows and buttons; the veil over an attachment while it uploads.
inline QColor RowHoverWash() { return WithAlpha(Grey128(), 100); }
inline QColor ButtonHoverWash() { return WithAlpha(Grey180(), 100); }
inline QColor UploadVeil() { return WithAlpha(Grey128(), 128); }

}  // namespace ItemColors

// The list, tree, combo-box and menu row colours under their long-standing names. Defined once
// (ItemColors.cpp) from the palette; read-only after static initialisation.
extern const QColor COLOR_LIST_ITEM_BG;
extern const QColor COLOR_LIST_ITEM_GRAY_BG;
extern const QColor COLOR_LIST_ITEM_SELECTED_BG;
// The selected-row background as a style-sheet colour value.
extern const QString STYLE_LIST_ITEM_SELECTED_BG;
extern const QColor COLOR_TREE_ITEM_BG;
extern const QColor COLOR_TREE_ITEM_SELECTED_BG;
extern const QColor COLOR_TREE_ITEM_DROP_BG;
extern const QColor COLOR_TREE_ITEM_DROP_LINE;
