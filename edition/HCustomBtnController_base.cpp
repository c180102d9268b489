/*
 * Gives the base bodies that subclasses call: InitButtons stores the given buttons in btns_, and
 * the click and update bodies do nothing.
 */
#include "edition/HCustomBtnController_base.h"

HCustomBtnController_base::HCustomBtnController_base() = default;

HCustomBtnController_base::~HCustomBtnController_base() = default;

void HCustomBtnController_base::InitButtons(QList<QSkinButton*> buttons)
{
    btns_.clear();
    btns_ = buttons;
}

void HCustomBtnController_base::OnClickButton(int /*index*/) {}

void HCustomBtnController_base::UpdateButtons() {}
