#include "customer/HCustomBtnController_SorbaTalk.h"

#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "base/Log.h"
#include "main/HeadWidget.h"
#include "platform/DesktopShell.h"
#include "profile/UserExtra.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>

namespace {
const int kUsedButtons = 2;
}  // namespace

HCustomBtnController_SorbaTalk::HCustomBtnController_SorbaTalk() = default;

int HCustomBtnController_SorbaTalk::MemberType()
{
    HeadWidget* head = HeadWidget::FindInstance();
    // The extra record starts with the member flag set; only a read profile tells.
    if (!head || head->GetMyUserIndex() == 0)
        return 0;
    return head->GetMyUserExtra()->is_member ? 1 : 2;
}

void HCustomBtnController_SorbaTalk::Open(const QUrl& url)
{
    DesktopShell::GetInstance()->OpenUrl(url);
}

void HCustomBtnController_SorbaTalk::InitButtons(QList<QSkinButton*> buttons)
{
    HCustomBtnController_base::InitButtons(buttons);
    if (btns_.size() < kUsedButtons)
        return;
    loginId_ = GlobalConfig::GetInstance()->LoginId();
    memberType_ = MemberType();
    btns_.at(0)->setToolTip(QCoreApplication::translate("QObject", "Groupware"));
    btns_.at(1)->setToolTip(QCoreApplication::translate("QObject", "Chatbot"));
}

void HCustomBtnController_SorbaTalk::UpdateButtons()
{
    if (btns_.size() < kUsedButtons)
        return;
    memberType_ = MemberType();
    const bool shown = memberType_ == 1;
    btns_.at(0)->setVisible(shown);
    btns_.at(1)->setVisible(shown);
    HCustomBtnController_base::UpdateButtons();
}

void HCustomBtnController_SorbaTalk::OnClickButton(int index)
{
    WriteLog(1, "HCustomBtnController_SorbaTalk::OnClickButton", "memberType_[%d] index[%d] btns_.count()[%d]",
             memberType_, index, int(btns_.size()));
    if (index < 0 || index >= btns_.size())
        return;
    const EditionConfig* edition = EditionConfig::GetInstance();
    if (index == 0) {
        Open(QUrl(edition->sorbaGroupwareUrl_, QUrl::TolerantMode));
    } else if (index == 1) {
        // Encoded values: a login id or company code never adds a parameter or a fragment.
        QUrl page(edition->sorbaChatbotUrl_ + QStringLiteral("/"), QUrl::TolerantMode);
        const HeadWidget* head = HeadWidget::FindInstance();
        const QString company = head ? head->GetMyUserExtra()->company_code : QString();
        page.setQuery(QStringLiteral("userId=%1&companyCd=%2")
                          .arg(QString::fromLatin1(QUrl::toPercentEncoding(loginId_)),
                               QString::fromLatin1(QUrl::toPercentEncoding(company))),
                      QUrl::StrictMode);
        Open(page);
    }
    HCustomBtnController_base::OnClickButton(index);
}
