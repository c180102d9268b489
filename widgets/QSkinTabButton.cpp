/*
 * Paints a checkable tab from four frames assembled into one sprite, with an optional caption
 * beside the picture or over the whole button. The setters only store values, and the next paint
 * reads them. paintEvent fills the background, picks the frame from enabled, checked, hover and
 * held-button state, takes its rectangle from FrameTarget and passes that to PaintText.
 * FrameTarget and PaintText share kTextGap and the caption fonts, so the room FrameTarget makes is
 * the room PaintText draws in. Until frames_ holds four rectangles, the button paints as a plain
 * push button.
 */
#include "widgets/QSkinTabButton.h"

#include "app/FontHelper.h"
#include "widgets/SkinSprite.h"

#include <QtCore/QStringList>
#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

namespace {

enum Frame { kNormal = 0, kHover = 1, kPressed = 2, kChecked = 3 };
// Between the picture and a text beside it.
constexpr int kTextGap = 10;

}  // namespace

QSkinTabButton::QSkinTabButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
}

bool QSkinTabButton::SetSkinPixmaps(const QPixmap& normal, const QPixmap& hover,
                                    const QPixmap& pressed, const QPixmap& checked)
{
    const QSize cell = normal.size();
    // The sprite is four cells wide. A 40x30 normal picture gives 160x30, with cells at x 0, 40,
    // 80 and 120.
    QPixmap sprite(cell.width() * 4, cell.height());
    // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    QList<QRect> frames;
    const QPixmap pictures[] = {normal, hover, pressed, checked};
    for (int i = 0; i < 4; ++i) {
        const QRect target(QPoint(i * cell.width(), 0), cell);
        // Drawing into a target rectangle scales each picture to the first picture's cell size.
        painter.drawPixmap(target, pictures[i]);
        frames.append(target);
    }
    // The painter must end before the pixmap is copied, so that all drawing into it is finished.
    painter.end();
    sprite_ = sprite;
    frames_ = frames;
    // This overwrites any earlier SetImageSize, so a custom size must be set after the skin.
    frameWidth_ = cell.width();
    frameHeight_ = cell.height();
    return true;
}

bool QSkinTabButton::SetSkinPixmapPair(const QPixmap& unchecked, const QPixmap& checked)
{
    // Hover shares the unchecked picture, and pressed shares the checked one.
    return SetSkinPixmaps(unchecked, unchecked, checked, checked);
}

bool QSkinTabButton::SetSkinPixmapFiles(const QString& normalPath, const QString& hoverPath,
                                        const QString& pressedPath, const QString& checkedPath)
{
    QList<QPixmap> pictures;
    // A failed load returns before anything is stored, so the previous skin stays.
    if (!SkinSprite::LoadAll({normalPath, hoverPath, pressedPath, checkedPath}, &pictures))
        return false;
    return SetSkinPixmaps(pictures.at(0), pictures.at(1), pictures.at(2), pictures.at(3));
}

bool QSkinTabButton::SetSkinPixmapFilePair(const QString& uncheckedPath, const QString& checkedPath)
{
    // Here the pressed frame is the unchecked file, whereas SetSkinPixmapPair uses the checked
    // picture for it.
    return SetSkinPixmapFiles(uncheckedPath, uncheckedPath, uncheckedPath, checkedPath);
}

void QSkinTabButton::SetBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
}

void QSkinTabButton::SetImageSize(int width, int height)
{
    frameWidth_ = width;
    frameHeight_ = height;
}

void QSkinTabButton::SetImageOffset(const QPoint& offset)
{
    imageOffset_ = offset;
}

void QSkinTabButton::SetTextVisible(bool visible)
{
    textVisible_ = visible;
}

void QSkinTabButton::SetTextPointSize(int size)
{
    textPointSize_ = size;
}

void QSkinTabButton::SetTextBold(bool unchecked, bool checked)
{
    boldUnchecked_ = unchecked;
    boldChecked_ = checked;
}

void QSkinTabButton::SetCheckedTextColor(const QColor& color)
{
    checkedTextColor_ = color;
}

void QSkinTabButton::SetUncheckedTextColor(const QColor& color)
{
    uncheckedTextColor_ = color;
}

void QSkinTabButton::SetTextAlignment(int alignment)
{
    textAlignment_ = alignment;
}

bool QSkinTabButton::event(QEvent* event)
{
    // The pointing hand whether enabled or not, and no tool tip.
    SkinSprite::TrackButtonEvent(this, event, QCursor(Qt::PointingHandCursor), QString(), true);
    return QPushButton::event(event);
}

QRect QSkinTabButton::FrameTarget() const
{
    QRect target = SkinSprite::CentreOnPoint(rect(), frameWidth_, frameHeight_);
    if (!imageOffset_.isNull())
        target.translate(imageOffset_);
    // The offset was laid out for one font: when the text beside the picture needs more room in
    // the font in use, the picture moves left to make it (not past the button's left edge).
    if (textVisible_ && textAlignment_ == 0 && !text().isEmpty()) {
        // Measures how far the caption would overrun the button. With target right 60, caption 150
        // and button right 199: 60 + 10 + 150 - 199 = 21.
        const int over = target.right() + kTextGap + CaptionWidth() - rect().right();
        // The shift is capped at the target's left. Continuing with left 20, the picture moves by
        // min(21, 20) = 20 and lands at x 0.
        if (over > 0)
            target.translate(-qMin(over, target.left()), 0);
    }
    return target;
}

int QSkinTabButton::CaptionWidth() const
{
    // Measuring in both fonts keeps the picture from shifting when checking the tab changes the
    // weight.
    return qMax(QFontMetrics(TextFont(false)).horizontalAdvance(text()),
                QFontMetrics(TextFont(true)).horizontalAdvance(text()));
}

QFont QSkinTabButton::TextFont(bool checked) const
{
    // FontHelper's constructor takes a non-const widget, hence the cast.
    FontHelper font(const_cast<QSkinTabButton*>(this));
    // Zero or a negative size keeps the widget font's size.
    if (textPointSize_ > 0)
        font.SetPointSize(textPointSize_, true);
    font.SetBold(checked ? boldChecked_ : boldUnchecked_);
    return font.Font();
}

void QSkinTabButton::paintEvent(QPaintEvent* event)
{
    if (frames_.size() != 4) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    SkinSprite::DrawWidgetPrimitive(this, &painter);
    painter.fillRect(rect(), backgroundColor_);

    int frame = kNormal;
    // A disabled tab stays on kNormal even when it is checked.
    if (isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        if (isChecked())
            frame = kChecked;
        else if (option.state & QStyle::State_MouseOver)
            frame = SkinSprite::IsLeftButtonHeld() ? kPressed : kHover;
    }
    const QRect target = FrameTarget();
    painter.drawPixmap(target, sprite_, frames_.at(frame));
    if (textVisible_ && !text().isEmpty())
        PaintText(painter, target);
}

void QSkinTabButton::PaintText(QPainter& painter, const QRect& target)
{
    QRect area = rect();
    int flags = textAlignment_;
    // Alignment 0 places the text in a strip from 10 pixels right of the picture to the button's
    // right edge, as tall as the picture.
    if (textAlignment_ == 0) {
        area = target;
        area.moveLeft(target.right() + kTextGap);
        area.setRight(rect().right());
        flags = Qt::AlignLeft | Qt::AlignVCenter;
    }
    painter.setFont(TextFont(isChecked()));
    painter.setPen(isChecked() ? checkedTextColor_ : uncheckedTextColor_);
    // Cut only what really does not fit, and show that it was cut.
    painter.drawText(area, flags, painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}
