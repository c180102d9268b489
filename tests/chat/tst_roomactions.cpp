// The room actions of the conversations list against the local service over a real socket: the
// room menu by selection and edition, the notification switch, the paced leave of several rooms
// with its progress, refusals and cancelling, dropped files, and the messages posted for other
// windows.

#include "tests/chat/RoomsFixture.h"
#include "tests/support/ChatWindowParts.h"
#include "tests/support/PastTimer.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"

#include "api/FileRecords.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "backup/BackupRoomDlg.h"
#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "chat/RoomListView.h"
#include "events/AlertStore.h"
#include "rooms/RoomListModel.h"
#include "transfer/FileDownloadDlg.h"
#include "transfer/P2P_TransferHost.h"
#include "widgets/MsgBox.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>

#include <memory>

using namespace RoomsFixture;

namespace {

// The main window's part between the transfers and the conversations list.
class ListTransferHost : public P2P_TransferHost
{
public:
    // The constructor registers this object through P2P_TransferHost::Set and the destructor sets
    // the host back to nullptr. Keep an instance on the stack of the one test that needs it, so no
    // host outlives that test.
    explicit ListTransferHost(RoomListDlg* rooms) : rooms_(rooms) { P2P_TransferHost::Set(this); }
    ~ListTransferHost() override { P2P_TransferHost::Set(nullptr); }
    // The overrides give neutral answers: no local address, never locked, and the tray and send
    // messages are dropped. Only the checked-files message goes on to the list.
    QString GetLocalIp() const override { return QString(); }
    bool IsAppLocked() const override { return false; }
    void ShowAfterUnlock(QWidget*) override {}
    void ShowTrayMessage(const QString&, const QString&) override {}
    void PostFileSendMessage(int, quint64, const QString&, const QString&) override {}
    // Checked files are passed straight to the list. downloadTellsTheRoom sees this as a message
    // posted to the room.
    void PostFileCheckedMessage(quint64 room, const QVector<file_info>& files) override
    {
        rooms_->PostFileCheckedMessage(room, files);
    }

private:
    // Not owned. The list must stay alive as long as this host is registered.
    RoomListDlg* rooms_;
};

}  // namespace

// Each test starts from a reset service, kMe signed in, the sample organisation, edition 4 and a
// shown, loaded list (see init). Message boxes never block, because the hook installed once in
// initTestCase records and answers them.
class TestRoomActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuByRowAndSelection();
    void menuOfTwoRowsInTypeThree();
    void notificationSwitchStoresTheFlag();
    void pacedLeaveOfThreeRooms();
    void cancellingStopsTheQueue();
    void refusedLeaveStopsTheQueue();
    void oneRoomShowsNoProgress();
    void drops_data();
    void drops();
    void checkedFilesMessage();
    void downloadTellsTheRoom_data();
    void downloadTellsTheRoom();
    void fileSendMessage();
    void backupOpensOneDialog();

private:
    bool Load();
    void Select(const QList<quint64>& rooms);
    // The menu is looked up by object name on every call, so it is the one the list holds now.
    // Entry needs the list to have created it already.
    QMenu* Menu() const { return rooms_->findChild<QMenu*>(QStringLiteral("roomMenu_")); }
    // Returns the first action whose text matches exactly, or nullptr. The texts are the English
    // ones loaded with the translator in initTestCase.
    QAction* Entry(const QString& text) const;
    QVector<LocalService::RecordedRequest> Deletes() const
    {
        // Every DELETE of any room path that the edge role received. Tests compare its size and
        // targets.
        return service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral("/v3/room/.*"));
    }
    // Each recorded box becomes "title/text", in the order the boxes were asked for. Tests compare
    // whole lists.
    QStringList BoxTexts() const;

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
    std::unique_ptr<RoomListDlg> rooms_;
    QList<msgbox_call> boxes_;
    // A queue of answers for the hook, taken from the front. When it is empty the hook answers
    // Yes, so a confirmation goes ahead unless a test queues No first.
    QList<QMessageBox::StandardButton> answers_;
};

void TestRoomActions::initTestCase()
{
    // The hook captures this and lives for the whole run. boxes_ and answers_ are therefore
    // cleared in init, not here.
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    session_.me = kMe;
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_ << call;
        return answers_.isEmpty() ? QMessageBox::Yes : answers_.takeFirst();
    });
}

void TestRoomActions::init()
{
    // The service is reset before the sign-in and the organisation are stored. The edition is
    // installed before the list is built; menuOfTwoRowsInTypeThree rebuilds the list after
    // installing edition 3.
    QVERIFY(ResetService(service_));
    SignIn(service_, kMe);
    StoreSampleOrganisation();
    InstallEdition(4);
    AlertStore::GetInstance()->Reset();
    SetShowExitRoom(true);
    boxes_.clear();
    answers_.clear();
    // One second between leaves by default: pacedLeaveOfThreeRooms checks gaps of at least 1000
    // ms. Other tests set a shorter delay before they start a leave.
    RoomListDlg::SetLeaveDelayForTest(1000);
    rooms_ = std::make_unique<RoomListDlg>();
    rooms_->SetHost(&host_);
    rooms_->resize(320, 700);
    rooms_->show();
    // A failed wait in Load makes init fail, so the test body does not run on a half-loaded list.
    QVERIFY(Load());
}

void TestRoomActions::cleanup()
{
    // The list goes first. Scripts are cleared so that one test's scripted answers cannot reach
    // the next.
    rooms_.reset();
    service_.ClearScripts();
    // A chat window deletes its own child windows with it: collect first, then delete.
    QList<QPointer<ChattingDlg>> windows;
    // Each window is held by QPointer. If deleting one window also deletes another in the list,
    // that pointer turns null, and deleting null does nothing.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* chat = qobject_cast<ChattingDlg*>(window))
            windows << chat;
    }
    for (const QPointer<ChattingDlg>& chat : qAsConst(windows))
        delete chat.data();
}

bool TestRoomActions::Load()
{
    // Load waits up to 10 s for rooms 504 and 505 to appear, then for all answers to come back. It
    // returns false if either wait times out.
    rooms_->ReloadRooms();
    // What the list asked is all in before a test wipes the record.
    return QTest::qWaitFor([this] { return rooms_->HasRoom(504) && rooms_->HasRoom(505); }, 10000) &&
           WaitForRequestsBack();
}

void TestRoomActions::Select(const QList<quint64>& rooms)
{
    RoomListView* view = rooms_->GetRoomList();
    // Extended selection lets several rows be selected at once. Clearing first makes the selection
    // exactly the given rooms.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->clearSelection();
    for (const quint64 room : rooms)
        view->selectionModel()->select(rooms_->GetModel()->FindRow(room), QItemSelectionModel::Select);
}

QAction* TestRoomActions::Entry(const QString& text) const
{
    for (QAction* action : Menu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QStringList TestRoomActions::BoxTexts() const
{
    QStringList texts;
    for (const msgbox_call& call : boxes_)
        texts << call.title + QLatin1Char('/') + call.text;
    return texts;
}

void TestRoomActions::menuByRowAndSelection()
{
    RoomListView* view = rooms_->GetRoomList();
    // An empty area: no menu.
    rooms_->OnRButtonClicked(view->viewport()->mapToGlobal(QPoint(5, 690)), QModelIndex());
    // OnRButtonClicked takes a global position and an index; an invalid index stands for a click
    // on empty space.
    QVERIFY(!Menu()->isVisible());
    // A left room, alone selected: the notification entry shown but disabled, leaving disabled.
    const QModelIndex left = rooms_->GetModel()->FindRow(505);
    // Room 505 is the left room, selected alone. The menu shows the notification entry but
    // disables both entries.
    Select({505});
    rooms_->OnRButtonClicked(view->viewport()->mapToGlobal(view->visualRect(left).center()), left);
    QVERIFY(Menu()->isVisible());
    QAction* alert = Entry(QStringLiteral("Notifications off"));
    QAction* leave = Entry(QStringLiteral("Leave chat room"));
    QVERIFY(alert && leave);
    QVERIFY(alert->isVisible());
    QVERIFY(!alert->isEnabled());
    QVERIFY(!leave->isEnabled());
    Menu()->hide();
    // An active room: both enabled; alerts on, so the entry is unchecked.
    const QModelIndex active = rooms_->GetModel()->FindRow(502);
    // The same QAction pointers are checked again. This passes only while the menu keeps its
    // actions between shows.
    Select({502});
    rooms_->OnRButtonClicked(view->viewport()->mapToGlobal(view->visualRect(active).center()), active);
    QVERIFY(alert->isEnabled());
    QVERIFY(leave->isEnabled());
    QVERIFY(!alert->isChecked());
    Menu()->hide();
}

void TestRoomActions::menuOfTwoRowsInTypeThree()
{
    // The assignment destroys init's list. The new one is built, shown and loaded under edition 3,
    // whose menu for two selected rows hides the notification entry and keeps leaving enabled.
    InstallEdition(3);
    rooms_ = std::make_unique<RoomListDlg>();
    rooms_->SetHost(&host_);
    rooms_->resize(320, 700);
    rooms_->show();
    QVERIFY(Load());
    RoomListView* view = rooms_->GetRoomList();
    Select({502, 504});
    const QModelIndex row = rooms_->GetModel()->FindRow(504);
    rooms_->OnRButtonClicked(view->viewport()->mapToGlobal(view->visualRect(row).center()), row);
    QVERIFY(Menu()->isVisible());
    QVERIFY(!Entry(QStringLiteral("Notifications off"))->isVisible());
    QVERIFY(Entry(QStringLiteral("Leave chat room"))->isEnabled());
    Menu()->hide();
}

void TestRoomActions::notificationSwitchStoresTheFlag()
{
    Select({504});
    const QModelIndex row = rooms_->GetModel()->FindRow(504);
    RoomListView* view = rooms_->GetRoomList();
    rooms_->OnRButtonClicked(view->viewport()->mapToGlobal(view->visualRect(row).center()), row);
    // Room 504 starts with alerts on. The trigger must send exactly one PUT of that room with the
    // body {"alert":0}, and the stored flag must then turn off; QTRY allows for the flag changing
    // later.
    QVERIFY(AlertStore::GetInstance()->IsRoomAlertOn(504));
    Entry(QStringLiteral("Notifications off"))->trigger();
    QTRY_VERIFY(!AlertStore::GetInstance()->IsRoomAlertOn(504));
    const auto puts = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v3/room/504"));
    QCOMPARE(puts.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(puts.first().body).object(), (QJsonObject{{QStringLiteral("alert"), 0}}));
    Menu()->hide();
}

void TestRoomActions::pacedLeaveOfThreeRooms()
{
    Select({502, 504, 507});
    // Three selected rooms get a single confirmation box, then a progress dialog owned by the list
    // whose maximum is the room count, 3.
    rooms_->OnExitChattingRoom();
    QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Confirm/Are you sure you want to leave the selected chat room?")});
    QPointer<QProgressDialog> progress = rooms_->findChild<QProgressDialog*>();
    QVERIFY(progress);
    QCOMPARE(progress->maximum(), 3);
    // The list starts with the current value, and each change of the bar is recorded. 0,1,2,3
    // means one step per room, and the dialog goes away (the QPointer becomes null) once the last
    // room is done.
    QList<int> values{progress->value()};
    QObject::connect(progress->findChild<QProgressBar*>(), &QProgressBar::valueChanged, [&](int value) { values << value; });
    QTRY_VERIFY_WITH_TIMEOUT(!progress, 10000);
    QCOMPARE(values, (QList<int>{0, 1, 2, 3}));
    const auto deletes = Deletes();
    QCOMPARE(deletes.size(), 3);
    // This edition leaves for good and in the query form, the display name encoded.
    QCOMPARE(deletes[0].target, QByteArray("/v3/room/502?name=Aiko%20Tanaka&delete=1"));
    QCOMPARE(deletes[1].target, QByteArray("/v3/room/504?name=Liam%20O%27Connor%2COmar%20Haddad%2CWei%20Chen&delete=1"));
    // Each DELETE must reach the service at least 1000 ms after the one before it, which is the
    // delay set in init.
    for (int i = 1; i < deletes.size(); ++i)
        QVERIFY2(deletes[i].receivedMs - deletes[i - 1].receivedMs >= 1000, "the next leave waits a second");
    // All three rooms leave the list once their leaves are answered.
    QTRY_VERIFY(!rooms_->HasRoom(502) && !rooms_->HasRoom(504) && !rooms_->HasRoom(507));
}

void TestRoomActions::cancellingStopsTheQueue()
{
    // A 300 ms pause keeps the test short but leaves time to cancel between the second DELETE and
    // the third.
    RoomListDlg::SetLeaveDelayForTest(300);
    Select({502, 504, 507});
    rooms_->OnExitChattingRoom();
    QPointer<QProgressDialog> progress = rooms_->findChild<QProgressDialog*>();
    QVERIFY(progress);
    // A value of 1 means the first room is done and the pause before the second has started.
    QTRY_COMPARE(progress->value(), 1);
    // The second goes out after the pause; cancel while it is under way.
    QTRY_COMPARE(Deletes().size(), 2);
    // Clicks the dialog's push button, its cancel button, while the second leave is under way.
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY(!progress);
    // The leave already sent still takes effect: 504 goes, even though the dialog is gone.
    QTRY_VERIFY(!rooms_->HasRoom(504));
    // A third leave would be on its way once the pause after the second is over.
    QVERIFY(WaitPastTimer(300));
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Deletes().size(), 2);
    QVERIFY(rooms_->HasRoom(507));
}

void TestRoomActions::refusedLeaveStopsTheQueue()
{
    RoomListDlg::SetLeaveDelayForTest(50);
    // Only the DELETE of 504 is scripted to fail with 500. 502, before it, is left normally.
    LocalService::ScriptedAnswer refused(Response::Json(QJsonObject{{QStringLiteral("error"), QStringLiteral("x")}}, 500));
    service_.Script(Role::Edge, "DELETE", QStringLiteral("/v3/room/504"), refused);
    Select({502, 504, 507});
    rooms_->OnExitChattingRoom();
    // Two boxes: the confirmation and the error for 504.
    QTRY_COMPARE(BoxTexts().size(), 2);
    QCOMPARE(BoxTexts().last(), QStringLiteral("Error/Unknown error has occurred."));
    QVERIFY(WaitPastTimer(50));
    QVERIFY(WaitForRequestsBack());
    // No third DELETE after the pause: the refusal stops the queue. The progress dialog is still
    // there.
    QCOMPARE(Deletes().size(), 2);
    QVERIFY(rooms_->findChild<QProgressDialog*>());
}

void TestRoomActions::oneRoomShowsNoProgress()
{
    // A single room is left with no progress dialog, but its DELETE still goes out.
    Select({507});
    rooms_->OnExitChattingRoom();
    QVERIFY(!rooms_->findChild<QProgressDialog*>());
    QTRY_COMPARE(Deletes().size(), 1);
    QTRY_VERIFY(!rooms_->HasRoom(507));
    // Left rooms and a No send nothing.
    Select({505});
    rooms_->OnExitChattingRoom();
    answers_ << QMessageBox::No;
    Select({504});
    rooms_->OnExitChattingRoom();
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Deletes().size(), 1);
}

void TestRoomActions::drops_data()
{
    // The answer is kept as an int and cast back to StandardButton. Cancel stands for a box closed
    // without a choice.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no") << int(QMessageBox::No) << false;
    QTest::newRow("closed") << int(QMessageBox::Cancel) << false;
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
}

void TestRoomActions::drops()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    answers_ << QMessageBox::StandardButton(answer);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("a.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a") == 1);
    file.close();
    QList<QUrl> files{QUrl::fromLocalFile(file.fileName())};
    // Requests are cleared so the storage check below sees only what the drop caused.
    service_.ClearRequests();
    rooms_->OnDropFile(507, files);
    // One notice asks about the named room, whatever the answer.
    QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Notice/Are you sure you want to send the file to Lunch club?")});
    ChattingDlg* window = rooms_->FindChattingDlg(507);
    // The chat window of 507 opens only on Yes. On No or Cancel nothing opens.
    QCOMPARE(window != nullptr, opened);
    // Once loaded, the window offers the file: the storage is asked first.
    if (window)
        QTRY_VERIFY(!service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/storage/.*")).isEmpty());
    // Unknown rooms ask nothing.
    rooms_->OnDropFile(999, files);
    // Dropping on an unlisted room shows no box, so the count stays at one.
    QCOMPARE(boxes_.size(), 1);
}

void TestRoomActions::checkedFilesMessage()
{
    file_info own;
    own.owner = kMe;
    own.name = QStringLiteral("mine.txt");
    // A list holding only the user's own file posts nothing. The QTRY_COMPARE below, which expects
    // exactly one post, checks this as well.
    rooms_->PostFileCheckedMessage(504, {own});
    file_info a;
    a.owner = 104;
    a.name = QStringLiteral("a.txt");
    file_info b = a;
    b.name = QStringLiteral("b.txt");
    // Own files are skipped, and the others are named in the order given, joined by ", ", in one
    // message to /v3/message/504/1.
    rooms_->PostFileCheckedMessage(504, {a, own, b});
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/504/1")).size(), 1);
    const auto post = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/504/1")).first();
    QCOMPARE(QJsonDocument::fromJson(post.body).object().value(QStringLiteral("content")).toString(),
             QStringLiteral("Checked 'a.txt, b.txt'."));
    // No window open: the room is asked again.
    QTRY_VERIFY(!service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/room/504")).isEmpty());
}

void TestRoomActions::downloadTellsTheRoom_data()
{
    // receipts sets the edition's download-receipt flag. A room of 0 means the file belongs to no
    // room.
    QTest::addColumn<bool>("receipts");
    QTest::addColumn<quint64>("room");
    QTest::addColumn<bool>("told");
    QTest::newRow("a room's file, receipts on") << true << quint64(504) << true;
    QTest::newRow("receipts off") << false << quint64(504) << false;
    QTest::newRow("no room") << true << quint64(0) << false;
}

// A downloaded file of a room: once the download dialog has it, the room hears that the user has
// checked it, where the edition asks for receipts.
void TestRoomActions::downloadTellsTheRoom()
{
    QFETCH(bool, receipts);
    QFETCH(quint64, room);
    QFETCH(bool, told);
    EditionConfig::GetInstance()->downloadReceipts_ = receipts;
    // The user settings for what the dialog does when it finishes are set off before it is shown.
    UserConfig::GetInstance()->SetCloseDownWnd(false);
    UserConfig::GetInstance()->SetDownFolderOpen(false);
    // While this host exists, checked files reach rooms_, which posts the receipt message.
    ListTransferHost transfers(rooms_.get());
    // The file role answers file f1 of team 1 with a short text body.
    service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/f1"),
                    Answer(Response::Text("report", 200, "application/octet-stream")));
    QTemporaryDir folder;
    file_info file;
    file.id = QStringLiteral("f1");
    file.name = QStringLiteral("report.txt");
    file.owner = 104;
    file.type = 1;
    file_download_info request;
    request.team = 1;
    request.room = room;
    request.files = {file};
    auto dialog = std::make_unique<FileDownloadDlg>();
    dialog->SetDownloadInfo(request);
    // The target folder must be accepted before the dialog is shown. The download runs after show.
    QVERIFY(dialog->SetDownloadPath(folder.path()));
    // Requests are cleared after setup, so posts counts only what the finished download caused.
    service_.ClearRequests();
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->IsCompleted(), 10000);
    const auto posts = [this] { return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/.*")); };
    if (!told) {
        // In the negative cases the test waits for every answer to come back before checking that
        // nothing was posted.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(posts().size(), 0);
        return;
    }
    // Exactly one post to room 504, naming the file as checked.
    QTRY_COMPARE(posts().size(), 1);
    QCOMPARE(posts().first().target, QByteArray("/v3/message/504/1"));
    QCOMPARE(QJsonDocument::fromJson(posts().first().body).object().value(QStringLiteral("content")).toString(),
             QStringLiteral("Checked 'report.txt'."));
}

void TestRoomActions::fileSendMessage()
{
    // The window of 502 opens normally. The test waits for its first page so the count of page
    // requests taken below is a stable baseline.
    ChattingDlg* window = rooms_->OpenChatRoom(502, false, ChatOpenInfo());
    QVERIFY(window);
    QSignalSpy loaded(ChatLoaderOf(window), &ChatPageLoader::sig_Loaded);
    QTRY_VERIFY(loaded.count() > 0);
    const auto pages = [this] {
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/messages/502/.*")).size();
    };
    const int before = pages();
    // Two calls: the one with 2 must post nothing and the one with 1 exactly one message, as the
    // count of 1 below shows.
    rooms_->PostFileSendMessage(2, 502, QStringLiteral("Aiko Tanaka"), QStringLiteral("a.txt\n"));
    rooms_->PostFileSendMessage(1, 502, QStringLiteral("Aiko Tanaka"), QStringLiteral("a.txt (1 KB)\n"));
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/502/1")).size(), 1);
    const auto post = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/502/1")).first();
    const QString rule(24, QLatin1Char('='));
    // The header names the sender (the signed-in user) and the receiver. It is followed by a rule
    // of 24 "=" characters, the file lines, and the rule again.
    QCOMPARE(QJsonDocument::fromJson(post.body).object().value(QStringLiteral("content")).toString(),
             QStringLiteral("[Send file] Complete (Mina Park -> Aiko Tanaka)\n") + rule + QStringLiteral("\na.txt (1 KB)\n") + rule);
    // The open window is told of the new message and asks for it.
    QTRY_VERIFY(pages() > before);
}

// The backup of the selected rooms opens the backup dialog with them and the chosen folder; a
// second request brings the same dialog up; without a folder nothing opens.
void TestRoomActions::backupOpensOneDialog()
{
    // Backup dialogs are found among the top-level windows, so the count shows how many the list
    // opened.
    const auto dialogs = [] {
        QList<BackupRoomDlg*> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<BackupRoomDlg*>(window))
                found << dialog;
        }
        return found;
    };
    // The host answers with this folder and counts how often it is asked.
    host_.backupFolder = settings_.filePath(QStringLiteral("backups"));
    host_.backupFolderAsks = 0;
    Select({504, 505});
    // One confirmation, one folder question, one visible dialog that deletes itself on close,
    // holding both rooms in either order and the chosen folder.
    rooms_->OnBackupChattingRoom();
    QCOMPARE(BoxTexts().last(), QStringLiteral("Confirm/Are you sure you want to back up the selected chat rooms?"));
    QCOMPARE(host_.backupFolderAsks, 1);
    QCOMPARE(dialogs().size(), 1);
    const QPointer<BackupRoomDlg> dialog = dialogs().first();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    const QVector<quint64> chosen = dialog->GetRoomIndexes();
    QVERIFY(chosen == (QVector<quint64>{504, 505}) || chosen == (QVector<quint64>{505, 504}));
    QCOMPARE(dialog->GetTargetFolder(), host_.backupFolder);

    room_info other;
    other.team = 1;
    other.room = 506;
    // A second backup while the dialog is open brings up the same dialog. It keeps its rooms and
    // does not ask for a folder again.
    rooms_->BackupRooms(rooms_.get(), {other});
    QCOMPARE(dialogs().size(), 1);
    QCOMPARE(dialog->GetRoomIndexes(), chosen);
    QCOMPARE(host_.backupFolderAsks, 1);

    // Closing deletes the dialog, since WA_DeleteOnClose is set.
    dialog->close();
    QTRY_VERIFY(!dialog);
    // With an empty folder the host is asked again, but no dialog opens.
    host_.backupFolder.clear();
    rooms_->BackupRooms(rooms_.get(), {other});
    QCOMPARE(host_.backupFolderAsks, 2);
    QVERIFY(dialogs().isEmpty());
}

QTEST_MAIN(TestRoomActions)
#include "tst_roomactions.moc"
