// The side menu of a chat window: its buttons by room and edition, its member list, the presence
// request against the local service, the notification label, the questions and what they hand to
// the chat window.

#include "tests/chat/RoomsFixture.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/PastTimer.h"
#include "tests/support/ServiceFixture.h"

#include "chat/ChattingDlg.h"
#include "chat/RoomMenuWidget.h"
#include "chat/UserListWidget.h"
#include "chat/UserListWidgetItem.h"
#include "events/AlertStore.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>
#include <QtWidgets/QPushButton>

#include <functional>
#include <memory>

namespace {

// The menu asks for its members' presence this long after its first show.
const int kPresenceDelayMs = 1000;

// Counts the show events a widget gets: the menu's delay starts with one, which the platform may
// deliver after show() has returned.
class ShowEvents : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

using namespace RoomsFixture;

class TestRoomMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttons_data();
    void buttons();
    void membersOneselfFirstThenByName();
    void emptyMembersAskNoPresence();
    void presenceOnceAfterTheFirstShow();
    void eachMenuAsksAnew();
    void alertLabel();
    void openQuestionKeepsTheMenu();
    void leaveAnswers_data();
    void leaveAnswers();

private:
    // The chat window of a room of team 1 and its menu, members set.
    RoomMenuWidget* Open(int roomtype, int state, const QVector<quint64>& users);
    QString OutText(RoomMenuWidget& menu) const
    {
        return menu.findChild<QPushButton*>(QStringLiteral("outButton_"))->text();
    }
    int PresenceRequests() const
    {
        return service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/user/pcstatus/team/1")).size();
    }

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    std::unique_ptr<ChattingDlg> chat_;
    QPointer<RoomMenuWidget> menu_;
    std::function<QMessageBox::StandardButton(const msgbox_call&)> answer_;
};

void TestRoomMenu::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    session_.me = kMe;
    MsgBox::SetHookForTest([this](const msgbox_call& call) { return answer_ ? answer_(call) : QMessageBox::Yes; });
}

void TestRoomMenu::init()
{
    QVERIFY(ResetService(service_));
    SignIn(service_, kMe);
    StoreSampleOrganisation();
    InstallEdition(4);
    AlertStore::GetInstance()->Reset();
    answer_ = nullptr;
}

void TestRoomMenu::cleanup()
{
    delete menu_.data();
    chat_.reset();
}

RoomMenuWidget* TestRoomMenu::Open(int roomtype, int state, const QVector<quint64>& users)
{
    chat_ = std::make_unique<ChattingDlg>(1);
    chat_->SetRoom(nullptr, Room(504, 1, roomtype, users, 0, 1000, QString(), state));
    menu_ = new RoomMenuWidget(nullptr, chat_.get());
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    menu_->SetMembers(users);
    return menu_;
}

void TestRoomMenu::buttons_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("roomtype");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("newShown");
    QTest::newRow("one-to-one, other edition") << 1 << 1 << 1 << 1 << "Hide" << false;
    QTest::newRow("group, other edition") << 1 << 2 << 1 << 2 << "Leave" << true;
    QTest::newRow("group with one member") << 1 << 2 << 1 << 1 << "Leave" << false;
    QTest::newRow("left group") << 1 << 2 << 0 << 3 << "Leave" << false;
    QTest::newRow("one-to-one, type 4") << 4 << 1 << 1 << 1 << "Leave chat room" << false;
    QTest::newRow("group, type 3") << 3 << 2 << 1 << 3 << "Leave chat room" << true;
}

void TestRoomMenu::buttons()
{
    QFETCH(int, edition);
    QFETCH(int, roomtype);
    QFETCH(int, state);
    QFETCH(int, members);
    QFETCH(QString, out);
    QFETCH(bool, newShown);
    InstallEdition(edition);
    const QVector<quint64> users = QVector<quint64>{104, 105, 108}.mid(0, members);
    RoomMenuWidget* menu = Open(roomtype, state, users);
    menu->show();
    QCOMPARE(OutText(*menu), out);
    QCOMPARE(menu->findChild<QPushButton*>(QStringLiteral("newButton_"))->isVisible(), newShown);
    QCOMPARE(menu->findChild<QPushButton*>(QStringLiteral("inviteButton_"))->text(), QStringLiteral("Invite"));
    QVERIFY(menu->windowFlags() & Qt::FramelessWindowHint);
}

void TestRoomMenu::membersOneselfFirstThenByName()
{
    // Omar Haddad, Liam O'Connor, Wei Chen, and an unknown member under the fallback name.
    RoomMenuWidget* menu = Open(2, 1, {108, 104, 105, 999});
    UserListWidget* list = menu->GetUserList();
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << TeamPool::GetUserName(1, static_cast<UserListWidgetItem*>(list->item(i))->user);
    QCOMPARE(names.first(), QStringLiteral("Mina Park"));
    QStringList rest = names.mid(1);
    QStringList sorted = rest;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(rest, sorted);
    QCOMPARE(list->count(), 5);
}

void TestRoomMenu::emptyMembersAskNoPresence()
{
    RoomMenuWidget* menu = Open(2, 1, {});
    ShowEvents shows;
    menu->installEventFilter(&shows);
    menu->show();
    QCOMPARE(menu->GetUserList()->count(), 1);
    QTRY_COMPARE(shows.count, 1);
    QVERIFY(WaitPastTimer(kPresenceDelayMs));
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(PresenceRequests(), 0);
}

void TestRoomMenu::presenceOnceAfterTheFirstShow()
{
    RoomMenuWidget* menu = Open(2, 1, {104, 105});
    // From before the show, which starts the delay.
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    menu->show();
    QTRY_COMPARE(PresenceRequests(), 1);
    const auto asked = service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/user/pcstatus/team/1"));
    QVERIFY2(asked.first().receivedMs - start >= kPresenceDelayMs, qPrintable(QString::number(asked.first().receivedMs - start)));
    // The answer is stored (the sample service knows 104 as on line).
    QTRY_VERIFY(TeamPool::GetUserState(1, 104) != 0 || TeamPool::GetUserState(1, 105) != 0);
    // Hidden, it is closed (it closes when it loses the focus): kept, so that it can show again.
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    ShowEvents shows;
    menu->installEventFilter(&shows);
    menu->hide();
    menu->show();
    // A second show would have asked by the time its delay is over.
    QTRY_COMPARE(shows.count, 1);
    QVERIFY(WaitPastTimer(kPresenceDelayMs));
    QVERIFY(WaitForRequestsBack());
    QVERIFY(menu_ && menu_->isVisible());
    QCOMPARE(PresenceRequests(), 1);
}

void TestRoomMenu::eachMenuAsksAnew()
{
    RoomMenuWidget* first = Open(2, 1, {104, 105});
    first->show();
    QTRY_COMPARE(PresenceRequests(), 1);
    first->close();
    QTRY_VERIFY(!menu_);
    menu_ = new RoomMenuWidget(nullptr, chat_.get());
    menu_->SetMembers({104, 105, 108});
    QCOMPARE(menu_->GetUserList()->count(), 4);
    menu_->show();
    QTRY_COMPARE(PresenceRequests(), 2);
}

void TestRoomMenu::alertLabel()
{
    RoomMenuWidget* menu = Open(2, 1, {104, 105});
    QCOMPARE(menu->AlertText(), QStringLiteral("ON"));
    AlertStore::GetInstance()->SetRoomAlert(504, false);
    QCOMPARE(menu->AlertText(), QStringLiteral("OFF"));
    AlertStore::GetInstance()->SetRoomAlert(504, true);
    QCOMPARE(menu->AlertText(), QStringLiteral("ON"));
}

void TestRoomMenu::openQuestionKeepsTheMenu()
{
    RoomMenuWidget* menu = Open(2, 1, {104, 105});
    menu->show();
    bool stayedOpen = false;
    answer_ = [&](const msgbox_call& call) {
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(menu_.data(), &deactivate);
        stayedOpen = menu_ && menu_->isVisible();
        Q_UNUSED(call);
        return QMessageBox::No;
    };
    QTest::mouseClick(menu->findChild<QPushButton*>(QStringLiteral("outButton_")), Qt::LeftButton);
    QVERIFY(stayedOpen);
    // Answered No: the menu closes, nothing reaches the chat window.
    QTRY_VERIFY(!menu_);
    // Without a question, deactivation closes it.
    menu = Open(2, 1, {104, 105});
    menu->show();
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(menu, &deactivate);
    QTRY_VERIFY(!menu_);
}

void TestRoomMenu::leaveAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("yes") << int(QMessageBox::Yes) << QStringList{QStringLiteral("OnExitRoomAction")};
    QTest::newRow("no") << int(QMessageBox::No) << QStringList();
    QTest::newRow("closed") << int(QMessageBox::Cancel) << QStringList();
}

void TestRoomMenu::leaveAnswers()
{
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    RoomMenuWidget* menu = Open(2, 1, {104, 105});
    menu->show();
    QStringList asked;
    answer_ = [&](const msgbox_call& call) {
        asked << call.title + QLatin1Char('/') + call.text;
        return QMessageBox::StandardButton(answer);
    };
    // The chat window is asked to leave only after a yes.
    QSignalSpy exits(menu, &RoomMenuWidget::sig_ExitRoom);
    QTest::mouseClick(menu->findChild<QPushButton*>(QStringLiteral("outButton_")), Qt::LeftButton);
    QCOMPARE(asked, QStringList{QStringLiteral("Confirm/Are you sure you want to leave the selected chat room?")});
    QCOMPARE(exits.count(), calls.size());
    QTRY_VERIFY(!menu_);
}

QTEST_MAIN(TestRoomMenu)
#include "tst_roommenu.moc"
