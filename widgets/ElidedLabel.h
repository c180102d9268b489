#pragma once

// A one-line label that never cuts its text at both ends: when the text is wider than the label,
// it shows the text's end behind "..." (the start of a status line is the steady part, its end
// the changing figures) and offers the whole text as its tool tip. text() stays the whole text,
// and the label asks for no more width than its neighbours give it.

#include <QtWidgets/QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // What the label paints at its present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateToolTip();

    QString lastText_;
};
