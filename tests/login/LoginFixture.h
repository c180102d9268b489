#pragma once

// What the login dialog tests share: a recording owner in place of the main window, an edition
// whose hosts are the local service's, the form's children by object name and the form fields of
// a recorded request, the texts of the message boxes.

#include "app/EditionConfig.h"
#include "localservice/LocalService.h"
#include "login/LoginHost.h"
#include "widgets/MsgBox.h"

#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

namespace LoginFixture {

class Host : public LoginHost
{
public:
    bool CheckConnection(const QString&) override { return true; }
    QString GetLocalIp() const override { return QStringLiteral("127.0.0.1"); }
    QString GetUserId() const override { return signedIn ? userId : QString(); }
    bool IsSignedIn() const override { return signedIn; }

    bool signedIn = false;
    QString userId = QStringLiteral("mina.park@vrel.example");
};

template <class Widget>
Widget* Child(QObject* parent, const char* name)
{
    return parent->findChild<Widget*>(QLatin1String(name));
}

// An edition of the type (login-id kind 2) whose hosts are the service's; installed.
inline EditionConfig* InstallServiceEdition(const LocalService& service, int type)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    edition->loginIdKind_ = 2;
    edition->dispatcherHost_ = service.Host(LocalService::Role::Dispatcher);
    edition->authHost_ = service.Host(LocalService::Role::Auth);
    edition->edgeHost_ = service.Host(LocalService::Role::Edge);
    edition->eventHost_ = service.Host(LocalService::Role::Event);
    edition->fileHost_ = service.Host(LocalService::Role::File);
    edition->extraCaFile_ = service.CaCertificatePath();
    EditionConfig::InstallForTest(edition);
    return edition;
}

// Types into the id and password fields as the user would and presses Login.
inline void TypeAndPressLogin(QWidget* dialog, const QString& id, const QString& password)
{
    auto* idField = Child<QLineEdit>(dialog, "emailEdit_");
    auto* passwordField = Child<QLineEdit>(dialog, "passwordEdit_");
    idField->clear();
    QTest::keyClicks(idField, id);
    passwordField->clear();
    QTest::keyClicks(passwordField, password);
    QTest::mouseClick(Child<QPushButton>(dialog, "loginButton_"), Qt::LeftButton);
}

inline QUrlQuery Form(const LocalService::RecordedRequest& request)
{
    return QUrlQuery(QString::fromUtf8(request.body));
}

// The texts of the message boxes, in order.
inline QStringList BoxTexts(const QVector<msgbox_call>& boxes)
{
    QStringList texts;
    for (const msgbox_call& call : boxes)
        texts << call.text;
    return texts;
}

// The raw targets of the role's requests, in order.
inline QStringList Targets(const LocalService& service, LocalService::Role role)
{
    QStringList targets;
    for (const LocalService::RecordedRequest& request : service.Requests(role))
        targets << QString::fromLatin1(request.method + ' ' + request.target);
    return targets;
}

}  // namespace LoginFixture
