#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>

class QWidget;

// What the emoji and emoticon pickers do alike as windows: Esc closes the picker, also where its
// shortcut cannot fire (a window that is not the active one yet, as right after it opened), and a
// drag on the picker's own background moves it. Installed as an event filter on the picker, which
// owns it.
class PickerWindowHandler : public QObject
{
    Q_OBJECT

public:
    explicit PickerWindowHandler(QWidget* picker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* picker_;
    QPoint pressPos_;
};
