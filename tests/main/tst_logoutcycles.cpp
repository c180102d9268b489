// Log-out from the tray, again and again in one process, with what a long session leaves open:
// chat windows (one of them active), a new-message popup, the notification panel and the
// colleagues and conversations window, with the accessibility bridge on as a screen reader turns
// it on. Run under AddressSanitizer this shows every freed window that is still used.

#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "events/NotifyWidget.h"
#include "events/PushNotifier.h"
#include "main/TrayManager.h"
#include "tests/main/SessionWorld.h"

#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace {

const quint64 kRooms[] = {502, 503, 504, 507};

// Asks every widget of every window for its accessible interface, as a screen reader walking the
// windows does: the interfaces stay cached until their widgets go.
int WalkAccessibleTree()
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QList<QWidget*> widgets = window->findChildren<QWidget*>() << window;
        for (QWidget* widget : widgets) {
            if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget)) {
                accessible->text(QAccessible::Name);
                ++count;
            }
        }
    }
    return count;
}

QAction* TrayAction(const char* name)
{
    QMenu* menu = TrayManager::GetInstance()->GetMenu();
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String(name))
            return action;
    }
    return nullptr;
}

}  // namespace

class TestLogOutCycles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(world_.Start()); }
    void cleanupTestCase() { world_.Stop(); }
    void tenLogOutsFromTheTray();

private:
    SessionWorld world_;
};

void TestLogOutCycles::tenLogOutsFromTheTray()
{
    MainWindow* main = MainWindow::GetInstance();
    for (int round = 0; round < 10; ++round) {
        QVERIFY2(world_.SignInMina(), qPrintable(QStringLiteral("round %1").arg(round)));
        RoomListDlg* rooms = main->GetRoomListDlg();
        rooms->ReloadRooms();
        QVERIFY(QTest::qWaitFor([rooms] { return rooms->HasRoom(502) && rooms->HasRoom(507); }, 10000));

        QList<QPointer<ChattingDlg>> chats;
        for (const quint64 room : kRooms) {
            ChattingDlg* chat = rooms->OpenChatRoom(room, false, ChatOpenInfo());
            QVERIFY(chat);
            chats.append(chat);
        }
        chats.first()->activateWindow();
        QApplication::setActiveWindow(chats.first());

        // A new message in another room: its popup is up at the log-out.
        const room_info room = *rooms->FindRoom(507);
        PushNotifier::GetInstance()->ShowMessagePopup(room);
        QPointer<NotifyWidget> panel = main->GetNotifyWidget();
        QVERIFY(panel);
        main->ShowNotifyWidgetAt(900, 100);
        QVERIFY(panel->isVisible());
        QTest::qWait(300);  // the lists' first answers and the popup's slide on their way
        QVERIFY(WalkAccessibleTree() > 0);

        QAction* logout = TrayAction("trayLogoutAction_");
        QVERIFY(logout);
        TrayManager::GetInstance()->UpdateMenu();
        QVERIFY(logout->isEnabled());
        logout->trigger();
        QVERIFY(QTest::qWaitFor([main] { return !main->IsSignedIn(); }, 10000));
        // The log-out's report had its time, the login dialog is back.
        QVERIFY(QTest::qWaitFor([] {
            LoginDlg* dialog = LoginDlg::FindInstance();
            return dialog && dialog->isVisible();
        }, 10000));
        for (const QPointer<ChattingDlg>& chat : qAsConst(chats))
            QVERIFY(QTest::qWaitFor([&chat] { return chat.isNull(); }, 5000));
        QVERIFY(QTest::qWaitFor([&panel] { return panel.isNull(); }, 5000));
        WalkAccessibleTree();
        QTest::qWait(50);
    }
    QCOMPARE(world_.quits, 0);
}

HOLVIK_TEST_MAIN(argc, argv)
{
    // The bridge a screen reader turns on, whether or not one runs.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    TestLogOutCycles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logoutcycles.moc"
