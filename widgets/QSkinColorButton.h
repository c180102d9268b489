#pragma once

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>

// A colour swatch: a four-frame skin (normal, hover, pressed, disabled) stretched over the
// button with a filled circle of the chosen colour on its left part.
class QSkinColorButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QSkinColorButton(QWidget* parent = nullptr);

    // As QSkinButton::SetSkinPixmap.
    bool SetSkinPixmap(const QPixmap& sprite, bool single);
    // Repaints at once.
    void SetColor(const QColor& color);
    void SetToolTipText(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRect> frames_;
    QPixmap sprite_;
    QColor color_;
    QString toolTipText_;
};
