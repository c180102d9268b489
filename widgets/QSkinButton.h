#pragma once

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QCursor>
#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>

class QPainter;

// A push button painted from a four-frame sprite (normal, hover, pressed, disabled), with
// per-state text colours and fills, a keyword drawn bold in its text, a count badge and a text
// badge. The state is read afresh at every paint: hover from the global cursor position, pressed
// from the global mouse buttons. Until a skin is set it paints as a plain push button.
class QSkinButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QSkinButton(QWidget* parent = nullptr);

    bool SetSkinPixmap(const QPixmap& sprite, bool single);
    bool SetSkinPixmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                        const QPixmap& disabled);
    // Loads the pictures as they are; an empty disabled path takes the normal picture. False,
    // with the skin unchanged, when one does not load.
    bool SetSkinPixmapFiles(const QString& normalPath, const QString& hoverPath,
                            const QString& pressedPath, const QString& disabledPath);

    void SetFontBold(bool bold);
    // Scaled by the user's text-scale percent.
    void SetFontPointSize(int size);

    void SetTextVisible(bool visible);
    // Both 0 or more: the frame is drawn at this size, centred; else over the whole button.
    void SetImageSize(int width, int height);
    void SetImagePos(const QPoint& position);
    void SetTextPos(const QPoint& position);
    void SetTextColor(const QColor& color);
    void SetHoverTextColor(const QColor& color);
    void SetDisabledTextColor(const QColor& color);
    void SetBackgroundColor(const QColor& color);
    void SetHoverBackgroundColor(const QColor& color);
    void SetToolTipText(const QString& text);
    // 0 centres the text.
    void SetTextAlignment(int alignment);
    void SetHighlightText(const QString& keyword);
    void SetHighlightColor(const QColor& color);
    // All three non-zero: the frame is stretched, the middle slice repeated between the ends.
    void SetStretchWidths(int left, int middle, int right);
    void SetBadgeCount(int count);
    void SetBadgeX(int x);
    void SetBadgeText(const QString& text);
    int BadgeCount() const { return badgeCount_; }
    QString BadgeText() const { return badgeText_; }
    // The sprite last given to SetSkinPixmap (or joined from the state pictures).
    QPixmap SkinPixmap() const { return sprite_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class TextMode { Normal, Hover };

    QRect FrameTarget(int frame) const;
    void PaintFrame(QPainter& painter, int frame);
    void PaintText(QPainter& painter, TextMode mode);
    void PaintHighlightedText(QPainter& painter, const QString& text, const QRect& area, int flags);
    void PaintBadges(QPainter& painter);

    QList<QRect> frames_;
    QPixmap sprite_;
    bool textVisible_ = true;
    int imageWidth_ = -1;
    int imageHeight_ = -1;
    QPoint imagePos_;
    QPoint textPos_;
    QColor textColor_;
    QColor hoverTextColor_;
    QColor disabledTextColor_;
    QColor backgroundColor_;
    QColor hoverBackgroundColor_;
    QString toolTipText_;
    int textAlignment_ = 0;
    QString highlightText_;
    QColor highlightColor_;
    QCursor hoverCursor_{Qt::PointingHandCursor};
    int stretchLeft_ = 0;
    int stretchMiddle_ = 0;
    int stretchRight_ = 0;
    int badgeCount_ = 0;
    int badgeX_ = 16;
    QString badgeText_;
};
