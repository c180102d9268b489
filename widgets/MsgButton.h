#pragma once

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>

// A flat button: an icon and a text centred together over an optional background colour,
// between thin grey lines. The owner sets the public members directly.
class MsgButton : public QPushButton
{
    Q_OBJECT

public:
    explicit MsgButton(QWidget* parent = nullptr);

    // Nothing for an empty path; a picture that does not load leaves a null icon.
    void LoadPixmap(const QString& path);

    QPixmap pixmap_;
    QColor backgroundColor_;  // fills the button when valid
    QColor textColor_;        // of the text when valid
    bool bottomLineOnly_ = false;

protected:
    void enterEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
