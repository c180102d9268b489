/*
 * Implements the style layer's non-inline parts. Button skins and sprite frames are turned into
 * rectangles and scaled pixmaps through CommonUtil. The swatch table is indexed with a bounds
 * check.
 */
#include "widgets/KitStyle.h"

#include "app/CommonUtilPixmap.h"
#include "widgets/QSkinButton.h"

#include <QtGui/QPainter>

namespace KitStyle {

void PaintFramedPanel(QPainter* painter, const QRect& rect)
{
    // The fill covers the whole rect. The outline is drawn on the rect shrunk by one, because a
    // stroked QRect spans its size plus the pen width; this keeps the line on the rect's last
    // column and row.
    painter->fillRect(rect, RowBackground());
    painter->setPen(Line());
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

QColor PickerSwatch(int index)
{
    static const QRgb kSwatches[kPickerSwatchCount] = {
        qRgb(0, 0, 0),      qRgb(146, 146, 146), qRgb(255, 0, 0),  qRgb(255, 192, 0), qRgb(255, 255, 0),
        qRgb(146, 208, 80), qRgb(0, 176, 80),    qRgb(0, 176, 240), qRgb(0, 112, 192), qRgb(112, 48, 160)};
    // Any index outside 0..9 yields an invalid QColor rather than reading past the table.
    return (index >= 0 && index < kPickerSwatchCount) ? QColor(kSwatches[index]) : QColor();
}

ButtonSkin RoundBlue() { return {":/Holvik/image/btn_round_blue.png", White(), 10, 20}; }
ButtonSkin RoundWhite() { return {":/Holvik/image/btn_round_white.png", Black(), 10, 20}; }
ButtonSkin RoundBlueSmall() { return {":/Holvik/image/btn_round_blue_s.png", White(), 10, 15}; }
ButtonSkin RoundWhiteSmall() { return {":/Holvik/image/btn_round_white_s.png", Black(), 10, 15}; }

// The skin is taken by value, so only the returned copy carries the new size.
ButtonSkin WithPointSize(ButtonSkin skin, int pointSize)
{
    skin.pointSize = pointSize;
    return skin;
}

void ApplySkin(QSkinButton* button, const ButtonSkin& skin)
{
    button->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QLatin1String(skin.picture)), false);
    // The middle slice is one pixel wide, so only it stretches with the button's width.
    button->SetStretchWidths(skin.stretchEdge, 1, skin.stretchEdge);
    button->SetFontPointSize(skin.pointSize);
    button->SetTextColor(skin.text);
}

// For a vertical sheet, index moves down and line moves right; for a horizontal sheet it is the
// reverse. Example: kHeadMenu (step 31), index 2 gives QRect(0, 62, 123, 30).
QRect FrameRect(const SpriteSheet& sheet, int index, int line)
{
    const int along = index * sheet.step;
    const int across = line * sheet.step;
    return sheet.vertical ? QRect(across, along, sheet.width, sheet.height)
                          : QRect(along, across, sheet.width, sheet.height);
}

QPixmap LoadFrame(const SpriteSheet& sheet, int index, int line)
{
    return CommonUtil::LoadScaledPixmapRect(QLatin1String(sheet.picture), FrameRect(sheet, index, line));
}

QPixmap LoadPart(const char* picture, const QRect& part)
{
    return CommonUtil::LoadScaledPixmapRect(QLatin1String(picture), part);
}

QRect HeadCustomerRect(int index)
{
    QRect rect = FrameRect(kHeadMenuCustomer, index);
    // Index 5 gives (0, 155, 123, 30) and is moved up to (0, 154, 123, 30).
    if (index == 5)
        rect.translate(0, -1);
    return rect;
}

}  // namespace KitStyle
