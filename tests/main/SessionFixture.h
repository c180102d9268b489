#pragma once

// What the main-window tests share: an edition pointed at the local service, the message boxes
// and opened pages caught, a command source of their own, and the steps of a sign-in through the
// real login dialog.

#include "app/CommandSource.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "localservice/LocalService.h"
#include "login/LoginDlg.h"
#include "main/AppSession.h"
#include "main/MainWindow.h"
#include "profile/OwnProfileStore.h"
#include "tests/support/RequestsBack.h"
#include "widgets/MsgBox.h"

#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace SessionFixture {

const QString kMina = QStringLiteral("mina.park@vrel.example");
const QString kMinaPassword = QStringLiteral("mina-pass");

// A command that a later start of the program left waiting.
class Commands : public CommandSource
{
public:
    bool ReadCommand(quint64* team, QString* account) override
    {
        if (!pending)
            return false;
        *team = this->team;
        *account = this->account;
        return true;
    }
    void ClearCommand() override { pending = false; }

    bool pending = false;
    quint64 team = 0;
    QString account;
};

// The end of the window's session without the log-out's network steps, once what its windows
// asked has come back (but the answers that the service holds).
inline void EndSession(MainWindow* window, const LocalService* service)
{
    if (!window || !window->IsSignedIn())
        return;
    if (!WaitForRequestsBack([service] { return service ? service->HeldCount() : 0; }))
        qWarning("requests of the session still on their way: %d", Holvikapi::GetRequestsOnTheirWay());
    window->EndSession();
    window->AfterLogOut(MainWindow::logout_user, QStringLiteral("test"));
}

// The signed-in user's own profiles as if the own-profile widget had loaded them (no rights).
inline void SetOwnProfiles(const QVector<user_info>& profiles)
{
    AppSession::GetInstance()->GetProfileStore()->SetProfiles(profiles);
}

// An edition of the given type and login-id kind whose hosts are the service's.
inline EditionConfig* MakeEdition(const LocalService& service, int type, int idKind)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    edition->loginIdKind_ = idKind;
    edition->dispatcherHost_ = service.Host(LocalService::Role::Dispatcher);
    edition->authHost_ = service.Host(LocalService::Role::Auth);
    edition->edgeHost_ = service.Host(LocalService::Role::Edge);
    edition->eventHost_ = service.Host(LocalService::Role::Event);
    edition->fileHost_ = service.Host(LocalService::Role::File);
    edition->webBaseUrl_ = service.BaseUrl(LocalService::Role::Web);
    edition->extraCaFile_ = service.CaCertificatePath();
    return edition;
}

template <class Widget>
Widget* Child(QWidget* parent, const char* name)
{
    return parent->findChild<Widget*>(QLatin1String(name));
}

inline QLineEdit* IdField(LoginDlg* dialog)
{
    return Child<QLineEdit>(dialog, "emailEdit_");
}

inline QLineEdit* PasswordField(LoginDlg* dialog)
{
    return Child<QLineEdit>(dialog, "passwordEdit_");
}

inline QPushButton* LoginButton(LoginDlg* dialog)
{
    return Child<QPushButton>(dialog, "loginButton_");
}

// Types into the fields as the user would (the id only when given) and presses Login.
inline void TypeAndPressLogin(LoginDlg* dialog, const QString& id, const QString& password)
{
    if (!id.isNull()) {
        IdField(dialog)->clear();
        QTest::keyClicks(IdField(dialog), id);
    }
    PasswordField(dialog)->clear();
    QTest::keyClicks(PasswordField(dialog), password);
    QTest::mouseClick(LoginButton(dialog), Qt::LeftButton);
}

// The form fields of a recorded request body.
inline QUrlQuery Form(const LocalService::RecordedRequest& request)
{
    return QUrlQuery(QString::fromUtf8(request.body));
}

// The raw targets of the role's requests, in order.
inline QStringList Targets(const LocalService& service, LocalService::Role role)
{
    QStringList targets;
    for (const LocalService::RecordedRequest& request : service.Requests(role))
        targets << QString::fromLatin1(request.method + ' ' + request.target);
    return targets;
}

inline QVector<LocalService::RecordedRequest> TokenPosts(const LocalService& service)
{
    return service.RequestsMatching(LocalService::Role::Auth, "POST", QStringLiteral("/oauth2/token"));
}

// The raw value of an option in the global settings file.
inline QVariant RawOption(const QString& key)
{
    GlobalConfig* config = GlobalConfig::GetInstance();
    config->sync();
    QSettings raw(config->fileName(), QSettings::IniFormat);
    return raw.value(QStringLiteral("Option/") + key);
}

inline bool HasOption(const QString& key)
{
    GlobalConfig* config = GlobalConfig::GetInstance();
    config->sync();
    QSettings raw(config->fileName(), QSettings::IniFormat);
    return raw.contains(QStringLiteral("Option/") + key);
}

}  // namespace SessionFixture
