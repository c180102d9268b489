#pragma once

#include <QtWidgets/QListWidget>

// The row of a ScrollButtonWidget: items laid out left to right without wrapping, scrolled
// sideways by pixels, with no scroll bars, frame or selection. The mouse wheel scrolls it
// sideways at a tenth of the speed.
class ScrollButtonListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ScrollButtonListWidget(QWidget* parent = nullptr);

    void ScrollToStart();
    // The right edge of the last item as it lies now, plus the spacing; 0 without items. It
    // shrinks as the row is scrolled left.
    int ContentWidth() const;
    bool IsOverflowing() const;

public slots:
    void OnLeftButtonClicked();
    void OnRightButtonClicked();

protected:
    void wheelEvent(QWheelEvent* event) override;
};
