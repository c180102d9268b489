#pragma once

// What the session tests of the main window share: the local service, an edition pointed at it,
// and the main window with what the desktop would decide in the test's hands: the desktop
// session's events, the clock of double presses and throttles, the idle time, the message boxes,
// the pages opened in the browser and quitting. Mina signs in through the real login dialog.

#include "app/CommonUtilSystem.h"
#include "app/Presence.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "chat/QuickChatWidget.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "org/DepartmentDlg.h"
#include "platform/DesktopShell.h"
#include "platform/SystemEventSource.h"
#include "resources/HolvikResources.h"
#include "tests/main/SessionFixture.h"
#include "tests/support/ServiceFixture.h"

#include <algorithm>
#include <QtCore/QUrl>

class SessionWorld
{
public:
    // The desktop's handler of pages and folders.
    class Shell : public DesktopShell
    {
    public:
        explicit Shell(SessionWorld* world) : world_(world) {}
        bool OpenUrl(const QUrl& url) override
        {
            world_->opened.append(url);
            return true;
        }
        void ShowItem(const QString&) override {}

    private:
        SessionWorld* world_;
    };

    // In initTestCase, before anything else makes the main window.
    bool Start()
    {
        HolvikInitResources();
        SetTraceSwitch(3);
        LoadTraceSettings();
        if (!StartService(service))
            return false;
        GlobalConfig::CreateInstance(nullptr);
        CatchBoxes();
        DesktopShell::InstallForTest(new Shell(this));
        system = new SystemEventSource;
        SystemEventSource::InstallForTest(system);
        CommonUtil::SetIdleMillisecondsSourceForTest([this] { return idleMs; });
        MainWindow::SetClockForTest([this] { return now; });
        MainWindow::SetQuitForTest([this] { ++quits; });
        Reset();
        window = MainWindow::GetInstance();
        return true;
    }

    // Message boxes are recorded and answered with `answer` instead of shown.
    void CatchBoxes()
    {
        MsgBox::SetHookForTest([this](const msgbox_call& call) {
            boxes.append(call);
            return answer;
        });
    }

    // In init: nobody signed in, the service and the settings as new, an edition of `type`.
    bool Reset(int type = 4)
    {
        SignOut();
        if (!ResetService(service))
            return false;
        edition = SessionFixture::MakeEdition(service, type, 2);
        EditionConfig::InstallForTest(edition);
        GlobalConfig::GetInstance()->clear();
        GlobalConfig::GetInstance()->SetPrevExecute(true);
        delete LoginDlg::FindInstance();
        LoginDlg::ResetFirstShowForTest();
        boxes.clear();
        opened.clear();
        answer = QMessageBox::Ok;
        idleMs = 0;
        now += 100000;
        quits = 0;
        return true;
    }

    void Stop()
    {
        SignOut();
        delete LoginDlg::FindInstance();
        delete MainWindow::FindInstance();
        window = nullptr;
        MsgBox::SetHookForTest({});
        DesktopShell::InstallForTest(nullptr);
        SystemEventSource::InstallForTest(nullptr);
        CommonUtil::SetIdleMillisecondsSourceForTest({});
        MainWindow::SetClockForTest({});
        MainWindow::SetQuitForTest({});
    }

    // Mina through the login dialog; with `waitForTree`, until the colleague tree is built, and
    // with `waitForPresence` until the session's first presence report has been answered.
    bool SignInMina(bool waitForTree = true, bool waitForPresence = true)
    {
        MainWindow* main = MainWindow::GetInstance();
        main->ShowLoginDlg();
        SessionFixture::TypeAndPressLogin(LoginDlg::FindInstance(), SessionFixture::kMina,
                                          SessionFixture::kMinaPassword);
        if (!QTest::qWaitFor([main] { return main->IsSignedIn(); }, 15000))
            return false;
        if (waitForTree && !QTest::qWaitFor([main] {
                ChangeViewWidget* colleagues = main->GetChangeViewWidget();
                return colleagues && colleagues->GetDepartmentDlg()->HasTreeItems();
            }, 15000))
            return false;
        // Her own profiles, as the own-profile widget would load them.
        user_info works;
        works.index = 101;
        works.team = 1;
        user_info partners = works;
        partners.team = 2;
        SessionFixture::SetOwnProfiles({works, partners});
        if (!waitForPresence)
            return true;
        // The first report and the PC status after it.
        const bool reported = QTest::qWaitFor([this] {
            return IsPresenceActive()
                && !service.RequestsMatching(Role::Auth, "PUT", QStringLiteral("/v1/user/pcstatus")).isEmpty();
        }, 10000);
        return RequestsBack() && reported;
    }

    // What the application's thread sent has come back (but the answers that the service holds):
    // what those answers set off is done, and what they sent is recorded.
    bool RequestsBack() const
    {
        return WaitForRequestsBack([this] { return service.HeldCount(); });
    }

    // The end of a session without the log-out's network steps.
    void SignOut()
    {
        MainWindow* main = MainWindow::FindInstance();
        if (main && main->IsSignedIn()) {
            SessionFixture::EndSession(main, &service);
        } else if (main) {
            // A log-out under way ends now: its step two seconds on would end the next session.
            main->OnAfterLogOut();
        }
        if (LoginDlg* dialog = LoginDlg::FindInstance())
            dialog->hide();
        QTest::qWait(20);
    }

    // The quick-chat popup is up; put away again.
    static bool QuickChatShown()
    {
        QuickChatWidget* quickChat = QuickChatWidget::FindInstance();
        return quickChat && quickChat->isVisible();
    }
    static void DismissQuickChat()
    {
        if (QuickChatWidget* quickChat = QuickChatWidget::FindInstance())
            quickChat->Dismiss();
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const msgbox_call& call : boxes)
            texts << call.text;
        return texts;
    }

    // The targets ("PUT /v3/events/0") of the role's requests since the last clear.
    QStringList Targets(Role role) const { return SessionFixture::Targets(service, role); }
    // Presence reports and PC statuses, in the order sent.
    QStringList PresenceTargets() const
    {
        QVector<LocalService::RecordedRequest> requests =
            service.RequestsMatching(Role::Event, "PUT", QStringLiteral("/v3/events/[01]"))
            + service.RequestsMatching(Role::Auth, "PUT", QStringLiteral("/v1/user/pcstatus"));
        std::stable_sort(requests.begin(), requests.end(),
                         [](const auto& a, const auto& b) { return a.receivedMs < b.receivedMs; });
        QStringList targets;
        for (const LocalService::RecordedRequest& request : requests)
            targets << QString::fromLatin1(request.method + ' ' + request.target);
        return targets;
    }

    LocalService service;
    MainWindow* window = nullptr;
    SystemEventSource* system = nullptr;
    EditionConfig* edition = nullptr;
    QVector<msgbox_call> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    QList<QUrl> opened;
    quint64 idleMs = 0;
    qint64 now = 100000;
    int quits = 0;
};
