#pragma once

#include <QtWidgets/QRadioButton>

// A radio button drawn as a flat tab: white, a centred bold caption (blue when checked), a grey
// line along the bottom and a blue underline under the checked tab; a click anywhere on it counts.
// Its width is set by its user.
class FGConfigTabButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit FGConfigTabButton(QWidget* parent = nullptr);

    // The font the caption is painted in, and the caption's width in it.
    QFont CaptionFont() const;
    int CaptionWidth() const;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};
