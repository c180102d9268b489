// The conversations list against the local service over a real socket: loading the rooms with
// the badges, partial updates, the room events that reach it through the event thread's poll (a
// second account acts through the service), chats started with people and the service's refusals,
// the chat windows it owns, and the colleagues and conversations window that holds it.

#include "tests/chat/RoomsFixture.h"
#include "tests/support/AnnouncementLog.h"
#include "tests/support/ChatWindowParts.h"
#include "tests/support/EventThreadStopper.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"

#include "api/UserRecords.h"
#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "chat/RoomListView.h"
#include "chat/WindowAttention.h"
#include "events/AlertStore.h"
#include "events/EventRouter.h"
#include "events/PushNotifier.h"
#include "events/ResponseEventThread.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "org/OrgSession.h"
#include "rooms/RoomListModel.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include <QtCore/QMutex>
#include <QtCore/QThread>

#include <atomic>
#include <cstring>
#include <memory>

using namespace RoomsFixture;

namespace {

// An answer of the service that waits (on the service's thread) until the test releases it.
struct HeldAnswer
{
    // Body and code are written under the mutex before released is set. The handler, once it sees
    // released, takes the same mutex to read them, so it never answers with a half-written body.
    void Release(const QJsonObject& answer, int status = 200)
    {
        QMutexLocker lock(&mutex);
        body = answer;
        code = status;
        released = true;
    }

    // Set by the handler when the request arrives. Tests wait on it to know the request is being
    // held.
    std::atomic<bool> asked{false};
    std::atomic<bool> released{false};
    QMutex mutex;
    QJsonObject body;
    int code = 200;
};

// Rooms in the order GetRooms returns them. Tests compare this with the expected display order.
QList<quint64> RoomOrder(const RoomListDlg& rooms)
{
    QList<quint64> order;
    for (const RoomListEntry& entry : rooms.GetRooms())
        order << entry.room;
    return order;
}

}  // namespace

class TestRoomListDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reloadFillsTheListSorted();
    void failedReloadKeepsTheRows();
    void emptyReloadClearsTheBadges();
    void partialUpdateCopiesOnlyItsGroups();

    void messageOfAListedRoom();
    void messageOfAnUnlistedRoom();
    void ownMessageOrAlertsOffAnnounceNothing_data();
    void ownMessageOrAlertsOffAnnounceNothing();
    void activeWindowFlashedUnlessPickerShown();
    void readsByOthersAskNothing();
    void leftRoomClosesItsWindowReloadDoesNot();
    void refreshClosesOnlyAWindowWhoseRoomWasLeftSince_data();
    void refreshClosesOnlyAWindowWhoseRoomWasLeftSince();
    void goneRoomLeavesListAndWindow();
    void lateOlderAnswerChangesNothing();

    void groupRoomOfThePeopleOpensWithoutACall_data();
    void groupRoomOfThePeopleOpensWithoutACall();
    void leftDirectRoomReopened_data();
    void leftDirectRoomReopened();
    void refusals_data();
    void refusals();
    void someRefusedAsksAndResends();

    void oneWindowPerRoom();
    void returnOnTheSelectedRowOpensIt();
    void windowOpenedWhileLockedWaitsForTheUnlock();
    void colleaguesWindowAnnouncesAndCounts();

private:
    // The list loaded from the service, held by the recording host.
    bool Load();
    // Starts the event thread with the list as the receiver of room events.
    void Listen();
    // A second account acting through the service itself: an HTTPS request with a token of its
    // own. The answer's JSON.
    QJsonObject Act(quint64 user, const QByteArray& method, const QString& path, const QJsonObject& body);
    // Returns the id from the "msg" field of the answer, or 0 when the field is missing, as after
    // a failed request.
    quint64 PostAs(quint64 user, quint64 room, const QString& text);
    // The next get_room of the room waits until released.
    std::shared_ptr<HeldAnswer> HoldRoomAnswer(quint64 room);
    // The room as the service answers the signed-in user now.
    QJsonObject RoomNow(quint64 room) { return Act(kMe, "GET", QStringLiteral("/v3/room/%1").arg(room), QJsonObject()); }
    // Counts the GETs of one room's path made by anyone, the list or a chat window.
    int RoomRequests(quint64 room) const
    {
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/room/%1").arg(room)).size();
    }
    // Room-creation posts for team 1, the kind StartChat(1, ...) sends.
    int RoomPosts() const { return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/1")).size(); }
    // A message with this text was posted to the room.
    bool Sent(quint64 room, const QString& text) const
    {
        for (const auto& post : service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/%1/1").arg(room))) {
            if (QJsonDocument::fromJson(post.body).object().value(QStringLiteral("content")).toString() == text)
                return true;
        }
        return false;
    }
    // Queues an event for kMe of type "chat.<action>" in team 1; msg is 0 unless given.
    void PushChatEvent(const char* action, quint64 room, quint64 user, quint64 msg = 0);
    // The user's state in the room, as the service holds it.
    void SetServiceRoomState(quint64 room, int state);
    QStringList BoxTexts() const;

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
    std::unique_ptr<RoomListDlg> rooms_;
    EventThread thread_;
    QNetworkAccessManager manager_;
    QList<msgbox_call> boxes_;
    QList<QMessageBox::StandardButton> answers_;
    // Windows handed to the WindowAttention hook, in the order they were flashed.
    QList<QWidget*> flashed_;
    // Every held answer is kept here so cleanup can release any a test left waiting.
    QList<std::shared_ptr<HeldAnswer>> held_;
};

void TestRoomListDlg::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    InstallEdition(4);
    session_.me = kMe;
    ResponseEventThread::SetPauseWaiterForTest([](int) { return 5; });
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_ << call;
        // Unlike the room-actions test, the default answer here is Ok.
        return answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
    });
    WindowAttention::SetHookForTest([this](QWidget* window) { flashed_ << window; });
}

void TestRoomListDlg::init()
{
    QVERIFY(ResetService(service_));
    service_.State().SetValue(QStringLiteral("lp_hold_ms"), 10000);
    SignIn(service_, kMe);
    StoreSampleOrganisation();
    AlertStore::GetInstance()->Reset();
    SetShowExitRoom(false);
    // A fresh Host, so badges, counts and notified hold only this test's calls.
    host_ = Host();
    boxes_.clear();
    answers_.clear();
    flashed_.clear();
    rooms_ = std::make_unique<RoomListDlg>();
    rooms_->SetHost(&host_);
}

void TestRoomListDlg::cleanup()
{
    // Held answers are released first so the service's handler stops waiting; without it, a held
    // request would keep polling for up to 30 s.
    for (const std::shared_ptr<HeldAnswer>& held : qAsConst(held_))
        held->Release(QJsonObject(), 500);
    held_.clear();
    // The event thread is stopped and the router's receivers cleared before the list is destroyed,
    // because the receiver lambda hands out rooms_.get().
    thread_.reset();
    EventRouter::GetInstance()->SetReceivers(EventRouter::Receivers());
    rooms_.reset();
    service_.ClearScripts();
    service_.ReleaseHeld();
    // A chat window deletes its own child windows with it: collect first, then delete.
    QList<QPointer<ChattingDlg>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* chat = qobject_cast<ChattingDlg*>(window))
            windows << chat;
    }
    for (const QPointer<ChattingDlg>& chat : qAsConst(windows))
        delete chat.data();
}

bool TestRoomListDlg::Load()
{
    // Unlike the room-actions Load, this waits only for room 504 and not for all answers.
    rooms_->ReloadRooms();
    return QTest::qWaitFor([this] { return rooms_->HasRoom(504); }, 10000);
}

void TestRoomListDlg::Listen()
{
    EventRouter::Receivers receivers;
    // The receiver is looked up on each event through the lambda, so it is always the list rooms_
    // holds at that moment.
    receivers.rooms = [this]() -> RoomEventReceiver* { return rooms_.get(); };
    EventRouter::GetInstance()->SetReceivers(receivers);
    thread_.reset(new ResponseEventThread);
    thread_->start();
    // Returns once the thread's first poll has reached the service, so events pushed later are not
    // missed before polling begins.
    QVERIFY(QTest::qWaitFor([&] { return service_.RequestCount(Role::Event) >= 1; }, 10000));
}

QJsonObject TestRoomListDlg::Act(quint64 user, const QByteArray& method, const QString& path, const QJsonObject& body)
{
    // A token is issued for the given user on each call. The service's CA is added so the HTTPS
    // handshake with the local service succeeds.
    const ServiceState::Token token = service_.State().IssueToken(user);
    QNetworkRequest request(QUrl(service_.BaseUrl(Role::Edge) + path));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(ssl.caCertificates() + QSslCertificate::fromData(service_.CaCertificatePem()));
    request.setSslConfiguration(ssl);
    request.setRawHeader("Authorization", "Bearer " + token.accessToken.toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    // A GET carries no body (a server leaves an unread one in front of the next request).
    QNetworkReply* reply = body.isEmpty() ? manager_.sendCustomRequest(request, method)
                                          : manager_.sendCustomRequest(request, method, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
    const QByteArray bytes = reply->readAll();
    const QJsonObject answer = QJsonDocument::fromJson(bytes).object();
    // A failed request only logs a warning. The JSON of the body is still returned, empty if it
    // did not parse.
    if (reply->error() != QNetworkReply::NoError)
        qWarning("%s %s: %s %s", method.constData(), qPrintable(path), qPrintable(reply->errorString()), bytes.constData());
    // The reply belongs to manager_, so it is deleted later rather than at once.
    reply->deleteLater();
    return answer;
}

std::shared_ptr<HeldAnswer> TestRoomListDlg::HoldRoomAnswer(quint64 room)
{
    auto held = std::make_shared<HeldAnswer>();
    held_ << held;
    // The script applies to one request only. Its handler runs on the service's thread, polling
    // every 5 ms until released; after 30000 ms it gives up and answers with what it holds, an
    // empty object and 200 unless released.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/%1").arg(room),
                    LocalService::Handler([held](const LocalService::Request&, ServiceState&) {
                        held->asked = true;
                        QElapsedTimer waited;
                        waited.start();
                        while (!held->released && waited.elapsed() < 30000)
                            QThread::msleep(5);
                        QMutexLocker lock(&held->mutex);
                        return Response::Json(held->body, held->code);
                    }),
                    1);
    return held;
}

quint64 TestRoomListDlg::PostAs(quint64 user, quint64 room, const QString& text)
{
    const QJsonObject answer =
        Act(user, "POST", QStringLiteral("/v3/message/%1").arg(room), QJsonObject{{QStringLiteral("content"), text}});
    return answer.value(QStringLiteral("msg")).toVariant().toULongLong();
}

void TestRoomListDlg::SetServiceRoomState(quint64 room, int state)
{
    // The state is changed for every entry with this room id. Ids are JSON numbers, so they are
    // read as doubles and converted.
    service_.State().Update([room, state](QJsonObject& data) {
        QJsonArray rooms = data.value(QStringLiteral("rooms")).toArray();
        for (int i = 0; i < rooms.size(); ++i) {
            QJsonObject entry = rooms.at(i).toObject();
            if (quint64(entry.value(QStringLiteral("room")).toDouble()) == room) {
                entry.insert(QStringLiteral("state"), state);
                rooms.replace(i, entry);
            }
        }
        data.insert(QStringLiteral("rooms"), rooms);
    });
}

void TestRoomListDlg::PushChatEvent(const char* action, quint64 room, quint64 user, quint64 msg)
{
    // Events always go to kMe.
    service_.State().PushEventToUser(
        kMe, QJsonObject{{QStringLiteral("type"), QStringLiteral("chat.") + QLatin1String(action)},
                         {QStringLiteral("chat"), QJsonObject{{QStringLiteral("team"), 1},
                                                             {QStringLiteral("room"), qint64(room)},
                                                             {QStringLiteral("msg"), qint64(msg)},
                                                             {QStringLiteral("user"), qint64(user)}}}});
}

QStringList TestRoomListDlg::BoxTexts() const
{
    QStringList texts;
    for (const msgbox_call& call : boxes_)
        texts << call.title + QLatin1Char('/') + call.text;
    return texts;
}

// ---- loading

void TestRoomListDlg::reloadFillsTheListSorted()
{
    rooms_->show();  // the first show loads
    QTRY_VERIFY_WITH_TIMEOUT(rooms_->HasRoom(504), 10000);
    const auto requests = service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/rooms"));
    QCOMPARE(requests.size(), 1);
    // One request for the whole list, with type=all.
    QCOMPARE(requests.first().target, QByteArray("/v3/rooms?type=all"));
    // Unread rooms newest first, then read ones; the left room is listed but takes no height; the rooms without messages follow by age.
    QCOMPARE(RoomOrder(*rooms_), (QList<quint64>{506, 502, 507, 503, 504, 505, 520, 521}));
    // The left room 505 is in the model, but its row has zero height.
    QCOMPARE(rooms_->GetRoomList()->visualRect(rooms_->GetModel()->FindRow(505)).height(), 0);
    // The host records every badge list and count it is handed. A load yields one count of 6.
    QCOMPARE(host_.badges, (QList<int>{0, 6}));
    QCOMPARE(host_.counts, QList<int>{6});
    QVERIFY(rooms_->GetRoomList()->updatesEnabled());
    // The records as the service sent them: members without oneself, the long text cut.
    const RoomListEntry* direct = rooms_->FindRoom(502);
    // Room 502's members come without the signed-in user, and its message type is kept as the
    // service sent it.
    QCOMPARE(direct->users, QVector<quint64>{103});
    QCOMPARE(direct->msgtype, 2);
    QVERIFY(rooms_->FindRoom(504)->cut);
    QVERIFY(!AlertStore::GetInstance()->IsRoomAlertOn(503));
    QVERIFY(AlertStore::GetInstance()->IsRoomAlertOn(502));
    // The name of 504 is built by joining its members' names with commas.
    QCOMPARE(RoomListDlg::MakeRoomName(1, rooms_->FindRoom(504)->name, rooms_->FindRoom(504)->users),
             QStringLiteral("Liam O'Connor,Omar Haddad,Wei Chen"));
    // A second show loads nothing.
    rooms_->hide();
    // The earlier show already loaded the list, so showing it again sends no second GET of
    // /v3/rooms.
    rooms_->show();
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/rooms")).size(), 1);
}

void TestRoomListDlg::failedReloadKeepsTheRows()
{
    QVERIFY(Load());
    const QList<quint64> before = RoomOrder(*rooms_);
    // During a failed reload the list stops updating its view, turns updates back on after the
    // error, keeps its rows and shows no box.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/rooms"), Answer(Response::Error(500, "server_error")));
    rooms_->ReloadRooms();
    QVERIFY(!rooms_->GetRoomList()->updatesEnabled());
    QTRY_VERIFY(rooms_->GetRoomList()->updatesEnabled());
    QCOMPARE(RoomOrder(*rooms_), before);
    QVERIFY(boxes_.isEmpty());
    // Without a token nothing is sent and the list takes updates at once.
    Holvikapi::SetAccessToken(QString());
    // With an empty token no request goes out, so updates are never turned off.
    rooms_->ReloadRooms();
    QVERIFY(rooms_->GetRoomList()->updatesEnabled());
}

void TestRoomListDlg::emptyReloadClearsTheBadges()
{
    QVERIFY(Load());
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/rooms"),
                    Answer(Response::Json(QJsonObject{{QStringLiteral("rooms"), QJsonArray()}})));
    // The host is reset so the zeros come only from this empty reload.
    host_ = Host();
    rooms_->ReloadRooms();
    QTRY_COMPARE(rooms_->GetModel()->rowCount(), 0);
    QCOMPARE(host_.badges, (QList<int>{0, 0}));
    QCOMPARE(host_.counts, QList<int>{0});
}

void TestRoomListDlg::partialUpdateCopiesOnlyItsGroups()
{
    QVERIFY(Load());
    const RoomListEntry before = *rooms_->FindRoom(507);
    RoomListEntry change = before;
    change.newcount = 0;
    change.newmsg = 77;
    change.name = QStringLiteral("Renamed");
    change.content = QStringLiteral("changed");
    change.users = {104};
    QSignalSpy changed(rooms_->GetStore(), &RoomStore::sig_roomChanged);
    // Under the Unread group only newcount and newmsg are copied. The name, content and users stay
    // as they were, and one sig_roomChanged is sent with 507 and Unread.
    rooms_->UpdateRoom(change, RoomStore::Unread);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toULongLong(), quint64(507));
    QCOMPARE(changed.first().at(1).value<RoomStore::Fields>(), RoomStore::Fields(RoomStore::Unread));
    const RoomListEntry* after = rooms_->FindRoom(507);
    QCOMPARE(after->newcount, 0);
    QCOMPARE(after->newmsg, quint64(77));
    QCOMPARE(after->name, before.name);
    QCOMPARE(after->content, before.content);
    QCOMPARE(after->users, before.users);
    // The order follows at the next count.
    rooms_->UpdateUnreadCount(507);
    // The order is not redone by UpdateRoom. Here 507, now with no unread, moves below 504 among
    // the read rooms, and the count drops to 3.
    QCOMPARE(RoomOrder(*rooms_), (QList<quint64>{506, 502, 503, 504, 507, 505, 520, 521}));
    QCOMPARE(host_.counts.last(), 3);
    // A room that is not listed: nothing changes.
    RoomListEntry unlisted = Room(999, 1, 2, {104});
    // An unlisted room is added neither to the list nor to the store.
    rooms_->UpdateRoom(unlisted, RoomStore::Unread);
    QVERIFY(!rooms_->HasRoom(999));
    QVERIFY(!rooms_->GetStore()->Find(999));
}

// ---- room events through the poll

void TestRoomListDlg::messageOfAListedRoom()
{
    QVERIFY(Load());
    Listen();
    // Room 504's next GET is held, so the event's own effect can be checked before the room answer
    // comes.
    const auto held = HoldRoomAnswer(504);
    const quint64 msg = PostAs(104, 504, QStringLiteral("Review moved to Friday"));
    QVERIFY(msg != 0);
    // The row names the new sender before the service answers.
    QTRY_COMPARE_WITH_TIMEOUT(rooms_->FindRoom(504)->msg, msg, 10000);
    // The event alone sets the message id and sender; content and order wait for the answer.
    QCOMPARE(rooms_->FindRoom(504)->user, quint64(104));
    QTRY_VERIFY(held->asked);
    QVERIFY(rooms_->FindRoom(504)->content != QStringLiteral("Review moved to Friday"));
    QCOMPARE(RoomOrder(*rooms_).first(), quint64(506));
    // The answer fills the row, moves it up and counts it; someone else's message in a room
    // with alerts on and no window is announced.
    held->Release(RoomNow(504));
    // Released with the service's current record, the row takes the text and one unread. It moves
    // to the top, the count rises to 7, 504 is announced once, and nothing flashes.
    QTRY_COMPARE(rooms_->FindRoom(504)->content, QStringLiteral("Review moved to Friday"));
    QCOMPARE(rooms_->FindRoom(504)->newcount, 1);
    QCOMPARE(RoomOrder(*rooms_).first(), quint64(504));
    QCOMPARE(host_.counts.last(), 7);
    QCOMPARE(host_.badges.last(), 7);
    QCOMPARE(host_.notified, QList<quint64>{504});
    QVERIFY(flashed_.isEmpty());
}

void TestRoomListDlg::messageOfAnUnlistedRoom()
{
    QVERIFY(Load());
    Listen();
    // The room is removed from the model only. The next message must bring it back through the
    // room answer.
    rooms_->GetModel()->RemoveRoom(506);  // as if it had never been listed
    const auto held = HoldRoomAnswer(506);
    const quint64 msg = PostAs(107, 506, QStringLiteral("Thursday, 3 pm?"));
    QTRY_VERIFY_WITH_TIMEOUT(held->asked, 10000);
    QVERIFY(!rooms_->HasRoom(506));
    held->Release(RoomNow(506));
    QTRY_VERIFY(rooms_->HasRoom(506));
    QCOMPARE(rooms_->FindRoom(506)->msg, msg);
    // The row comes back from the service record, with two unread, at the top.
    QCOMPARE(rooms_->FindRoom(506)->newcount, 2);
    QCOMPARE(RoomOrder(*rooms_).first(), quint64(506));
    QCOMPARE(host_.counts.last(), 7);
    QCOMPARE(host_.notified, QList<quint64>{506});
}

void TestRoomListDlg::ownMessageOrAlertsOffAnnounceNothing_data()
{
    QTest::addColumn<quint64>("sender");
    QTest::addColumn<quint64>("room");
    QTest::addColumn<bool>("window");
    QTest::newRow("own message") << kMe << quint64(502) << false;
    QTest::newRow("own message, window open") << kMe << quint64(502) << true;
    // Room 503 is the one with alerts off, as reloadFillsTheListSorted checks.
    QTest::newRow("alerts off") << quint64(110) << quint64(503) << false;
    QTest::newRow("alerts off, window open") << quint64(110) << quint64(503) << true;
}

void TestRoomListDlg::ownMessageOrAlertsOffAnnounceNothing()
{
    QFETCH(quint64, sender);
    QFETCH(quint64, room);
    QFETCH(bool, window);
    QVERIFY(Load());
    Listen();
    // true opens the window minimised, as oneWindowPerRoom shows.
    const QPointer<ChattingDlg> chat = window ? rooms_->OpenChatRoom(room, true, ChatOpenInfo()) : nullptr;
    const QString text = QStringLiteral("From %1").arg(sender);
    const quint64 msg = PostAs(sender, room, text);
    QTRY_COMPARE_WITH_TIMEOUT(rooms_->FindRoom(room)->content, text, 10000);
    QCOMPARE(rooms_->FindRoom(room)->msg, msg);
    // After every answer is back, neither the own message nor a room with alerts off is announced
    // or flashed, with or without a window.
    QVERIFY(WaitForRequestsBack());
    QVERIFY(host_.notified.isEmpty());
    QVERIFY(flashed_.isEmpty());
    if (window) {
        QVERIFY(chat);
        // The window shows the message as its room's last one.
        QTRY_COMPARE(chat->LastMessageRecord().msg, msg);
        QCOMPARE(chat->LastMessageRecord().content, text);
    }
}

void TestRoomListDlg::activeWindowFlashedUnlessPickerShown()
{
    QVERIFY(Load());
    Listen();
    const QPointer<ChattingDlg> chat = rooms_->OpenChatRoom(502, false, ChatOpenInfo());
    QVERIFY(chat);
    QApplication::setActiveWindow(chat);
    QTRY_VERIFY(chat->isActiveWindow());

    // The chat window shows the message (and tells the list) before the list's own answer of the
    // room comes: the list has handled the message once it handed the window its record.
    chat->OnEmojiPick();
    // Phase one: while the emoji picker is shown in the active window, a message neither flashes
    // nor announces.
    QVERIFY(chat->IsEmojiPickerVisible());
    PostAs(103, 502, QStringLiteral("one"));
    QTRY_COMPARE_WITH_TIMEOUT(chat->LastMessageRecord().content, QStringLiteral("one"), 10000);
    QTRY_COMPARE(rooms_->FindRoom(502)->content, QStringLiteral("one"));
    QVERIFY(WaitForRequestsBack());
    QVERIFY(flashed_.isEmpty());
    QVERIFY(host_.notified.isEmpty());

    // Phase two: with the picker closed and the window active, the window is flashed once but not
    // announced.
    chat->OnEmojiPick();
    QVERIFY(!chat->IsEmojiPickerVisible());
    QApplication::setActiveWindow(chat);
    QTRY_VERIFY(chat->isActiveWindow());
    PostAs(103, 502, QStringLiteral("two"));
    QTRY_COMPARE_WITH_TIMEOUT(chat->LastMessageRecord().content, QStringLiteral("two"), 10000);
    QTRY_COMPARE(rooms_->FindRoom(502)->content, QStringLiteral("two"));
    QTRY_COMPARE(flashed_, QList<QWidget*>{chat.data()});
    QVERIFY(host_.notified.isEmpty());  // the window is the active one

    // Phase three: with another window active, the chat is flashed again and 502 is announced
    // once.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!chat->isActiveWindow());
    PostAs(103, 502, QStringLiteral("three"));
    QTRY_COMPARE_WITH_TIMEOUT(chat->LastMessageRecord().content, QStringLiteral("three"), 10000);
    QTRY_COMPARE(rooms_->FindRoom(502)->content, QStringLiteral("three"));
    QTRY_COMPARE(flashed_.size(), 2);
    QTRY_COMPARE(host_.notified, QList<quint64>{502});
}

void TestRoomListDlg::readsByOthersAskNothing()
{
    QVERIFY(Load());
    Listen();
    // The signed-in user has read room 502 elsewhere.
    service_.State().Update([](QJsonObject& data) {
        QJsonObject reads = data.value(QStringLiteral("room_reads")).toObject();
        QJsonObject room = reads.value(QStringLiteral("502")).toObject();
        room.insert(QStringLiteral("101"), 9006);
        reads.insert(QStringLiteral("502"), room);
        data.insert(QStringLiteral("room_reads"), reads);
    });
    // The read mark is set in the service before the events. Reads by others (103 in 502, 104 in
    // 507) make no request. The user's own read brings one GET of 502, whose answer shows nothing
    // unread, and the count falls to 4.
    PushChatEvent("read", 502, 103);
    PushChatEvent("read", 507, 104);
    PushChatEvent("read", 502, kMe);
    QTRY_COMPARE_WITH_TIMEOUT(rooms_->FindRoom(502)->newcount, 0, 10000);
    QCOMPARE(RoomRequests(502), 1);
    QCOMPARE(RoomRequests(507), 0);
    QCOMPARE(host_.counts.last(), 4);
    QCOMPARE(host_.badges.last(), 4);
    QVERIFY(host_.notified.isEmpty());
}

void TestRoomListDlg::leftRoomClosesItsWindowReloadDoesNot()
{
    QVERIFY(Load());
    Listen();
    const QPointer<ChattingDlg> chat = rooms_->OpenChatRoom(502, false, ChatOpenInfo());
    QVERIFY(chat);
    // A full reload marks 502 left in the list and in the open window, but keeps the window open.
    SetServiceRoomState(502, 0);
    rooms_->ReloadRooms();
    QTRY_COMPARE_WITH_TIMEOUT(rooms_->FindRoom(502)->state, 0, 10000);
    QVERIFY(WaitForRequestsBack());
    QVERIFY(chat);
    QCOMPARE(chat->room_().state, 0);
    // Only the detach event closes the window. The room stays listed with state 0.
    PushChatEvent("detach", 502, kMe);
    QTRY_VERIFY_WITH_TIMEOUT(!chat, 10000);
    QVERIFY(!rooms_->FindChattingDlg(502));
    QCOMPARE(rooms_->FindRoom(502)->state, 0);  // still listed, without height
}

// A refresh of one room (a chat window's request, a failed send, a leave from the list) closes
// the window of a room the user has left since it opened, also when a full reload (which closes
// nothing) has marked the room left before; a window opened on a room left before, to read it,
// stays.
void TestRoomListDlg::refreshClosesOnlyAWindowWhoseRoomWasLeftSince_data()
{
    QTest::addColumn<quint64>("room");
    QTest::addColumn<bool>("reloadFirst");
    QTest::addColumn<bool>("closes");
    QTest::newRow("left since it opened") << quint64(502) << false << true;
    QTest::newRow("left since it opened, a full reload first") << quint64(502) << true << true;
    QTest::newRow("left before it opened") << quint64(505) << false << false;
}

void TestRoomListDlg::refreshClosesOnlyAWindowWhoseRoomWasLeftSince()
{
    QFETCH(quint64, room);
    QFETCH(bool, reloadFirst);
    QFETCH(bool, closes);
    QVERIFY(Load());
    const QPointer<ChattingDlg> chat = rooms_->OpenChatRoom(room, false, ChatOpenInfo());
    QVERIFY(chat);
    // The open window's state is 1 for 502 and 0 for 505, which the user had left before it
    // opened.
    QCOMPARE(chat->room_().state, closes ? 1 : 0);
    SetServiceRoomState(room, 0);
    if (reloadFirst) {
        rooms_->ReloadRooms();
        QTRY_COMPARE_WITH_TIMEOUT(chat->room_().state, 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!rooms_->IsRequestPending(), 10000);
        QVERIFY(chat);
    }
    // A refresh of one room. The list counts its request as pending until the answer is folded in.
    rooms_->GetStore()->RequestRefresh(room);
    // The list's request counts until its answer has been folded in (the window asks for the room
    // on its own as well).
    QVERIFY(rooms_->IsRequestPending());
    QTRY_VERIFY_WITH_TIMEOUT(!rooms_->IsRequestPending(), 10000);
    if (closes) {
        QTRY_VERIFY_WITH_TIMEOUT(!chat, 10000);
        QVERIFY(!rooms_->FindChattingDlg(room));
    } else {
        QVERIFY(WaitForRequestsBack());
        QVERIFY(chat);
        QVERIFY(chat->isVisible());
        QCOMPARE(rooms_->FindChattingDlg(room), chat.data());
    }
    QCOMPARE(rooms_->FindRoom(room)->state, 0);
}

void TestRoomListDlg::goneRoomLeavesListAndWindow()
{
    QVERIFY(Load());
    Listen();
    // The same room is checked with three kinds of event. It is reloaded first when an earlier
    // pass removed it.
    for (const char* action : {"message", "room", "read"}) {
        const quint64 room = 502;
        if (!rooms_->HasRoom(room)) {
            rooms_->ReloadRooms();
            QTRY_VERIFY_WITH_TIMEOUT(rooms_->HasRoom(room), 10000);
        }
        const QPointer<ChattingDlg> chat = rooms_->OpenChatRoom(room, true, ChatOpenInfo());
        QVERIFY(chat);
        // Every room request is answered "gone" until the room has left: the chat window's own
        // request may come first and must not use up the answer meant for the list.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/502"), Answer(Response::Error(404, "not_found")));
        // A read event uses the signed-in user, because reads by others ask nothing. The 404
        // script stays until ClearScripts, so every GET of 502 in this pass answers gone.
        PushChatEvent(action, room, std::strcmp(action, "read") == 0 ? kMe : 103, 9006);
        QTRY_VERIFY2_WITH_TIMEOUT(!rooms_->HasRoom(room), action, 10000);
        QTRY_VERIFY2(!chat, action);
        service_.ClearScripts();
        // After the room goes, the count is 4 and nothing is announced.
        QCOMPARE(host_.counts.last(), 4);
        QVERIFY(host_.notified.isEmpty());
    }
}

void TestRoomListDlg::lateOlderAnswerChangesNothing()
{
    QVERIFY(Load());
    Listen();
    const auto held = HoldRoomAnswer(504);
    // The list's own request of 504 is held. The hold covers only one request, so the request made
    // for the new message is answered at once.
    rooms_->RequestRoom(504);
    QTRY_VERIFY_WITH_TIMEOUT(held->asked, 10000);
    const QJsonObject older = RoomNow(504);
    const quint64 msg = PostAs(104, 504, QStringLiteral("newer"));
    QTRY_COMPARE_WITH_TIMEOUT(rooms_->FindRoom(504)->content, QStringLiteral("newer"), 10000);
    QCOMPARE(host_.notified, QList<quint64>{504});
    const QList<int> counts = host_.counts;
    const int requests = RoomRequests(504);
    // The older answer arrives last. It sends no new request and changes none of the message,
    // content, unread, announcement or counts.
    held->Release(older);
    QTRY_VERIFY(service_.RequestCount(Role::Edge) > 0);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(RoomRequests(504), requests);
    QCOMPARE(rooms_->FindRoom(504)->msg, msg);
    QCOMPARE(rooms_->FindRoom(504)->content, QStringLiteral("newer"));
    QCOMPARE(rooms_->FindRoom(504)->newcount, 1);
    QCOMPARE(host_.notified, QList<quint64>{504});
    QCOMPARE(host_.counts, counts);
    QVERIFY(flashed_.isEmpty());
}

// ---- chats with people

void TestRoomListDlg::groupRoomOfThePeopleOpensWithoutACall_data()
{
    QTest::addColumn<QVector<quint64>>("users");
    QTest::addColumn<QByteArray>("body");
    // The same three people in another order match room 504, so no room is posted. Other sets post
    // their ids as strings.
    QTest::newRow("the three, in another order") << QVector<quint64>{108, 104, 105} << QByteArray();
    QTest::newRow("one more") << QVector<quint64>{104, 105, 108, 109}
                              << QByteArray(R"({"users":["104","105","108","109"]})");
    QTest::newRow("one less") << QVector<quint64>{104, 105} << QByteArray(R"({"users":["104","105"]})");
}

void TestRoomListDlg::groupRoomOfThePeopleOpensWithoutACall()
{
    QFETCH(QVector<quint64>, users);
    QFETCH(QByteArray, body);
    QVERIFY(Load());
    service_.ClearRequests();
    // ChatOpenInfo carries the text the window sends once it has loaded.
    rooms_->StartChat(1, 0, users, ChatOpenInfo(QStringLiteral("Hi all"), {}, 0));
    if (body.isEmpty()) {
        ChattingDlg* chat = rooms_->FindChattingDlg(504);
        QVERIFY(chat);
        QVERIFY(chat->isVisible());
        QCOMPARE(chat->room_().room, quint64(504));
        // Once loaded, the window sends the text.
        QTRY_VERIFY_WITH_TIMEOUT(Sent(504, QStringLiteral("Hi all")), 10000);
        // No room asked for: only the opened window loads its own.
        QVERIFY(WaitForRequestsBack());
        // Only the window's own loading happens: no room is posted.
        QCOMPARE(RoomPosts(), 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(RoomPosts(), 1, 10000);
    QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/1")).first().body, body);
    // The service makes a room that the list does not hold yet: its window opens with the text.
    ChattingDlg* chat = nullptr;
    // Takes the first chat window found. At this point it can only be the new room's window.
    QTRY_VERIFY((chat = [&]() -> ChattingDlg* {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<ChattingDlg*>(window))
                return found;
        }
        return nullptr;
    }()));
    // The new room is not listed but is found by its window, as a type 2 room with state 1 and the
    // given users.
    QVERIFY(!rooms_->HasRoom(chat->room_().room));
    QCOMPARE(rooms_->FindChattingDlg(chat->room_().room), chat);
    QCOMPARE(chat->room_().roomtype, 2);
    QCOMPARE(chat->room_().state, 1);
    QCOMPARE(chat->room_().users, users);
    QTRY_VERIFY_WITH_TIMEOUT(Sent(chat->room_().room, QStringLiteral("Hi all")), 10000);
}

void TestRoomListDlg::leftDirectRoomReopened_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("state");
    QTest::newRow("approved member") << QStringLiteral("approval") << true << 1;
    QTest::newRow("blocked member") << QStringLiteral("block") << false << 0;
}

void TestRoomListDlg::leftDirectRoomReopened()
{
    QFETCH(QString, status);
    QFETCH(bool, asked);
    QFETCH(int, state);
    QVERIFY(Load());
    // The member's status is set directly in the team pool before the chat is started.
    TeamPool::GetUser(1, 109)->status = status;
    service_.ClearRequests();
    QCOMPARE(rooms_->FindRoom(505)->state, 0);
    // For the left one-to-one room 505, an approved member brings a room post and state 1. A
    // blocked member brings no post: the window opens on the left room, state 0.
    rooms_->StartChat(1, 505, {109}, ChatOpenInfo());
    if (asked) {
        QTRY_COMPARE_WITH_TIMEOUT(RoomPosts(), 1, 10000);
        QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/1")).first().body,
                 QByteArray(R"({"users":["109"]})"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(rooms_->FindChattingDlg(505), 10000);
    QCOMPARE(rooms_->FindChattingDlg(505)->room_().state, state);
    QCOMPARE(rooms_->FindRoom(505)->state, state);
    if (!asked) {
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(RoomPosts(), 0);
    }
}

void TestRoomListDlg::refusals_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    // Each refusal maps to one box: 413 with or without a limit, 403 with no users or with every
    // invited user, and any other status as an unknown error.
    QTest::newRow("413 without a limit") << 413 << QByteArray(R"({"error":"max_usercount"})")
                                         << QStringLiteral("Notice/Too many members.");
    QTest::newRow("413 with 100") << 413 << QByteArray(R"({"error":"max_usercount","max_usercount":100})")
                                  << QStringLiteral("Notice/You cannot invite more than 100 people.");
    QTest::newRow("403 without users") << 403 << QByteArray(R"({"error":"forbidden"})")
                                       << QStringLiteral("Notice/You do not have permission.");
    QTest::newRow("403 every user") << 403 << QByteArray(R"({"error":"invalid_users","invalid_users":[104,105,106]})")
                                    << QStringLiteral("Notice/This user cannot be invited.");
    QTest::newRow("500") << 500 << QByteArray(R"({"error":"server_error"})")
                         << QStringLiteral("Error/Unknown error has occurred.");
}

void TestRoomListDlg::refusals()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    QVERIFY(Load());
    service_.Script(Role::Edge, "POST", QStringLiteral("/v3/room/1"),
                    Answer(Response::Text(body, status, "application/json")));
    rooms_->StartChat(1, 0, {104, 105, 106}, ChatOpenInfo());
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(), QStringList{shown}, 10000);
    // The box belongs to the list and offers only Ok.
    QCOMPARE(boxes_.first().parent, rooms_.get());
    QCOMPARE(boxes_.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(WaitForRequestsBack());
    // One post and no chat window after a refusal.
    QCOMPARE(RoomPosts(), 1);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ChattingDlg*>(window));
}

void TestRoomListDlg::someRefusedAsksAndResends()
{
    QVERIFY(Load());
    const QString question =
        QStringLiteral("Notice/Some people cannot be invited. Do you want to go on without them?");
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        service_.ClearRequests();
        boxes_.clear();
        answers_ = {answer};
        // The refusal applies once, so a resend gets the service's normal answer.
        Answer refused(Response::Text(R"({"error":"invalid_users","invalid_users":[104,105]})", 403, "application/json"));
        refused.times = 1;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/room/1"), refused);
        rooms_->StartChat(1, 0, {104, 105, 106}, ChatOpenInfo());
        QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(), QStringList{question}, 10000);
        QCOMPARE(boxes_.first().yes_text, QStringLiteral("Yes"));
        QCOMPARE(boxes_.first().no_text, QStringLiteral("No"));
        // On No, nothing is sent again.
        if (answer == QMessageBox::No) {
            QVERIFY(WaitForRequestsBack());
            QCOMPARE(RoomPosts(), 1);
            continue;
        }
        // On Yes, the post is resent with only the allowed user, 106. A one-to-one room (roomtype
        // 1) then opens.
        QTRY_COMPARE(RoomPosts(), 2);
        QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/1")).last().body,
                 QByteArray(R"({"users":["106"]})"));
        // The service's one-to-one room of the two opens.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::topLevelWidgets().isEmpty() && [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* chat = qobject_cast<ChattingDlg*>(window))
                    return chat->room_().users == QVector<quint64>{106} && chat->room_().roomtype == 1;
            }
            return false;
        }(), 10000);
    }
}

// ---- chat windows

void TestRoomListDlg::oneWindowPerRoom()
{
    QVERIFY(Load());
    // Room 0 and an unlisted room open nothing.
    QVERIFY(!rooms_->OpenChatRoom(0, false, ChatOpenInfo()));
    QVERIFY(!rooms_->OpenChatRoom(999, false, ChatOpenInfo()));
    const QPointer<ChattingDlg> chat = rooms_->OpenChatRoom(502, false, ChatOpenInfo());
    QVERIFY(chat);
    QVERIFY(chat->isVisible());
    // A window opened normally has not yet run the bot's first greeting.
    QVERIFY(!chat->botInitDone_);
    QCOMPARE(chat->GetTeam(), quint64(1));
    QCOMPARE(chat->room_().room, quint64(502));
    QVERIFY(chat->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!chat->parent());

    // Opened again: the same window, handed the text, the files and the message.
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))};
    // Opening the room again hands the text, files and message id to the same window.
    QCOMPARE(rooms_->OpenChatRoom(502, true, ChatOpenInfo(QStringLiteral("hello"), files, 9005)), chat.data());
    // The window sends the text and reloads around the message.
    QTRY_VERIFY_WITH_TIMEOUT(Sent(502, QStringLiteral("hello")), 10000);
    // Message 9005 shows up as the last part of the page request path.
    QTRY_VERIFY(!service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/messages/502/[0-9]+/[0-9]+/9005")).isEmpty());
    // A double click on the row opens the same one.
    rooms_->OnRoomListDoubleClick(rooms_->GetModel()->FindRow(502));
    // A double click on the row finds the same window, which is also the room's event receiver.
    QCOMPARE(rooms_->FindChattingDlg(502), chat.data());
    QCOMPARE(rooms_->FindChatWindowReceiver(502), static_cast<ChatWindowEventReceiver*>(chat.data()));

    // Minimised for an announcement: no greeting of a bot on the first show.
    ChattingDlg* announced = rooms_->OpenChatRoom(506, true, ChatOpenInfo());
    // A minimised open for an announcement marks the bot greeting as done.
    QVERIFY(announced->botInitDone_);
    QVERIFY(announced->isMinimized());
    QMap<quint64, QSet<quint64>> users;
    // Only windows that are not minimised give users; room 502's window gives 103 under team 1.
    rooms_->CollectOpenChatUsers(users);
    QCOMPARE(users.value(1), QSet<quint64>{103});
    QVERIFY(!users.contains(2));  // minimised
    // Opened again from the list: raised out of the task bar.
    QCOMPARE(rooms_->OpenChatRoom(506, false, ChatOpenInfo()), announced);
    // Opening from the list again returns the same window, no longer minimised.
    QVERIFY(!announced->isMinimized());
    QVERIFY(announced->isVisible());

    chat->close();
    QTRY_VERIFY(!chat);
    QVERIFY(!rooms_->FindChattingDlg(502));
    QVERIFY(rooms_->FindChattingDlg(506));
    // Closing the list closes its windows.
    const QPointer<ChattingDlg> left = announced;
    // The window of 502 is already gone. Closing the list deletes the rest.
    rooms_->close();
    QTRY_VERIFY(!left);
}

void TestRoomListDlg::returnOnTheSelectedRowOpensIt()
{
    // The first show loads the list. Return on the current row opens that room's window without
    // posting a room.
    rooms_->resize(300, 570);
    rooms_->show();
    QTRY_VERIFY_WITH_TIMEOUT(rooms_->HasRoom(503), 10000);
    RoomListView* list = rooms_->GetRoomList();
    list->setFocus();
    list->setCurrentIndex(rooms_->GetModel()->FindRow(503));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(rooms_->FindChattingDlg(503));
    QCOMPARE(RoomPosts(), 0);
}

void TestRoomListDlg::windowOpenedWhileLockedWaitsForTheUnlock()
{
    QVERIFY(Load());
    // While locked, a new window is made but stays hidden, and a second open of the same room with
    // text returns null.
    host_.locked = true;
    const QPointer<ChattingDlg> chat = rooms_->OpenChatRoom(502, false, ChatOpenInfo());
    QVERIFY(chat);
    QVERIFY(!chat->isVisible());
    QVERIFY(!rooms_->OpenChatRoom(502, false, ChatOpenInfo(QStringLiteral("x"), {}, 0)));
    host_.locked = false;
    QSignalSpy loaded(ChatLoaderOf(chat.data()), &ChatPageLoader::sig_Loaded);
    // The unlock shows the waiting window, minimised. The refused text is never sent.
    rooms_->OnUnLock();
    QVERIFY(chat->isVisible());
    // The refused text was never handed to the window.
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0, 10000);
    QVERIFY(!Sent(502, QStringLiteral("x")));
    QVERIFY(chat->isMinimized());
    // Only that unlock: a window hidden afterwards stays hidden.
    chat->hide();
    // Only the window waiting at that unlock is shown. A window hidden later stays hidden on a
    // second unlock.
    rooms_->OnUnLock();
    QVERIFY(!chat->isVisible());
}

void TestRoomListDlg::colleaguesWindowAnnouncesAndCounts()
{
    // The test's own list is dropped, so the one built by ChangeViewWidget is the only one. Its
    // host is the widget itself.
    rooms_.reset();
    ChangeViewWidget colleagues;
    RoomListDlg* rooms = colleagues.GetRoomListDlg();
    QCOMPARE(rooms->GetHost(), static_cast<RoomListHost*>(&colleagues));
    // Selecting view 1 shows the list. The first show loads it, and the widget counts 6
    // conversations.
    colleagues.OnSelectView(1);
    QVERIFY(!rooms->isHidden());
    colleagues.show();
    QTRY_VERIFY_WITH_TIMEOUT(rooms->HasRoom(504), 10000);
    QCOMPARE(colleagues.GetConversationsCount(), 6);
    const AnnouncementLog announced;
    // Nobody is signed in: no popup, no chat window, nothing flashed (the signed-in case is the
    // colleagues window's own test).
    colleagues.NotifyNewMessage(*rooms->FindRoom(506));
    // With nobody signed in, the announcement opens nothing, flashes nothing and logs nothing.
    QVERIFY(!rooms->FindChattingDlg(506));
    QVERIFY(flashed_.isEmpty());
    QVERIFY(announced.calls.isEmpty());
    // The counts went nowhere: without a main window no head was made to take them (it would have
    // put its own session's services in the place of the organisation's).
    QVERIFY(!HeadWidget::FindInstance());
    // No head widget was made, and the organisation session keeps the test's provider.
    QCOMPARE(OrgSession::GetInstance()->GetProvider(), static_cast<OrgSessionProvider*>(&session_));
    // ForceClose closes the widget before it leaves scope.
    colleagues.ForceClose();
}

QTEST_MAIN(TestRoomListDlg)
#include "tst_roomlistdlg.moc"
