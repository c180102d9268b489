#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>

class QSkinButton;

// An edition's custom buttons of the top bar: the controller decides which of the six buttons are
// visible and what they show, and answers their clicks. The edition configuration owns at most one.
class HCustomBtnController_base : public QObject
{
    Q_OBJECT

public:
    HCustomBtnController_base();
    ~HCustomBtnController_base() override;

    // The six buttons, in order; they stay the top bar's.
    virtual void InitButtons(const QList<QSkinButton*>& buttons) = 0;
    // index 0 to 5
    virtual void OnClickButton(int index) = 0;
    virtual void UpdateButtons() = 0;
};
