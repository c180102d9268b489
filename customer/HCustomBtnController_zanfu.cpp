#include "customer/HCustomBtnController_zanfu.h"

#include "app/CipherUtil.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "base/Log.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "platform/DesktopShell.h"
#include "profile/UserExtra.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

namespace {

const int kUsedButtons = 6;
const int kCountTimeoutMs = 10000;
const char kOpenApi[] = "/ekp/service/openapi/qorv/";
// The company whose users see only the notices and the messenger.
const char kNoticesOnlyCompany[] = "016";

// Sets the flag for the life of an operation and clears it on every way out.
class BusyScope
{
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }

private:
    bool& flag_;
};

QString Base64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

const user_extra* MyExtra()
{
    const HeadWidget* head = HeadWidget::FindInstance();
    return head ? head->GetMyUserExtra() : nullptr;
}

QString MyCompany()
{
    const user_extra* extra = MyExtra();
    return extra ? extra->company_code : QString();
}

// "emp_no=<login>&cmp_id=<company>", both Base64 as the groupware expects them (not escaped).
QString UserQuery()
{
    return QStringLiteral("emp_no=%1&cmp_id=%2").arg(Base64(GlobalConfig::GetInstance()->LoginId()), Base64(MyCompany()));
}

bool AllowedMessengerLink(const QUrl& link)
{
    if (!link.isValid() || link.scheme().isEmpty())
        return false;
    const QString scheme = link.scheme().toLower();
    return scheme == QLatin1String("https")
           || EditionConfig::GetInstance()->messengerSchemes_.contains(scheme, Qt::CaseInsensitive);
}

}  // namespace

HCustomBtnController_zanfu::HCustomBtnController_zanfu() = default;

QString HCustomBtnController_zanfu::GroupwareBase()
{
    const user_extra* extra = MyExtra();
    if (!extra || extra->company_host.isEmpty())
        return QString();
    const QUrl host(extra->company_host, QUrl::StrictMode);
    if (!host.isValid() || host.scheme() != QLatin1String("https") || host.host().isEmpty()
        || !host.userInfo().isEmpty() || host.hasQuery() || host.hasFragment()
        || (!host.path().isEmpty() && host.path() != QLatin1String("/")))
        return QString();
    const QString authority = host.port() < 0 ? host.host() : host.host() + QLatin1Char(':') + QString::number(host.port());
    const QStringList& allowed = EditionConfig::GetInstance()->groupwareHosts_;
    if (!allowed.contains(authority, Qt::CaseInsensitive))
        return QString();
    return QStringLiteral("https://") + authority;
}

int HCustomBtnController_zanfu::ParseCount(const QByteArray& reply)
{
    const QJsonValue data = QJsonDocument::fromJson(reply).object().value(QStringLiteral("data"));
    if (!data.isString())
        return 0;
    const QString digits = data.toString();
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const int count = digits.toInt(&ok, 10);
    return ok ? count : 0;
}

void HCustomBtnController_zanfu::InitButtons(QList<QSkinButton*> buttons)
{
    if (initBusy_)
        return;
    BusyScope busy(initBusy_);
    HCustomBtnController_base::InitButtons(buttons);
    if (btns_.size() < kUsedButtons)
        return;
    static const char* const tips[] = {QT_TRANSLATE_NOOP("QObject", "Refresh"), QT_TRANSLATE_NOOP("QObject", "E-mail"),
                                       QT_TRANSLATE_NOOP("QObject", "Note"), QT_TRANSLATE_NOOP("QObject", "Approval"),
                                       QT_TRANSLATE_NOOP("QObject", "Notices")};
    for (int i = 0; i < 5; ++i) {
        btns_.at(i)->setToolTip(QCoreApplication::translate("QObject", tips[i]));
        btns_.at(i)->show();
    }
    const user_extra* extra = MyExtra();
    const QString link = extra ? extra->pell_talk : QString();
    if (!link.isEmpty() && AllowedMessengerLink(QUrl(link, QUrl::TolerantMode))) {
        btns_.at(5)->setToolTip(QCoreApplication::translate("QObject", "Qorv Talk"));
        btns_.at(5)->show();
    } else {
        btns_.at(5)->hide();
    }
    if (MyCompany() == QLatin1String(kNoticesOnlyCompany)) {
        for (int i = 0; i < 4; ++i)
            btns_.at(i)->hide();
    }
}

void HCustomBtnController_zanfu::FetchCount(const QString& base, const QString& call, const QString& query, int* count)
{
    QByteArray reply;
    if (http_.Get(base + QLatin1String(kOpenApi) + call + QLatin1Char('?') + query, reply, kCountTimeoutMs))
        *count = ParseCount(reply);
}

void HCustomBtnController_zanfu::UpdateButtons()
{
    if (updateBusy_)
        return;
    BusyScope busy(updateBusy_);
    const QString base = GroupwareBase();
    if (!base.isEmpty()) {
        const QString query = UserQuery();
        FetchCount(base, QStringLiteral("IF_MSG_GW_003_unReadMailCount"), query, &mailCount_);
        FetchCount(base, QStringLiteral("IF_MSG_GW_003_unReadNoteCount"), query, &noteCount_);
        FetchCount(base, QStringLiteral("IF_MSG_GW_003_SyncCount"), query, &approvalCount_);
    }
    MainWindow::GetInstance()->GetHolvikNotice();
    UpdateBadges();
    HCustomBtnController_base::UpdateButtons();
}

void HCustomBtnController_zanfu::UpdateBadges()
{
    if (btns_.size() < kUsedButtons)
        return;
    const HeadWidget* head = HeadWidget::FindInstance();
    const int counts[] = {mailCount_, noteCount_, approvalCount_, head ? head->GetNoticeCount() : 0};
    for (int i = 0; i < 4; ++i) {
        QSkinButton* button = btns_.at(i + 1);
        if (!button)
            continue;
        button->SetBadgeCount(counts[i]);
        button->update();
    }
}

void HCustomBtnController_zanfu::OpenLinkPage(const QString& base, const QString& query, const char* page)
{
    // The customer's server decrypts the saved password: AES-128-ECB under the edition's link key,
    // Base64, then every byte but the unreserved ones escaped. The address is never logged.
    const QByteArray password = GlobalConfig::GetInstance()->LoginPassword().toUtf8();
    const QByteArray cipher = CipherUtil::Encrypt(password, EditionConfig::GetInstance()->groupwareLinkKey_, 0, 0);
    const QByteArray pwd = QUrl::toPercentEncoding(QString::fromLatin1(cipher.toBase64()));
    const QString address = base + QLatin1String(kOpenApi) + QStringLiteral("IF_MSG_GW_004_LinkPageSSO?") + query
                            + QStringLiteral("&page=") + Base64(QLatin1String(page)) + QStringLiteral("&pwd=")
                            + QString::fromLatin1(pwd);
    DesktopShell::GetInstance()->OpenUrl(QUrl(address, QUrl::TolerantMode));
}

void HCustomBtnController_zanfu::OnClickButton(int index)
{
    if (clickBusy_)
        return;
    BusyScope busy(clickBusy_);
    WriteLog(1, "HCustomBtnController_zanfu::OnClickButton", "index[%d] btns_.count()[%d]", index, int(btns_.size()));
    if (index < 0 || index >= btns_.size())
        return;
    const QString base = GroupwareBase();
    const QString query = UserQuery();
    static const char* const pages[] = {"PM", "PN", "PA"};
    switch (index) {
    case 0:
        UpdateButtons();
        break;
    case 1:
    case 2:
    case 3:
        if (!base.isEmpty())
            OpenLinkPage(base, query, pages[index - 1]);
        break;
    case 4:
        if (HeadWidget* head = HeadWidget::FindInstance())
            head->OnNoticeAction();
        UpdateBadges();
        break;
    case 5:
        if (const user_extra* extra = MyExtra()) {
            const QUrl link(extra->pell_talk, QUrl::TolerantMode);
            if (AllowedMessengerLink(link))
                DesktopShell::GetInstance()->OpenUrl(link);
        }
        break;
    default:
        break;
    }
    HCustomBtnController_base::OnClickButton(index);
}
