/*
 * Skins a radio button's indicator from a four-frame sprite. The constructor sets the bundled
 * radio picture, and either one sprite or four separate files can replace it. paintEvent asks the
 * style where the indicator belongs and hands the sprite, frames and text colour to
 * SkinSprite::PaintIndicatorButton. While frames_ does not hold exactly four rectangles, the stock
 * radio button is painted.
 */
#include "widgets/QSkinRadioButton.h"

#include "app/CommonUtilPixmap.h"
#include "widgets/SkinSprite.h"

#include <QtCore/QStringList>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

QSkinRadioButton::QSkinRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    SetSkinPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_radio.png")));
}

bool QSkinRadioButton::SetSkinPixmap(const QPixmap& sprite)
{
    sprite_ = sprite;
    // Frame width is (W - 1) / 4, with spacing 1. A 61-pixel sprite gives 15-pixel frames.
    frames_ = SkinSprite::Split(sprite, 4, (sprite.width() - 1) / 4, 1);
    return true;
}

bool QSkinRadioButton::SetSkinPixmapFiles(const QString& path0, const QString& path1,
                                          const QString& path2, const QString& path3)
{
    // Loads straight into sprite_ and frames_, and returns the loader's result unchanged.
    return SkinSprite::LoadIndicatorFiles({path0, path1, path2, path3}, false, &sprite_, &frames_);
}

void QSkinRadioButton::SetTextColor(const QColor& color)
{
    textColor_ = color;
}

void QSkinRadioButton::paintEvent(QPaintEvent* event)
{
    if (frames_.size() != 4) {
        QRadioButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's indicator rectangle puts the skinned frame where the stock indicator would have
    // been, leaving the text placement to the style.
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    QPainter painter(this);
    SkinSprite::PaintIndicatorButton(this, &painter, indicator, sprite_, frames_, textColor_, 1.0);
}
