// The colleagues and conversations window in a signed-in session against the local service: its
// place and stored layout, the first show, lock, keys, the presence throttle, new-message
// announcements and its end at log-out.

#include "tests/support/AnnouncementLog.h"

#include "app/UserConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "chat/WindowAttention.h"
#include "events/PushNotifier.h"
#include "main/ChangeViewWidget.h"
#include "org/DepartmentDlg.h"
#include "tests/main/HeadFixture.h"
#include "widgets/MagnetFrame.h"
#include "widgets/TabCountButton.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTranslator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>

using namespace HeadFixture;

class TestChangeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(StartTestCase(service_, boxes_), qPrintable(service_.ErrorString()));
        WindowAttention::SetHookForTest([this](QWidget* window) { flashed_ << window; });
    }
    void init()
    {
        SignOut();
        QCoreApplication::processEvents();
        QVERIFY(ResetService(service_));
        Fresh(service_, 4);
        SignedInSession(service_);
        flashed_.clear();
        QVERIFY(View());
        // The windows come up with the team list; each case shows what it needs.
        QTRY_VERIFY_WITH_TIMEOUT(Main()->isVisible() && View()->isVisible(), 10000);
        View()->hide();
        Main()->hide();
        MagnetFrame::DetachAll();
    }
    void cleanupTestCase()
    {
        WindowAttention::SetHookForTest({});
        EndTestCase(service_);
    }

    void formAndFirstShow();
    void closeStoresLayoutAndNextShowRestores();
    void withoutMaintainLayoutOpensBeside();
    void lockedShowStaysHidden();
    void tabTogglesViews();
    void escapeClearsThenHides_data();
    void escapeClearsThenHides();
    void viewSwitchesWithin3sRequestPresenceOnce();
    void newMessageOpensMinimisedAndFlashes();
    void logOutDeletesAndNextLoginMakesNew();

private:
    ChangeViewWidget* View() const { return Main()->GetChangeViewWidget(); }
    // The presence requests the window asked the main window for.
    int PresenceRequests() const { return View()->GetPresenceRequestCount(); }
    QLineEdit* Search(QWidget* page) const { return page->findChild<QLineEdit*>(QStringLiteral("searchEdit_")); }
    void SetMaintainLayout(bool on) { UserConfig::GetInstance()->SetMaintainLayout(on); }

    LocalService service_;
    Boxes boxes_;
    QList<QWidget*> flashed_;
};

// Checks the session's window itself: top-level, deleted on close, and translated at run time. A
// second, local window is then used to watch a first show from the start.
void TestChangeView::formAndFirstShow()
{
    ChangeViewWidget* view = View();
    QCOMPARE(view->objectName(), QStringLiteral("ChangeViewWidget"));
    QVERIFY(view->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!view->parentWidget());
    // No catalogue is installed yet, so the title is the untranslated source text. The English
    // catalogue below maps it to the readable caption.
    QCOMPARE(view->windowTitle(), QStringLiteral("ChangeViewCaption"));
    // The English texts come from the English catalogue, again at each language change.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
    // Installing a translator posts a language-change event. processEvents delivers it so the
    // window retranslates before the comparisons.
    QCoreApplication::installTranslator(&english);
    QCoreApplication::processEvents();
    QCOMPARE(view->windowTitle(), QStringLiteral("Colleagues & Conversations"));
    QCOMPARE(view->ui.viewButton1_->text(), QStringLiteral("Colleagues"));
    QCOMPARE(view->ui.viewButton2_->toolTip(), QStringLiteral("Conversation list and new conversation available"));
    // After removal the texts fall back to their source strings. viewButton2_'s source text
    // already reads "Conversation".
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::processEvents();
    QCOMPARE(view->ui.viewButton2_->text(), QStringLiteral("Conversation"));
    auto* group = view->findChild<QButtonGroup*>(QStringLiteral("viewButtonGroup_"));
    QVERIFY(group);
    // The conversations button has id 1 in the group, the same number SelectView(1) uses for the
    // conversations page in the other cases.
    QCOMPARE(group->id(view->ui.viewButton2_), 1);
    QCOMPARE(view->ui.buttonGroupWidget_->maximumHeight(), 65);
    // The first show of a window selects the colleague view without asking for presence.
    ChangeViewWidget fresh;
    QVERIFY(!fresh.GetCurrentView());
    fresh.show();
    QCOMPARE(fresh.GetCurrentView(), static_cast<QWidget*>(fresh.GetDepartmentDlg()));
    QVERIFY(fresh.ui.viewButton1_->isChecked());
    QVERIFY(!fresh.ui.viewButton2_->isChecked());
    QVERIFY(fresh.GetRoomListDlg()->isHidden());
    QCOMPARE(fresh.GetPresenceRequestCount(), 0);
    fresh.ForceClose();
    QVERIFY(!fresh.isVisible());
    // The conversations list writes its unread sum into the button.
    view->SetConversationsCount(4);
    QCOMPARE(view->GetConversationsCount(), 4);
}

// With maintain-layout on, a close stores the size and the offset from the main window, and the
// next show puts the window back there.
void TestChangeView::closeStoresLayoutAndNextShowRestores()
{
    SetMaintainLayout(true);
    UserConfig::GetInstance()->SetChangeViewGeometry(QByteArray());
    Main()->setGeometry(50, 50, 300, 300);
    Main()->show();
    ChangeViewWidget* view = View();
    view->show();
    // Placed beside the main window, so attached to it.
    Main()->UpdateAttachedFrames();
    QVERIFY(Main()->IsAttachedWindow(view));
    const QPoint offset = Main()->GetAttachedOffset(view);
    QVERIFY(offset != QPoint());
    view->resize(333, 444);
    // close() returns false and only hides the window: it stays alive despite WA_DeleteOnClose,
    // and the layout is written to the config.
    QVERIFY(view->close() == false);
    QVERIFY(!view->isVisible());
    UserConfig* config = UserConfig::GetInstance();
    QVERIFY(!config->ChangeViewGeometry().isEmpty());
    QCOMPARE(config->ChangeViewPosX(), offset.x());
    QCOMPARE(config->ChangeViewPosY(), offset.y());

    // Detached: the offset is stored as 0, 0; the next show keeps the restored place.
    Main()->hide();
    MagnetFrame::DetachAll();
    view->show();
    QCOMPARE(view->size(), QSize(333, 444));
    QCOMPARE(view->pos(), Main()->frameGeometry().topLeft() + offset);
    // Moved while detached: the stored offset becomes 0, 0 and the next show keeps (40, 30)
    // instead of applying an offset.
    view->move(40, 30);
    view->close();
    QCOMPARE(config->ChangeViewPosX(), 0);
    QCOMPARE(config->ChangeViewPosY(), 0);
    view->show();
    QCOMPARE(view->pos(), QPoint(40, 30));
    view->hide();
}

// With maintain-layout off, each show opens at the main frame's right edge and top, with the main
// window's height, and a close stores no geometry. For an undecorated frame at 60, 40 sized
// 280x320, right() is 60 + 280 - 1 = 339.
void TestChangeView::withoutMaintainLayoutOpensBeside()
{
    SetMaintainLayout(false);
    UserConfig::GetInstance()->SetChangeViewGeometry(QByteArray());
    Main()->setGeometry(60, 40, 280, 320);
    Main()->show();
    ChangeViewWidget* view = View();
    view->move(0, 0);
    view->show();
    QCOMPARE(view->pos(), QPoint(Main()->frameGeometry().right(), Main()->frameGeometry().top()));
    QCOMPARE(view->height(), Main()->height());
    view->close();
    QVERIFY(UserConfig::GetInstance()->ChangeViewGeometry().isEmpty());
    Main()->hide();
}

// A show during the app lock leaves the window hidden. EndAppLock undoes the lock so later cases
// run unlocked.
void TestChangeView::lockedShowStaysHidden()
{
    Main()->StartAppLock();
    QVERIFY(MainWindow::IsAppLocked());
    View()->show();
    QVERIFY(!View()->isVisible());
    Main()->EndAppLock();
    QVERIFY(!MainWindow::IsAppLocked());
}

// Each Tab alternates the colleague and conversation pages, hiding the one left. The window is
// made active so the key events reach it.
void TestChangeView::tabTogglesViews()
{
    ChangeViewWidget* view = View();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QApplication::setActiveWindow(view);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(view->GetCurrentView(), static_cast<QWidget*>(view->GetRoomListDlg()));
    QVERIFY(view->GetDepartmentDlg()->isHidden());
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(view->GetCurrentView(), static_cast<QWidget*>(view->GetDepartmentDlg()));
    // A page number with no page (7) leaves the current page as it was.
    view->SelectView(7);
    QCOMPARE(view->GetCurrentView(), static_cast<QWidget*>(view->GetDepartmentDlg()));
    view->hide();
}

void TestChangeView::escapeClearsThenHides_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("attached");
    // There is no row for the conversations page while attached; each row is a page index and
    // whether the window is attached.
    QTest::newRow("colleagues, alone") << 0 << false;
    QTest::newRow("conversations, alone") << 1 << false;
    QTest::newRow("colleagues, attached") << 0 << true;
}

// The first Escape only empties the current page's search and keeps both windows shown. The second
// hides: the main window goes only when the view is attached to it, the view alone when detached.
void TestChangeView::escapeClearsThenHides()
{
    QFETCH(int, page);
    QFETCH(bool, attached);
    SetMaintainLayout(false);
    Main()->setGeometry(50, 50, 300, 300);
    Main()->show();
    ChangeViewWidget* view = View();
    view->show();
    view->SelectView(page);
    if (attached)
        Main()->UpdateAttachedFrames();
    else
        MagnetFrame::DetachAll();
    QCOMPARE(Main()->IsAttachedWindow(view), attached);
    // The search edit is found on the page currently shown, so each page needs its own
    // searchEdit_.
    QLineEdit* search = Search(view->GetCurrentView());
    QVERIFY(search);
    search->setText(QStringLiteral("mi"));
    view->OnEscapeKeyPressed();
    QVERIFY(search->text().isEmpty());
    QVERIFY(view->isVisible());
    QVERIFY(Main()->isVisible());
    view->OnEscapeKeyPressed();
    QCOMPARE(Main()->isVisible(), !attached);
    if (!attached)
        QVERIFY(!view->isVisible());
    // Hiding by Escape keeps the view object; the session still returns one.
    QVERIFY(View());
    view->hide();
    Main()->hide();
}

// A show asks the main window for presence once and starts a throttle of about 3 s. Page switches
// and shows inside it ask nothing; the first switch after it asks again.
void TestChangeView::viewSwitchesWithin3sRequestPresenceOnce()
{
    ChangeViewWidget* view = View();
    view->hide();
    // Waits out a throttle that init's show may have started, so the count below starts from an
    // unthrottled window.
    QTRY_VERIFY_WITH_TIMEOUT(!view->IsPresenceThrottled(), 10000);
    // A later show asks at once; switches and shows within the next 3 s ask nothing.
    const int before = PresenceRequests();
    QElapsedTimer clock;
    clock.start();
    view->show();
    QCOMPARE(PresenceRequests(), before + 1);
    QVERIFY(view->IsPresenceThrottled());
    view->SelectView(1);
    view->SelectView(0);
    view->hide();
    view->show();
    QCOMPARE(PresenceRequests(), before + 1);
    QTRY_VERIFY_WITH_TIMEOUT(!view->IsPresenceThrottled(), 10000);
    // The throttle held for at least 2.9 s, timed from just before the show that started it.
    QVERIFY(clock.elapsed() >= 2900);
    view->SelectView(1);
    QCOMPARE(PresenceRequests(), before + 2);
    view->hide();
}

// A new message in a room without a chat window announces it, opens the chat minimised and flashes
// it once. With the window open it only announces; after the session ends it does nothing.
void TestChangeView::newMessageOpensMinimisedAndFlashes()
{
    ChangeViewWidget* view = View();
    RoomListDlg* rooms = view->GetRoomListDlg();
    view->show();
    view->SelectView(1);
    QTRY_VERIFY_WITH_TIMEOUT(rooms->HasRoom(504) && rooms->HasRoom(506), 10000);
    // Counts the announcements made while it lives, starting at zero here.
    const AnnouncementLog announced;
    view->NotifyNewMessage(*rooms->FindRoom(506));
    QCOMPARE(announced.calls.size(), 1);
    const QPointer<ChattingDlg> chat = rooms->FindChattingDlg(506);
    QVERIFY(chat);
    QVERIFY(chat->isMinimized());
    QCOMPARE(flashed_, QList<QWidget*>{chat.data()});
    // Its window open: only the popup.
    view->NotifyNewMessage(*rooms->FindRoom(506));
    QCOMPARE(announced.calls.size(), 2);
    QCOMPARE(flashed_.size(), 1);
    // Signed out: nothing.
    const RoomListEntry other = *rooms->FindRoom(504);
    Main()->EndSession();
    QVERIFY(!Main()->IsSignedIn());
    // The window may already be deleted once the session ends; the check only runs if it is still
    // there.
    if (ChangeViewWidget* still = View()) {
        still->NotifyNewMessage(other);
        QCOMPARE(announced.calls.size(), 2);
        QVERIFY(!still->GetRoomListDlg()->FindChattingDlg(504));
    }
    // Completes the log-out that EndSession began, so the next case's init starts from a
    // signed-out state.
    Main()->AfterLogOut(MainWindow::logout_user, QStringLiteral("test"));
}

// Signing out deletes the window and its colleague page; the guarded pointers become null. The
// deletion may come a turn later, hence the waiting check. A new sign-in makes a new window.
void TestChangeView::logOutDeletesAndNextLoginMakesNew()
{
    const QPointer<ChangeViewWidget> view = View();
    const QPointer<DepartmentDlg> colleagues = view->GetDepartmentDlg();
    view->show();
    SignOut();
    QTRY_VERIFY(!view);
    QVERIFY(!colleagues);
    QVERIFY(!View());
    SignedInSession(service_);
    QVERIFY(View());
    QVERIFY(View() != view.data());
}

QTEST_MAIN(TestChangeView)
#include "tst_changeview.moc"
