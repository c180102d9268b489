// The login dialog on its own, with a recording owner in place of the main window: the input
// checks that send nothing, hiding instead of closing, the automatic-login notice, lock mode, the
// Korean composition in the password, the caps-lock notice, the lock screen's picture and menu.

#include "app/CommonUtilSystem.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "login/LoginDlg.h"
#include "login/LoginHost.h"
#include "org/OrgSession.h"
#include "org/ProfilePictureSource.h"
#include "resources/HolvikResources.h"
#include "tests/login/CountingSsoAgent.h"
#include "tests/login/LoginFixture.h"
#include "tests/support/PaintRecorder.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/MsgBox.h"

#include <QtCore/QPointer>
#include <QtCore/QTranslator>
#include <QtGui/QInputMethodEvent>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

using namespace LoginFixture;

namespace {

// Provider installed into the org session for the whole run: user 101 and teams {2, 1}, while
// every Show method does nothing. lockScreenPicture expects team 2, the first entry here, and user
// 101, so changing these values changes what that test must compare.
class Session : public OrgSessionProvider
{
public:
    quint64 GetMyUserIndex() const override { return 101; }
    QVector<quint64> GetMyTeamIndexes() const override { return {2, 1}; }
    void ShowUserProfile(QWidget*, quint64, quint64, quint64) override {}
    void ShowNewNote(quint64, const QVector<quint64>&) override {}
    void ShowPersonalFeed(quint64, quint64) override {}
    void ShowTeamFeed(quint64) override {}
};

// One recorded call to RequestProfileThumb, holding every argument except the api pointer.
struct PictureRequest
{
    quint64 team;
    quint64 user;
    int size;
    QWidget* widget;
};

// GetProfileThumb always returns a null pixmap, and each RequestProfileThumb call is appended to
// requests, so a test can see whether the dialog asked for a picture, and with what.
class Pictures : public ProfilePictureSource
{
public:
    QPixmap GetProfileThumb(quint64, quint64, int) override { return QPixmap(); }
    void RequestProfileThumb(Holvikapi*, quint64 team, quint64 user, int size, QWidget* widget) override
    {
        requests.append({team, user, size, widget});
    }

    // Cleared in init, so each test starts with no recorded requests.
    QVector<PictureRequest> requests;
};

}  // namespace

// One local service, host, session and picture source serve all tests. init resets the service,
// the global config, the recorded boxes, the picture requests and the host's signed-in flag, and
// cleanup deletes the dialog the test made, so each test starts from the same state.
class TestLoginDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void inputChecksSendNothing_data();
    void inputChecksSendNothing();
    void closingOnlyHides();
    void automaticLoginNotice();
    void lockModeKeepsIdAndBoxDisabled();
    void accountButtonOnLockScreenLogsOut();
    void hangulPreeditInPasswordCancelled();
    void capsLockNotice();
    void focusSetOnceBeforeShow_data();
    void focusSetOnceBeforeShow();
    void focusedIdFieldKeepsItsHint();
    void languageChangeOnLockScreen();
    void lockScreenPicture();
    void lockScreenMenu();
    void singleSignOnWithoutAgent();
    void koreanCatalogue();

private:
    // Installs a fresh edition config with the given type and id kind, pointed at the local
    // dispatcher, and resets the first-show state. It then creates, hosts and shows a new dialog
    // kept in dialog_, which cleanup deletes. A test that needs a second dialog deletes dialog_
    // first, as automaticLoginNotice and singleSignOnWithoutAgent do.
    LoginDlg* MakeDialog(int type, int idKind);

    LocalService service_;
    Host host_;
    Session session_;
    Pictures pictures_;
    // The hook set in initTestCase appends each message box here instead of showing it.
    QVector<msgbox_call> boxes_;
    // Owned by the fixture. It stays null when a test builds no dialog.
    LoginDlg* dialog_ = nullptr;
};

void TestLoginDlg::initTestCase()
{
    HolvikInitResources();
    // The dialog gets a fixed MAC address instead of the machine's own, so every run sees the same
    // value.
    CommonUtil::SetMacAddressSourceForTest([] { return QStringLiteral("52:54:00:12:34:56"); });
    // The service must be running before any dialog is made, because MakeDialog takes the
    // dispatcher host from it.
    QVERIFY(StartService(service_));
    GlobalConfig::CreateInstance(nullptr);
    // The hook answers Ok at once, so no test blocks on a modal box.
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_.append(call);
        return QMessageBox::Ok;
    });
    // Installed once for the run and removed in cleanupTestCase.
    OrgSession::GetInstance()->SetProvider(&session_);
    ProfilePictureSource::Install(&pictures_);
}

void TestLoginDlg::init()
{
    // A fresh service and an empty config for each test, so a login id or automatic-login token
    // stored by one test never reaches the next.
    QVERIFY(ResetService(service_));
    GlobalConfig::GetInstance()->clear();
    boxes_.clear();
    pictures_.requests.clear();
    // lockScreenPicture sets this flag, so it is reset here for the other tests.
    host_.signedIn = false;
}

void TestLoginDlg::cleanup()
{
    // Deleting a null pointer does nothing, so tests that made no dialog need no special case.
    delete dialog_;
    dialog_ = nullptr;
    // capsLockNotice's source captures a local of that test by reference. Clearing it here means
    // it is not called after that local is gone.
    CommonUtil::SetCapsLockSourceForTest({});
}

void TestLoginDlg::cleanupTestCase()
{
    // The hook captures this, so it is cleared before the fixture is destroyed.
    MsgBox::SetHookForTest({});
    OrgSession::GetInstance()->SetProvider(nullptr);
    ProfilePictureSource::Install(nullptr);
}

LoginDlg* TestLoginDlg::MakeDialog(int type, int idKind)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    edition->loginIdKind_ = idKind;
    edition->dispatcherHost_ = service_.Host(Role::Dispatcher);
    EditionConfig::InstallForTest(edition);
    // Each new dialog then runs its first-show steps again.
    LoginDlg::ResetFirstShowForTest();
    dialog_ = new LoginDlg(nullptr);
    dialog_->SetHost(&host_);
    dialog_->show();
    return dialog_;
}

void TestLoginDlg::inputChecksSendNothing_data()
{
    QTest::addColumn<int>("idKind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focused");

    // Each row gives the id kind, what is typed into the id field, the text of the single expected
    // box and the field that must hold the focus afterwards. For the employee-id kind, three
    // spaces count as no id. "abc" fails the e-mail format check.
    QTest::newRow("plain id, none") << 2 << QString() << QStringLiteral("please enter your id.")
                                    << QStringLiteral("emailEdit_");
    QTest::newRow("employee id, blank") << 1 << QStringLiteral("   ") << QStringLiteral("please enter your employee id.")
                                        << QStringLiteral("emailEdit_");
    QTest::newRow("e-mail, none") << 0 << QString() << QStringLiteral("please enter your email address.")
                                  << QStringLiteral("emailEdit_");
    QTest::newRow("e-mail, not one") << 0 << QStringLiteral("abc") << QStringLiteral("This email format is incorrect.")
                                     << QStringLiteral("emailEdit_");
    QTest::newRow("no password") << 2 << QStringLiteral("mina") << QStringLiteral("please enter your password.")
                                 << QStringLiteral("passwordEdit_");
}

void TestLoginDlg::inputChecksSendNothing()
{
    QFETCH(int, idKind);
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QString, focused);
    LoginDlg* dialog = MakeDialog(2, idKind);
    QTest::keyClicks(Child<QLineEdit>(dialog, "emailEdit_"), id);
    // The focus is placed in the password field before the click. The rows that reject the id
    // therefore show that the dialog moves the focus back to the id field.
    Child<QLineEdit>(dialog, "passwordEdit_")->setFocus();
    QTest::mouseClick(Child<QPushButton>(dialog, "loginButton_"), Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().title, QStringLiteral("Holvik"));
    QCOMPARE(boxes_.first().text, text);
    QCOMPARE(dialog->focusWidget()->objectName(), focused);
    // A failed check leaves the button enabled, so the user can correct the input and try again.
    QVERIFY(Child<QPushButton>(dialog, "loginButton_")->isEnabled());
    // Neither the dispatcher nor the auth role was contacted: a rejected input sends no request at
    // all.
    QVERIFY(NothingReached(service_, Role::Dispatcher, 200));
    QVERIFY(NothingReached(service_, Role::Auth, 0));
}

void TestLoginDlg::closingOnlyHides()
{
    // A QPointer becomes null if the dialog is deleted, which lets the check after the deferred
    // deletes tell whether the dialog is still alive.
    QPointer<LoginDlg> dialog = MakeDialog(4, 2);
    QTest::keyClicks(Child<QLineEdit>(dialog, "emailEdit_"), QStringLiteral("mina"));
    QTest::keyClicks(Child<QLineEdit>(dialog, "passwordEdit_"), QStringLiteral("secret"));

    // Escape, the close button and close() each only hide the dialog. close() returns false
    // because the close is refused.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    dialog->show();
    QTest::mouseClick(Child<QPushButton>(dialog, "closeButton_"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    dialog->show();
    QVERIFY(!dialog->close());
    // Any deleteLater queued by the close would run here, and the QPointer would then be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    // The typed id and password both survive hiding.
    QCOMPARE(Child<QLineEdit>(dialog, "emailEdit_")->text(), QStringLiteral("mina"));
    QCOMPARE(Child<QLineEdit>(dialog, "passwordEdit_")->text(), QStringLiteral("secret"));
}

void TestLoginDlg::automaticLoginNotice()
{
    LoginDlg* dialog = MakeDialog(0, 0);
    auto* box = Child<QAbstractButton>(dialog, "autoCheckBox_");
    QVERIFY(box->isVisible());
    // Clicked 4 pixels from the left edge, at half the box's height.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    QVERIFY(box->isChecked());
    // Checking the box shows exactly one notice.
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().title, QStringLiteral("Auto Login Instructions"));
    QCOMPARE(boxes_.first().text, QStringLiteral("For your privacy, please use only your personal PC, not a public PC."));
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    QVERIFY(!box->isChecked());
    // Unchecking it shows no further notice, so the count stays at 1.
    QCOMPARE(boxes_.size(), 1);
    // Edition type 4 has no automatic login.
    delete dialog_;
    QVERIFY(!Child<QAbstractButton>(MakeDialog(4, 2), "autoCheckBox_")->isVisible());
}

void TestLoginDlg::lockModeKeepsIdAndBoxDisabled()
{
    LoginDlg* dialog = MakeDialog(0, 0);
    dialog->SetLockMode(true);
    QCOMPARE(Child<QPushButton>(dialog, "loginButton_")->text(), QStringLiteral("Unlock"));
    QCOMPARE(Child<QLabel>(dialog, "appLockText_")->text(), QStringLiteral("The application is locked"));
    // The menu button shows only in lock mode; the check after SetLockMode(false) proves it is
    // hidden again.
    QVERIFY(Child<QPushButton>(dialog, "menuBtn_")->isVisible());
    // A request ran and ended: the inputs come back, the id and the box stay disabled.
    dialog->SetBusy(true);
    dialog->SetBusy(false);
    QVERIFY(Child<QLineEdit>(dialog, "passwordEdit_")->isEnabled());
    QVERIFY(Child<QPushButton>(dialog, "loginButton_")->isEnabled());
    QVERIFY(!Child<QLineEdit>(dialog, "emailEdit_")->isEnabled());
    QVERIFY(!Child<QAbstractButton>(dialog, "autoCheckBox_")->isEnabled());

    // Leaving lock mode restores the Login label, empties the lock text and enables the id field
    // again.
    dialog->SetLockMode(false);
    QCOMPARE(Child<QPushButton>(dialog, "loginButton_")->text(), QStringLiteral("Login"));
    QVERIFY(Child<QLabel>(dialog, "appLockText_")->text().isEmpty());
    QVERIFY(Child<QLineEdit>(dialog, "emailEdit_")->isEnabled());
    QVERIFY(!Child<QPushButton>(dialog, "menuBtn_")->isVisible());
}

void TestLoginDlg::accountButtonOnLockScreenLogsOut()
{
    // A stored token and the automatic-login flag are set first, so the test can see the account
    // button clear both.
    GlobalConfig::GetInstance()->SetAutoLoginToken(QStringLiteral("stored"));
    GlobalConfig::GetInstance()->SetAutoLogin(true);
    LoginDlg* dialog = MakeDialog(2, 2);
    QSignalSpy logOut(dialog, &LoginDlg::sig_ScheduleLogOut);
    dialog->SetLockMode(true);
    // Called by name. If the slot is renamed, invokeMethod fails and the spy stays empty, so the
    // next check fails.
    QMetaObject::invokeMethod(dialog, "OnAccountButtonClicked");
    QCOMPARE(logOut.size(), 1);
    // The test pins the value 2 as the signal's first argument.
    QCOMPARE(logOut.first().first().toInt(), 2);
    QVERIFY(GlobalConfig::GetInstance()->AutoLoginToken().isEmpty());
    QVERIFY(!GlobalConfig::GetInstance()->AutoLogin());
    // After the logout is scheduled, the password field is still shown.
    QVERIFY(Child<QLineEdit>(dialog, "passwordEdit_")->isVisible());
}

void TestLoginDlg::hangulPreeditInPasswordCancelled()
{
    LoginDlg* dialog = MakeDialog(4, 2);
    // The window is made active so that the focus in the password field is real. Without this,
    // focusWidget could not be compared afterwards.
    QApplication::setActiveWindow(dialog);
    auto* password = Child<QLineEdit>(dialog, "passwordEdit_");
    password->setFocus();

    // A preedit-only event with no commit string. The dialog consumes it: the field stays empty
    // and keeps the focus.
    QInputMethodEvent korean(QStringLiteral("한"), {});
    QVERIFY(QCoreApplication::sendEvent(password, &korean));  // consumed
    QVERIFY(password->text().isEmpty());
    QCOMPARE(dialog->focusWidget(), password);

    // The cancelling does not swallow every input-method event: one that commits "a" still reaches
    // the field.
    QInputMethodEvent latin(QStringLiteral("a"), {});
    latin.setCommitString(QStringLiteral("a"));
    QCoreApplication::sendEvent(password, &latin);
    QCOMPARE(password->text(), QStringLiteral("a"));
}

void TestLoginDlg::capsLockNotice()
{
    bool capsLock = true;
    // The flag is read through this reference on each key press, so changing it between keys
    // switches the notice on and off.
    CommonUtil::SetCapsLockSourceForTest([&capsLock] { return capsLock; });
    LoginDlg* dialog = MakeDialog(4, 2);
    auto* notice = Child<QLabel>(dialog, "inputInfoText_");
    // The notice also follows keys typed in the id field, not only in the password field.
    QTest::keyClick(Child<QLineEdit>(dialog, "emailEdit_"), Qt::Key_A);
    QCOMPARE(notice->text(), QStringLiteral("<Caps Lock> is ON"));
    capsLock = false;
    QTest::keyClick(Child<QLineEdit>(dialog, "emailEdit_"), Qt::Key_B);
    QVERIFY(notice->text().isEmpty());
}

void TestLoginDlg::focusSetOnceBeforeShow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("storedId");
    QTest::addColumn<QString>("first");
    // With a stored id, the first focus goes to the password field; without one, it goes to the id
    // field. Both edition types are covered.
    QTest::newRow("single sign-on edition, no id yet") << 4 << QString() << "emailEdit_";
    QTest::newRow("single sign-on edition, id kept") << 4 << "mina@vrel.example" << "passwordEdit_";
    QTest::newRow("plain edition, no id yet") << 0 << QString() << "emailEdit_";
}

// The dialog puts the focus once, as it is shown; a click into the other field right after the
// dialog appears keeps the focus there, and what is typed lands in that field.
void TestLoginDlg::focusSetOnceBeforeShow()
{
    QFETCH(int, type);
    QFETCH(QString, storedId);
    QFETCH(QString, first);
    // The id is stored before the dialog is built, so the dialog sees it whenever it reads the
    // config.
    GlobalConfig::GetInstance()->SetLoginId(storedId);
    // MakeDialog's steps are written out here because the agent must be set after construction but
    // before show.
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    edition->loginIdKind_ = 0;
    edition->dispatcherHost_ = service_.Host(Role::Dispatcher);
    EditionConfig::InstallForTest(edition);
    LoginDlg::ResetFirstShowForTest();
    dialog_ = new LoginDlg(nullptr);
    dialog_->SetHost(&host_);
    // The single-sign-on edition's first show tries the agent a moment later.
    CountingSsoAgent* agent = type == 4 ? new CountingSsoAgent : nullptr;
    if (agent)
        dialog_->SetSsoAgentForTest(agent);
    QLineEdit* id = Child<QLineEdit>(dialog_, "emailEdit_");
    QLineEdit* password = Child<QLineEdit>(dialog_, "passwordEdit_");
    // The context object dies with this function, which drops the connection, so the lambda never
    // touches moves after it is gone.
    QObject watcher;
    int moves = 0;
    connect(qApp, &QApplication::focusChanged, &watcher, [&moves] { ++moves; });
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog_));
    QCOMPARE(dialog_->focusWidget()->objectName(), first);

    // The field that did not get the first focus. Clicking it simulates a user who clicks as soon
    // as the dialog appears.
    QLineEdit* other = first == QLatin1String("emailEdit_") ? password : id;
    const int movesBefore = moves;
    QTest::mouseClick(other, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(other));
    // The click moved the focus at least once. From here on, any further move would mean the
    // dialog's delayed steps took the focus back.
    const int movesAfterClick = moves;
    // The dialog's own first-show steps have run: the agent was tried, and what they queued is done.
    if (agent)
        QTRY_COMPARE(agent->connects, 1);
    QCoreApplication::processEvents();
    QCOMPARE(moves, movesAfterClick);
    QVERIFY(movesAfterClick > movesBefore);
    // Typing goes to whatever widget has the focus, which shows that the text lands in the clicked
    // field and not in the other one.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QVERIFY2(other->text().contains(QStringLiteral("typed")), qPrintable(other->text()));
    QVERIFY(!(other == id ? password : id)->text().contains(QStringLiteral("typed")));
}

// The id field is centred: Qt shows no hint in a centred field that has the focus, so the dialog
// paints it.
void TestLoginDlg::focusedIdFieldKeepsItsHint()
{
    LoginDlg* dialog = MakeDialog(0, 0);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QLineEdit* id = Child<QLineEdit>(dialog, "emailEdit_");
    // init cleared the stored id, so the id field has the focus when the dialog is shown.
    QVERIFY(id->hasFocus());
    QCOMPARE(id->placeholderText(), QStringLiteral("login email"));
    // The recorder collects the text drawn while the focused field renders itself. The hint can
    // only appear there if the dialog draws it.
    PaintRecorder painted(id->size());
    id->render(&painted);
    QVERIFY2(painted.TextList().contains(QStringLiteral("login email")), qPrintable(painted.TextList().join(QLatin1Char('|'))));
    // Once there is text, only the text.
    QTest::keyClicks(id, QStringLiteral("m"));
    PaintRecorder typed(id->size());
    id->render(&typed);
    QVERIFY(!typed.TextList().contains(QStringLiteral("login email")));
}

void TestLoginDlg::languageChangeOnLockScreen()
{
    GlobalConfig::GetInstance()->SetLoginId(QStringLiteral("mina"));
    LoginDlg* dialog = MakeDialog(4, 2);
    dialog->SetLockMode(true);
    // The test pins what OnLanguageChanged gives in lock mode: the button reads Login rather than
    // Unlock, the stored id stays in the field and the hint is ID.
    dialog->OnLanguageChanged();
    QCOMPARE(Child<QPushButton>(dialog, "loginButton_")->text(), QStringLiteral("Login"));
    QCOMPARE(Child<QLineEdit>(dialog, "emailEdit_")->text(), QStringLiteral("mina"));
    QCOMPARE(Child<QLineEdit>(dialog, "emailEdit_")->placeholderText(), QStringLiteral("ID"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Holvik Login"));
}

void TestLoginDlg::lockScreenPicture()
{
    LoginDlg* dialog = MakeDialog(4, 2);
    // grab() paints the dialog offscreen, and painting is when a picture would be requested.
    // Outside lock mode nothing is asked for.
    dialog->grab();
    QVERIFY(pictures_.requests.isEmpty());  // the logo outside lock mode

    // Signed in and locked, the request carries the team 2, user 101 and size 300 given by
    // Session, and targets logoWidget_.
    host_.signedIn = true;
    dialog->SetLockMode(true);
    dialog->grab();
    QVERIFY(!pictures_.requests.isEmpty());
    const PictureRequest request = pictures_.requests.first();
    QCOMPARE(request.team, quint64(2));
    QCOMPARE(request.user, quint64(101));
    QCOMPARE(request.size, 300);
    QCOMPARE(request.widget, Child<QWidget>(dialog, "logoWidget_"));
}

void TestLoginDlg::lockScreenMenu()
{
    LoginDlg* dialog = MakeDialog(4, 2);
    QSignalSpy quit(dialog, &LoginDlg::sig_QuitAction);
    QSignalSpy logOut(dialog, &LoginDlg::sig_LogOutAction);
    // Reads the last menu named loginMenu_ found under the dialog. Separators are skipped, and a
    // disabled item is marked " (off)".
    const auto menuItems = [dialog] {
        QStringList items;
        const auto menus = dialog->findChildren<QMenu*>(QStringLiteral("loginMenu_"));
        for (QAction* action : menus.last()->actions()) {
            if (!action->isSeparator())
                items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        return items;
    };
    QMetaObject::invokeMethod(dialog, "OnMenuButtonClicked");
    // Outside lock mode, Log out is shown but disabled.
    QCOMPARE(menuItems(), (QStringList{QStringLiteral("Version"), QStringLiteral("Log out (off)"), QStringLiteral("Quit")}));
    dialog->SetLockMode(true);
    QMetaObject::invokeMethod(dialog, "OnMenuButtonClicked");
    QCOMPARE(menuItems(), (QStringList{QStringLiteral("Version"), QStringLiteral("Log out"), QStringLiteral("Quit")}));
    const auto menus = dialog->findChildren<QMenu*>(QStringLiteral("loginMenu_"));
    // at(2) also counts separators. The log-out spy reaching 1 confirms that index 2 is Log out,
    // and an item or separator added before it would move it.
    menus.last()->actions().at(2)->trigger();
    QCOMPARE(logOut.size(), 1);
    menus.last()->actions().last()->trigger();
    QCOMPARE(quit.size(), 1);
    // Quit emits its signal and also disables the dialog.
    QVERIFY(!dialog->isEnabled());
}

void TestLoginDlg::singleSignOnWithoutAgent()
{
    LoginDlg* dialog = MakeDialog(4, 2);
    auto* button = Child<QPushButton>(dialog, "ssoLoginButton_");
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("SSO Login"));
    // No agent was set, so the click shows the not-installed box and sends nothing to the
    // dispatcher.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().text,
             QStringLiteral("The integrated login agent is not installed. Please try again after installation."));
    QVERIFY(NothingReached(service_, Role::Dispatcher, 100));
    delete dialog_;
    // Edition type 2 hides the single-sign-on button.
    QVERIFY(!Child<QPushButton>(MakeDialog(2, 2), "ssoLoginButton_")->isVisible());
}

void TestLoginDlg::koreanCatalogue()
{
    QTranslator korean;
    // The catalogue comes from the resources registered in initTestCase.
    QVERIFY(korean.load(QStringLiteral(":/Holvik/Holvik_ko.qm")));
    // Installed before the dialog is built, so the texts it sets at construction come out
    // translated.
    QCoreApplication::installTranslator(&korean);
    LoginDlg* dialog = MakeDialog(4, 2);
    QCOMPARE(Child<QPushButton>(dialog, "loginButton_")->text(), QStringLiteral("로그인"));
    QCOMPARE(Child<QLineEdit>(dialog, "passwordEdit_")->placeholderText(), QStringLiteral("비밀번호"));
    QTest::mouseClick(Child<QPushButton>(dialog, "loginButton_"), Qt::LeftButton);
    // With no id typed, the refusal appears in the catalogue's language. last() is used because
    // earlier boxes are not counted here.
    QCOMPARE(boxes_.last().text, QStringLiteral("아이디를 입력해 주세요."));
    QCoreApplication::removeTranslator(&korean);
}

QTEST_MAIN(TestLoginDlg)
#include "tst_logindlg.moc"
