#pragma once

#include "widgets/KitStyle.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>

// A checkable tab painted from four frames (normal, hover, pressed, checked) with its text
// beside the picture or over the button, in colours and weights per checked state. A disabled
// tab shows its normal frame even when checked. Until a skin is set it paints as a plain push
// button.
class QSkinTabButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QSkinTabButton(QWidget* parent = nullptr);

    // Every picture is drawn into a cell of the first one's size.
    bool SetSkinPixmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                        const QPixmap& checked);
    bool SetSkinPixmapPair(const QPixmap& unchecked, const QPixmap& checked);
    // False, with the skin unchanged, when a file does not load.
    bool SetSkinPixmapFiles(const QString& normalPath, const QString& hoverPath,
                            const QString& pressedPath, const QString& checkedPath);
    bool SetSkinPixmapFilePair(const QString& uncheckedPath, const QString& checkedPath);

    void SetBackgroundColor(const QColor& color);
    void SetImageSize(int width, int height);
    void SetImageOffset(const QPoint& offset);
    void SetTextVisible(bool visible);
    // Scaled by the user's text-scale percent; 0 keeps the painter's size.
    void SetTextPointSize(int size);
    void SetTextBold(bool unchecked, bool checked);
    void SetCheckedTextColor(const QColor& color);
    void SetUncheckedTextColor(const QColor& color);
    // 0 puts the text right of the picture; other flags place it over the whole button.
    void SetTextAlignment(int alignment);
    // The width the caption paints, in the wider of its checked and unchecked fonts.
    int CaptionWidth() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Where the frame is drawn: centred on the button, moved by the image offset, and further left
    // when the text beside it needs the room.
    QRect FrameTarget() const;

private:
    void PaintText(QPainter& painter, const QRect& target);
    QFont TextFont(bool checked) const;

    QPixmap sprite_;
    QList<QRect> frames_;
    QColor backgroundColor_{KitStyle::White()};
    int frameWidth_ = -1;
    int frameHeight_ = -1;
    QPoint imageOffset_;
    bool textVisible_ = false;
    int textPointSize_ = 0;
    bool boldUnchecked_ = false;
    bool boldChecked_ = false;
    QColor checkedTextColor_{KitStyle::White()};
    QColor uncheckedTextColor_{KitStyle::TabText()};
    int textAlignment_ = 0;
};
