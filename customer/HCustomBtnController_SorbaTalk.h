#pragma once

#include "edition/HCustomBtnController_base.h"

#include <QtCore/QString>

// The SorbaTalk edition's buttons: the customer's groupware start page (button 1) and the chatbot
// page of the signed-in user (button 2), both for members only. Until the own profile has been
// read the member type is unknown (0) and both buttons stay hidden.
class HCustomBtnController_SorbaTalk : public HCustomBtnController_base
{
public:
    HCustomBtnController_SorbaTalk();

    void InitButtons(QList<QSkinButton*> buttons) override;
    void OnClickButton(int index) override;
    void UpdateButtons() override;

private:
    // 0 while the own profile is unread, 1 for a member, 2 otherwise.
    static int MemberType();
    static void Open(const QUrl& url);

    QString loginId_;
    int memberType_ = 0;
};
