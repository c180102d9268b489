#include "widgets/QSkinToggleButton.h"

#include "app/FontHelper.h"
#include "widgets/KitStyle.h"
#include "widgets/SkinSprite.h"

#include <QtCore/QStringList>
#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

namespace {
// The label's pen while the button is off: the text is there but does not show.
const QColor COLOR_TOGGLE_TRANSPARENT(Qt::transparent);
}  // namespace

QSkinToggleButton::QSkinToggleButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
}

bool QSkinToggleButton::SetSkinPixmap(const QPixmap& sprite)
{
    sprite_ = sprite;
    frameWidth_ = (sprite.width() - 1) / 2;
    frameHeight_ = sprite.height();
    frames_ = SkinSprite::Split(sprite, 2, frameWidth_, 1);
    return true;
}

bool QSkinToggleButton::SetSkinPixmapFile(const QString& path)
{
    // Loaded aside first: a file that does not load must not take a working skin away.
    const QPixmap sprite(path);
    if (sprite.isNull())
        return false;
    sprite_ = sprite;
    frameWidth_ = sprite.width() / 2;
    frameHeight_ = sprite.height();
    frames_ = SkinSprite::Split(sprite, 2, frameWidth_, 0);
    return true;
}

bool QSkinToggleButton::SetSkinPixmapPair(const QPixmap& off, const QPixmap& on)
{
    sprite_ = SkinSprite::Join({off, on}, &frames_);
    frameWidth_ = off.width();
    frameHeight_ = off.height();
    return true;
}

bool QSkinToggleButton::SetSkinPixmapFilePair(const QString& offPath, const QString& onPath)
{
    QList<QPixmap> pictures;
    if (!SkinSprite::LoadAll({offPath, onPath}, &pictures))
        return false;
    return SetSkinPixmapPair(pictures.at(0), pictures.at(1));
}

bool QSkinToggleButton::event(QEvent* event)
{
    // The pointing hand whether enabled or not, and no tool tip.
    SkinSprite::TrackButtonEvent(this, event, QCursor(Qt::PointingHandCursor), QString(), true);
    return QPushButton::event(event);
}

void QSkinToggleButton::paintEvent(QPaintEvent* event)
{
    if (frames_.size() != 2) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    SkinSprite::DrawWidgetPrimitive(this, &painter);
    painter.fillRect(rect(), Qt::transparent);
    const QRect target = SkinSprite::CentreByHalves(rect(), frameWidth_, frameHeight_);
    painter.drawPixmap(target, sprite_, frames_.at(isChecked() ? 1 : 0));

    const QString label = text();
    if (label.isEmpty())
        return;
    const QFont font =
        FontHelper(&painter).SetPointSize(painter.font().pointSize() - 1, true).SetBold(true).Font();
    painter.setFont(font);
    const QRect bounds = QFontMetrics(font).boundingRect(
        rect(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom, label);
    // Drawn in a fully transparent pen while unchecked: the text shows only when on.
    painter.setPen(isChecked() ? KitStyle::White() : COLOR_TOGGLE_TRANSPARENT);
    painter.drawText(bounds, Qt::AlignCenter, label);
}
