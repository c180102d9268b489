#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>

class QRect;
class QWidget;

// Places a top-level dialog when it opens: centred on the primary screen the first time (or at
// its saved geometry), and cascaded Scale(25) right and down from the last dialog of the same
// kind while one is open. All dialogs of a kind share one remembered rectangle, typically a static
// of the dialog class; a null rectangle means that none of them is open.
class DialogPositioner : public QObject
{
    Q_OBJECT

public:
    // The dialog becomes the parent. Only a top-level dialog with a rectangle is followed.
    DialogPositioner(QWidget* dialog, QRect* lastRect);
    ~DialogPositioner() override;

    // Call before the dialog is shown; `savedGeometry` is QWidget::saveGeometry data or empty.
    void Place(const QByteArray& savedGeometry);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* dialog_;
    QRect* lastRect_;
    bool open_ = false;  // shown and not closed yet
};
