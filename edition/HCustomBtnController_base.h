#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>

class QSkinButton;

// An edition's custom buttons of the top bar: the controller decides which of the six buttons are
// visible and what they show, and answers their clicks. The edition configuration owns at most one.
// Subclasses declare no meta-object of their own. Every override of InitButtons calls the base
// body first; the overrides of OnClickButton and UpdateButtons call theirs last.
class HCustomBtnController_base : public QObject
{
    Q_OBJECT

public:
    HCustomBtnController_base();
    ~HCustomBtnController_base() override;

    // The six buttons, in order; they stay the top bar's. The base body replaces btns_.
    virtual void InitButtons(QList<QSkinButton*> buttons) = 0;
    // index 0 to 5; the base body does nothing.
    virtual void OnClickButton(int index) = 0;
    // The base body does nothing.
    virtual void UpdateButtons() = 0;

protected:
    // The top bar's buttons, "customerBtn1_" first; empty until the first InitButtons.
    QList<QSkinButton*> btns_;
};
