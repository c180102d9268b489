#pragma once

#include <QtWidgets/QWidget>

class QHBoxLayout;
class QListWidgetItem;
class QPushButton;
class ScrollButtonListWidget;

// A one-row bar of text buttons lying over the bottom edge of its parent, centred while the row
// fits and with arrow buttons that scroll it when it does not. Holding an arrow keeps scrolling.
// The bar follows the parent's resizes; owners call AdjustGeometry after filling it.
class ScrollButtonWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollButtonWidget(QWidget* parent = nullptr);

    // The list takes ownership of the item.
    void AddItem(QListWidgetItem* item);
    void Clear();
    void ScrollToStart();
    void AdjustGeometry();

signals:
    void itemClicked(QListWidgetItem* item);

public slots:
    void OnLeftButtonPressed();
    void OnLeftButtonReleased();
    void OnRightButtonPressed();
    void OnRightButtonReleased();
    void OnItemClicked(QListWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void BuildForm();
    void StartTimer(int* timerId);
    void StopTimer(int* timerId);

    QHBoxLayout* horizontalLayout_ = nullptr;
    QPushButton* leftButton_ = nullptr;
    ScrollButtonListWidget* scrollButtonList_ = nullptr;
    QPushButton* rightButton_ = nullptr;

    int leftTimerId_ = 0;
    int rightTimerId_ = 0;
};
