#pragma once

// What the tests of the top bar's menu, services and web pages share: a main window (and top bar)
// made afresh for an edition pointed at the local service, whose web pages are the service's;
// a signed-in session; the message boxes, the desktop's opened addresses and the file choosers
// caught.

#include "tests/main/SessionFixture.h"
#include "tests/support/ServiceFixture.h"

#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "events/ResponseEventThread.h"
#include "login/LoginDlg.h"
#include "main/HeadFileChooser.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "platform/DesktopShell.h"
#include "resources/HolvikResources.h"
#include "widgets/MsgBox.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <functional>

namespace HeadFixture {

// The service of the test case (StartTestCase).
inline LocalService*& CaseService()
{
    static LocalService* service = nullptr;
    return service;
}

inline MainWindow* Main()
{
    return MainWindow::GetInstance();
}

inline HeadWidget* Head()
{
    return HeadWidget::GetInstance();
}

// The top bar's action with this text, or null.
inline QAction* Action(const QString& text)
{
    for (QAction* action : Head()->findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The menu as a list of its visible entries: texts, "-" for separators, "title{...}" for
// submenus.
inline QStringList MenuEntries(const QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            entries << QStringLiteral("-");
        else if (action->menu())
            entries << action->text() + QLatin1Char('{') + MenuEntries(action->menu()).join(QLatin1Char(',')) + QLatin1Char('}');
        else
            entries << action->text();
    }
    return entries;
}

inline QMenu* MainMenu()
{
    return Head()->findChild<QMenu*>(QStringLiteral("mainMenu_"), Qt::FindDirectChildrenOnly);
}

// The top-level widgets of a class, in no order.
template <class Window>
QList<Window*> Windows()
{
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            found.append(window);
    }
    return found;
}

// The desktop as the top bar's pages reach it: the addresses it was asked to open.
class RecordingShell : public DesktopShell
{
public:
    bool OpenUrl(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
    void ShowItem(const QString&) override {}

    QList<QUrl> opened;
    bool answer = true;
};

// File choosers that answer at once with what the test set.
class StubChooser : public HeadFileChooser
{
public:
    QString ChooseFile(QWidget*, const QString& title, const QString& startFolder, const QString& filter,
                       QString* folder) override
    {
        calls << QStringLiteral("file:%1|%2|%3").arg(title, startFolder, filter);
        if (!file.isEmpty() && folder)
            *folder = QFileInfo(file).absolutePath();
        return file;
    }
    QString ChooseFolder(QWidget*, const QString& title, const QString& startFolder) override
    {
        calls << QStringLiteral("folder:%1|%2").arg(title, startFolder);
        return chosenFolder;
    }

    QString file;
    QString chosenFolder;
    QStringList calls;
};

// The message boxes shown, answered with `answer`.
struct Boxes
{
    void Install()
    {
        MsgBox::SetHookForTest([this](const msgbox_call& call) {
            shown.append(call);
            return answer;
        });
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const msgbox_call& call : shown)
            texts << call.title + QLatin1Char('|') + call.text;
        return texts;
    }

    QVector<msgbox_call> shown;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// An edition of the type pointed at the service, its web pages the service's web role; `change`
// adjusts it before a main window and a top bar are made for it.
inline void Fresh(const LocalService& service, int type, const std::function<void(EditionConfig*)>& change = {})
{
    delete MainWindow::FindInstance();
    QCoreApplication::processEvents();
    EditionConfig* edition = SessionFixture::MakeEdition(service, type, 2);
    const QString web = service.BaseUrl(LocalService::Role::Web);
    edition->newTeamUrl_ = web + QStringLiteral("/team/new");
    edition->inviteUrl_ = web + QStringLiteral("/team/invite");
    edition->noticeUrl_ = web + QStringLiteral("/notice");
    edition->adminUrl_ = web + QStringLiteral("/admin");
    edition->cloudUrl_ = QString();
    if (change)
        change(edition);
    EditionConfig::InstallForTest(edition);
    Main();
}

// Mina's session with a token the service knows, once her own profiles (and so her rights) have
// come.
inline ServiceState::Token SignedInSession(LocalService& service)
{
    const ServiceState::Token token = SignIn(service);
    Main()->StartSession(SessionFixture::kMina, false);
    if (!QTest::qWaitFor([] { return Head()->GetMyUserIndex() != 0; }, 10000))
        qWarning("the own profiles did not come");
    return token;
}

// The end of the main window's session without the log-out's network steps.
inline void SignOut()
{
    SessionFixture::EndSession(Main(), CaseService());
    if (LoginDlg* dialog = LoginDlg::FindInstance())
        dialog->hide();
}

// The start of a test case: resources, the log at the information level, the service started
// (with `options`), the global settings, quick pauses of the event thread, the boxes caught and
// a top bar of edition type 4.
inline bool StartTestCase(LocalService& service, Boxes& boxes, const LocalService::Options& options = {})
{
    HolvikInitResources();
    SetTraceSwitch(2);
    LoadTraceSettings();
    Holvikapi loadsTheTraceSwitch;
    if (!StartService(service, options))
        return false;
    CaseService() = &service;
    GlobalConfig::CreateInstance(nullptr);
    GlobalConfig::GetInstance()->SetPrevExecute(true);
    ResponseEventThread::SetPauseWaiterForTest([](int) { return 5; });
    boxes.Install();
    Fresh(service, 4);
    return true;
}

inline void EndTestCase(LocalService& service)
{
    SignOut();
    delete LoginDlg::FindInstance();
    delete MainWindow::FindInstance();
    MsgBox::SetHookForTest({});
    ResponseEventThread::SetPauseWaiterForTest({});
    service.Stop();
    CaseService() = nullptr;
}

}  // namespace HeadFixture
