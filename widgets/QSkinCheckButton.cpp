/*
 * Paints a check box's indicator from a four-frame sprite; the constructor gives it the bundled
 * check picture at once. Both skin setters replace sprite_ and frames_. paintEvent passes the
 * style's indicator rectangle, the text colour and the opacity to a shared painter.
 */
#include "widgets/QSkinCheckButton.h"

#include "app/CommonUtilPixmap.h"
#include "widgets/SkinSprite.h"

#include <QtCore/QStringList>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

QSkinCheckButton::QSkinCheckButton(QWidget* parent)
    : QCheckBox(parent)
{
    SetSkinPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_check.png")));
}

bool QSkinCheckButton::SetSkinPixmap(const QPixmap& sprite)
{
    sprite_ = sprite;
    // An 85-pixel-wide sprite gives frames (85 - 1) / 4 = 21 pixels wide.
    frames_ = SkinSprite::Split(sprite, 4, (sprite.width() - 1) / 4, 1);
    return true;
}

bool QSkinCheckButton::SetSkinPixmapFiles(const QString& path0, const QString& path1,
                                          const QString& path2, const QString& path3)
{
    return SkinSprite::LoadIndicatorFiles({path0, path1, path2, path3}, true, &sprite_, &frames_);
}

void QSkinCheckButton::SetTextColor(const QColor& color)
{
    textColor_ = color;
}

void QSkinCheckButton::SetOpacity(double opacity)
{
    opacity_ = opacity;
}

void QSkinCheckButton::paintEvent(QPaintEvent* event)
{
    // Any other frame count leaves all painting to QCheckBox.
    if (frames_.size() != 4) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QPainter painter(this);
    SkinSprite::PaintIndicatorButton(this, &painter, indicator, sprite_, frames_, textColor_,
                                     opacity_);
}
