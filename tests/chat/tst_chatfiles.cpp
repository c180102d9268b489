// Sending files from the chat window against the local service over a real socket: the count,
// size, folder and capacity checks with their notices and peer-to-peer offers, the storage query
// and the uploads one after another with their rows and file messages, cancelling and failures,
// the relay answers, and each source of files (file button, pasted and captured images,
// emoticons, drops, the cloud chooser).

#include "tests/chat/ChatWindowFixture.h"

#include "api/StorageRecords.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "chat/RoomListDlg.h"
#include "image/PixPool.h"
#include "image/PreViewDlg.h"
#include "chat/MsgListItemDelegate.h"
#include "org/DepartmentTree.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "tests/support/ServiceCall.h"
#include "transfer/P2P_SessionManager.h"
#include "transfer/P2P_SessionRequest.h"
#include "transfer/P2P_SessionWidget.h"
#include "storage/MyCloudDlg.h"
#include "storage/MyCloudTreeWidget.h"
#include "storage/StorageStyle.h"
#include "widgets/FileChooser.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QMimeData>
#include <QtCore/QResource>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <memory>

using namespace ChatWindowFixture;

namespace QTest {
// Makes QCOMPARE on two QVector<int> values print both on a failure as comma-joined numbers, e.g.
// {2, -8} prints as "2,-8". QTest frees the returned text with delete[], which is why it is copied
// with qstrdup.
template <>
char* toString(const QVector<int>& kinds)
{
    QStringList texts;
    for (const int kind : kinds)
        texts << QString::number(kind);
    return qstrdup(qPrintable(texts.join(QLatin1Char(','))));
}
}  // namespace QTest

namespace {

// The requests `role` received since the last reset, one "METHOD target" a line (a failed
// "nothing reached" check says what did).
QByteArray ReceivedBy(const LocalService& service, Role role)
{
    QByteArray text;
    // Requests of other roles are left out; the rest keep the order in which the service lists
    // them.
    for (const LocalService::RecordedRequest& request : service.Requests()) {
        if (request.role == role)
            text += request.method + ' ' + request.target + '\n';
    }
    return text;
}

// 701: a group room with two colleagues (102 Jonas Berg, 103 Aiko Tanaka); 702: a group room of
// the same team with one of them.
// Whether the chooser's list rests and the thumbnail of each picture or video row on screen is in
// the picture pool (what the chooser fetches when its list comes to rest).
bool ChooserThumbnailsFetched(const MyCloudDlg& cloud)
{
    // An empty list or a running scroll timer counts as "not yet", so the caller keeps waiting
    // until the list has rows and has come to rest.
    const MyCloudTreeWidget* tree = cloud.Tree();
    if (tree->topLevelItemCount() == 0 || tree->IsScrollTimerRunning())
        return false;
    const QRect screen = tree->viewport()->rect();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        const file_info file = tree->FileOf(item);
        // Only rows of type 2 or 3 are checked. Rows with that owner, and rows wholly outside the
        // viewport, are skipped; they need no thumbnail for the list to count as fetched.
        if ((file.type != 2 && file.type != 3) || file.owner == kAllOnesId ||
            !tree->visualItemRect(item).intersects(screen))
            continue;
        // The key is built from the row's thumbnail host and path and the chooser's own thumbnail
        // size, so a thumbnail cached at another size does not count. One missing thumbnail is
        // enough to return false.
        if (!PixPool::HasThumb(PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path,
                                                     StorageStyle::kChooserThumbSize)))
            return false;
    }
    return true;
}

// The rooms init() adds, each under the first team; tests open them by these ids.
const quint64 kGroup = 701;
const quint64 kOther = 702;
// 703: a group room with someone the organisation data does not know.
const quint64 kStranger = 703;
// 100 × 1024 × 1024 bytes, the per-file ceiling sizeLimit probes from both sides.
const qint64 kMiB100 = 104857600;

QString MessagePath(quint64 room)
{
    // Where a room's file and cloud messages are posted, e.g. room 701 gives "/v3/message/701/2".
    return QStringLiteral("/v3/message/%1/2").arg(room);
}

}  // namespace

// Every private slot is a Qt Test case. QtTest runs init() before each case and cleanup() after
// it, and runs each *_data slot to feed its case row by row. The private members are the
// long-lived pieces they share: one local service, the signed-in session, the room list that opens
// chat windows, and the records of message boxes.
class TestChatFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any case: organisation setup, service start, the box hook and the
    // watermark resource.
    void initTestCase();
    // Runs before each case and resets everything a case may have changed: the service, the
    // edition, user settings, rooms.
    void init();
    // Runs after each case, even a failed one, so hooks and windows never leak into the next.
    void cleanup();

    void countLimits_data();
    void countLimits();
    void sizeLimit_data();
    void sizeLimit();
    void capacity_data();
    void capacity();
    void folderStopsAndLinksAreSkipped();

    void uploadRoad();
    void uploadRowShowsThePreview();
    void cancelStartsTheNextAndLeavesOtherWindows();
    void failures_data();
    void failures();
    void closingDropsLateAnswers();

    void relayAnswers_data();
    void relayAnswers();

    void fileButton();
    void pastedAndCapturedImages_data();
    void pastedAndCapturedImages();
    void watermarkFooter_data();
    void watermarkFooter();
    void previewBesideTheWindow();
    void emoticonGoesAtOnce();
    void drops();
    void colleagueTreeDrops_data();
    void colleagueTreeDrops();
    void storageQueryAbortedIsSilent();
    void unsavablePicture();
    void busyRule();
    void cancelledAnswerLeavesAnOfferedDrop_data();
    void cancelledAnswerLeavesAnOfferedDrop();
    void cloudFilesGoAsMessages();
    void cloudChooserDrop();
    void cloudButton_data();
    void cloudButton();
    void cloudChooserGoesWithItsWindow();

private:
    // Returns nullptr when the room does not open or does not settle in time; callers QVERIFY the
    // result.
    ChattingDlg* Open(quint64 room);
    // Returns an empty path when the file cannot be created or sized.
    QString MakeFile(const QString& name, qint64 size);
    // Each upload that reached the file role, in the order the service recorded them.
    QVector<LocalService::RecordedRequest> Uploads() const;
    // Each peer-to-peer offer posted to the edge role, one per user offered.
    QVector<LocalService::RecordedRequest> Relays() const;
    // The text of each notice row (type -2), top to bottom.
    QStringList Notices(const ChattingDlg& chat) const;
    // Each box the hook saw, as "title/text".
    QStringList BoxTexts() const;
    // The clip file the first upload carried (by its name in the multipart body); empty when
    // its name is not the program's "<application>_<timestamp>.png".
    QString UploadedClipFile() const;
    // The rows of upload kinds (-4, -5, -8) and file messages (2), top to bottom.
    QVector<int> FileKinds(const ChattingDlg& chat) const;
    // Changes team 1 in the pool; each case sets it again where it matters.
    void SetQuota(quint64 capacity, quint64 fileLimit);
    // Asks the service directly, not through a chat window.
    quint64 UsedSize();
    // Writes into the service's state; nothing is sent from the program.
    void MarkPolled(quint64 user, const QString& ip);
    // The attempt ended with the notice; with `offered`, the offer to the two other members followed
    // (nobody runs a program: both are refused). Nothing uploaded.
    bool Refused(const ChattingDlg& chat, const QString& notice, bool offered);

    // The one service all cases talk to over a real socket; init() resets it rather than
    // restarting it.
    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    QTemporaryDir files_;
    Session session_;
    Pictures pictures_;
    RoomsFixture::Host roomsHost_;
    ChatHost host_;
    std::unique_ptr<RoomListDlg> rooms_;
    ServiceState::Token token_;
    // Every box the MsgBox hook was handed during the case, in order; init() clears it.
    QList<msgbox_call> boxes_;
    // Answers the hook hands out one per box, front first; once empty each box gets Ok. A case
    // queues an answer before the action that raises the box.
    QList<QMessageBox::StandardButton> answers_;
};

void TestChatFiles::initTestCase()
{
    // The organisation setup comes first, then the service start; a failed start reports the
    // service's own error text.
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    GlobalConfig::CreateInstance(this);
    session_.me = kMe;
    session_.myTeams = {1, 2};
    OrgSession::GetInstance()->SetHost(&host_);
    // Boxes never show during the tests: each call is recorded and answered at once from answers_.
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_ << call;
        return answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
    });
    P2P_SessionWidget::SetDirectAllowed(false);
    // A test edition's pictures under ":/Holvik/image/watermarked/".
    QVERIFY(QResource::registerResource(QStringLiteral(HOLVIK_WATERMARK_EDITION_RCC)));
}

void TestChatFiles::init()
{
    // Everything below depends on a reset service: the sign-in, rooms and request log start from
    // nothing in every case.
    QVERIFY(ResetService(service_));
    token_ = SignIn(service_, kMe);
    // Edition type 1 with port 1417 is the default each case starts from. Cases that need another
    // edition or port set it after init(), so their change lasts for that case only.
    InstallEdition(1)->p2pPort_ = 1417;
    StoreSampleOrganisation();
    SetShowExitRoom(true);
    UserConfig::GetInstance()->SetMaintainLayout(false);
    UserConfig::GetInstance()->SetPreViewChattImage(false);
    UserConfig::GetInstance()->SetLastOpenDirPath(QString());
    // 0 means no keyboard modifiers for every case unless it sets others; cleanup() puts -1 back.
    ChatUploadQueue::SetModifiersForTest(0);
    boxes_.clear();
    answers_.clear();
    // kGroup holds users 102 and 103, kOther only 102, and kStranger user 150, whom the
    // organisation data does not know.
    AddRoom(service_, RoomJson(kGroup, 1, 2, {102, 103}), 30001, 3, {102, 103}, 30003);
    AddRoom(service_, RoomJson(kOther, 1, 2, {102}), 30101, 1, {102}, 30101);
    AddRoom(service_, RoomJson(kStranger, 1, 2, {150}), 30201, 1, {150}, 30201);
    roomsHost_ = RoomsFixture::Host();
    rooms_ = std::make_unique<RoomListDlg>();
    rooms_->SetHost(&roomsHost_);
    rooms_->ReloadRooms();
    // The rooms load asynchronously; a case must not open a room before the list has it.
    QVERIFY(QTest::qWaitFor([this] { return rooms_->HasRoom(kGroup) && rooms_->HasRoom(kOther) && rooms_->HasRoom(kStranger); }, 10000));
    // The requests of setup and room loading are dropped, so each case's log holds only what the
    // case caused.
    service_.ClearRequests();
}

void TestChatFiles::cleanup()
{
    // The hooks and test settings go back to their defaults before the windows go, so nothing set
    // for one case reaches the next.
    FileChooser::SetHookForTest(FileChooser::Hook());
    ChatUploadQueue::SetModifiersForTest(-1);
    ChatUploadQueue::SetDropSourceForTest(nullptr);
    host_.documentStore = false;
    service_.ClearScripts();
    // Answers still held by the case are let go, so no reply stays waiting when the windows are
    // deleted.
    service_.ReleaseHeld();
    rooms_.reset();
    DeleteChatWindows();
    // Preview windows are top-level and not children of a chat window, so they survive
    // DeleteChatWindows and are deleted here.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<PreViewDlg*>(window))
            delete window;
    }
    // The sign-out's relay releases of offered transfers reach the service within this test.
    P2P_SessionWidget::ReleaseInstance();
    // Waits up to ten seconds (scaled) for every release to be on the service's side; a release
    // still under way would land in the next case's log.
    QVERIFY(LocalService::SpinUntil([] { return P2P_SessionManager::ReleasesOnTheirWay() == 0; }, 10000 * TimeFactor()));
    // files_ is emptied and made again, so names such as "f0.txt" never collide between cases.
    QDir(files_.path()).removeRecursively();
    QDir().mkpath(files_.path());
}

ChattingDlg* TestChatFiles::Open(quint64 room)
{
    // The room is opened through the room list, as the user would open it.
    ChattingDlg* chat = rooms_->OpenChatRoom(room, false, ChatOpenInfo());
    if (!chat)
        return nullptr;
    // Made active before waiting, so the window behaves like one the user is looking at.
    QApplication::setActiveWindow(chat);  // the user brings the window to the front
    // The spy watches this window's loader; its first sig_Loaded ends the first wait.
    QSignalSpy loaded(ChatLoaderOf(chat), &ChatPageLoader::sig_Loaded);
    if (!QTest::qWaitFor([&] { return loaded.count() > 0; }, 10000 * TimeFactor()))
        return nullptr;
    // The list, laid out at its top, then asks for older rows (on its update timer): the test's
    // request log starts once that page and whatever else the window asked for are answered.
    const QString olderPage = QStringLiteral("/v3/messages/%1/20/1/[0-9]+").arg(room);
    if (!QTest::qWaitFor(
            [&] {
                // Both must hold at once: the older page was asked for, and this window's API has
                // no request outstanding.
                return !service_.RequestsMatching(Role::Edge, "GET", olderPage).isEmpty() &&
                       ChatApiOf(chat)->GetRequestCount() == 0;
            },
            10000 * TimeFactor()))
        return nullptr;
    // Tests count requests from here on; the window's own loading never shows in them.
    service_.ClearRequests();
    return chat;
}

// A file of that size (sparse: reading it costs no disk).
QString TestChatFiles::MakeFile(const QString& name, qint64 size)
{
    // Parent folders are made first, so names like "pick/one.txt" work.
    const QString path = files_.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // resize() on a new file only extends it, so a 512 MiB file is made without writing its bytes.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

QVector<LocalService::RecordedRequest> TestChatFiles::Uploads() const
{
    // The "1" is team 1, the team of every room init() adds.
    return service_.RequestsMatching(Role::File, "POST", QStringLiteral("/v3/files/1"));
}

QVector<LocalService::RecordedRequest> TestChatFiles::Relays() const
{
    // The trailing number is the user offered, e.g. "/v3/relay/1/102" for Jonas Berg.
    return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/relay/1/[0-9]+"));
}

QStringList TestChatFiles::Notices(const ChattingDlg& chat) const
{
    QStringList texts;
    const MsgListModel* model = ChatModelOf(chat);
    // Rows are read through the model, not the view, so they count even when the window was never
    // shown.
    for (int row = 0; row < model->rowCount(); ++row) {
        const msg_info* msg = model->GetMessage(model->index(row));
        if (msg->type == -2)
            texts << msg->content;
    }
    return texts;
}

QStringList TestChatFiles::BoxTexts() const
{
    QStringList texts;
    for (const msgbox_call& box : boxes_)
        texts << box.title + QLatin1Char('/') + box.text;
    return texts;
}

QVector<int> TestChatFiles::FileKinds(const ChattingDlg& chat) const
{
    QVector<int> kinds;
    // Kinds() yields every row's type; only these four are kept, in order. In the cases below -4
    // is a file's upload row, -5 a picture's, -8 a failed one, and 2 a file message from the
    // service.
    for (const int kind : Kinds(chat)) {
        if (kind == -4 || kind == -5 || kind == -8 || kind == 2)
            kinds << kind;
    }
    return kinds;
}

void TestChatFiles::SetQuota(quint64 capacity, quint64 fileLimit)
{
    // The QVERIFY here ends only this helper; the caller carries on.
    team_info* team = TeamPool::GetTeam(1);
    QVERIFY(team);
    // Capacity and per-file limit are both set each time, so a case cannot inherit the other from
    // an earlier SetQuota.
    team->storage_capacity = capacity;
    team->file_limit = fileLimit;
}

// What the service counts as used in team 1 for the signed-in user.
quint64 TestChatFiles::UsedSize()
{
    get_storage_Arg arg;
    arg.team = 1;
    // A single get_storage call for team 1; capacity() builds its quota on top of this number.
    return CallOnce<get_storage_Ret>(&Holvikapi::get_storage, arg).usesize;
}

// The service has heard from the user's program lately (its relay answers then name it).
void TestChatFiles::MarkPolled(quint64 user, const QString& ip)
{
    // Update changes the state in place. The "polls" object is read, one user's entry replaced and
    // the object written back, so the other users' entries stay.
    service_.State().Update([&](QJsonObject& data) {
        QJsonObject polls = data.value(QStringLiteral("polls")).toObject();
        // "at" is the current time in milliseconds as a JSON number, so the poll is as recent as
        // it can be.
        polls.insert(QString::number(user), QJsonObject{{QStringLiteral("ip"), ip},
                                                        {QStringLiteral("remote"), QStringLiteral("198.51.100.7")},
                                                        {QStringLiteral("at"), double(QDateTime::currentMSecsSinceEpoch())}});
        data.insert(QStringLiteral("polls"), polls);
    });
}

bool TestChatFiles::Refused(const ChattingDlg& chat, const QString& notice, bool offered)
{
    // Offered, three notices are expected: the refusal, then one "not logged in" notice for each
    // of the two members, as countLimits shows.
    const int notices = offered ? 3 : 1;
    // The wait needs both counts: at least the notices, and exactly two or no relay requests. With
    // more offers than that the wait runs out and Refused returns false.
    if (!QTest::qWaitFor([&] { return Notices(chat).size() >= notices && Relays().size() == (offered ? 2 : 0); }, 5000 * TimeFactor()))
        return false;
    // Only the first notice is compared; the refusals that follow it come in either order.
    return Notices(chat).size() == notices && Notices(chat).first() == notice && !chat.uploading_() &&
           NothingReached(service_, Role::File);
}

// ---- checks

void TestChatFiles::countLimits_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("storageAsked");
    QTest::addColumn<int>("relays");
    // The notice shown when too many files go at once; with an offer the p2p sentence follows
    // after a space.
    const QString beyond = QStringLiteral("Too many files to transfer at once.");
    const QString p2p = QStringLiteral("Trying a direct transfer.");
    // Ctrl+Shift held while sending; type 1 then offers the files peer to peer even when they pass
    // the count.
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    // Types 3 and 4 take up to 100 files. Rows up to the limit go on to the storage query; the
    // 101st file refuses the batch without an offer.
    QTest::newRow("type 3, 100") << 3 << 100 << 0 << QString() << true << 0;
    QTest::newRow("type 3, 101") << 3 << 101 << 0 << beyond << false << 0;
    // With type 4, Ctrl+Shift still goes to the storage query: the modifiers only lead to an offer
    // under type 1.
    QTest::newRow("type 4, 100") << 4 << 100 << ctrlShift << QString() << true << 0;
    QTest::newRow("type 4, 101") << 4 << 101 << 0 << beyond << false << 0;
    // Types 1 and 2 take up to 10 files. The 11th refuses the batch and sends two offers, one per
    // other member of kGroup.
    QTest::newRow("type 1, 10") << 1 << 10 << 0 << QString() << true << 0;
    QTest::newRow("type 1, 11") << 1 << 11 << 0 << beyond + QLatin1Char(' ') + p2p << false << 2;
    QTest::newRow("type 2, 11") << 2 << 11 << 0 << beyond + QLatin1Char(' ') + p2p << false << 2;
    QTest::newRow("type 1, ctrl+shift") << 1 << 1 << ctrlShift << p2p << false << 2;
    // Ctrl alone changes nothing: the file passes and the storage is asked.
    QTest::newRow("type 1, ctrl only") << 1 << 1 << int(Qt::ControlModifier) << QString() << true << 0;
}

void TestChatFiles::countLimits()
{
    QFETCH(int, edition);
    QFETCH(int, count);
    QFETCH(int, modifiers);
    QFETCH(QString, notice);
    QFETCH(bool, storageAsked);
    QFETCH(int, relays);
    EditionConfig::GetInstance()->editionType_ = edition;
    ChatUploadQueue::SetModifiersForTest(modifiers);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // The storage query fails: nothing uploads, whatever passed the count.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/storage/1"), Response::Error(500, "oops"));
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << MakeFile(QStringLiteral("f%1.txt").arg(i), 3);
    // SendFiles returns true exactly when the batch passed the checks and the storage query was
    // started.
    QCOMPARE(chat->SendFiles(paths), storageAsked);
    if (storageAsked) {
        QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/storage/1")).size(), 1);
        // A 500 from the storage query shows the generic error box, then the attempt ends.
        QTRY_COMPARE(BoxTexts(), QStringList{QStringLiteral("Error/Unknown error occurred.")});
        QVERIFY(!chat->uploading_());
    } else {
        // A refused batch shows its notice at once; no wait is needed.
        QCOMPARE(Notices(*chat), QStringList{notice});
        // The offers are sent asynchronously, so their count is awaited.
        QTRY_COMPARE(Relays().size(), relays);
        QVERIFY2(NothingReached(service_, Role::File), ReceivedBy(service_, Role::File).constData());
        QVERIFY(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/storage/1")).isEmpty());
    }
    // Only rows with offers reach this part.
    if (relays > 0) {
        // The offers go out together: they arrive, and are refused, in either order.
        QStringList targets;
        for (const auto& request : Relays())
            targets << QString::fromLatin1(request.Path());
        // Sorted, because the two offers can arrive in either order.
        targets.sort();
        QCOMPARE(targets, (QStringList{QStringLiteral("/v3/relay/1/102"), QStringLiteral("/v3/relay/1/103")}));
        // Neither has a program running: the service refuses both.
        QTRY_COMPARE(Notices(*chat).size(), 3);
        // The first notice is the refusal itself; the rest are the two answers.
        QStringList refusals = Notices(*chat).mid(1);
        refusals.sort();
        QCOMPARE(refusals, (QStringList{QStringLiteral("Aiko Tanaka is not logged in on a PC."),
                                        QStringLiteral("Jonas Berg is not logged in on a PC.")}));
    }
}

void TestChatFiles::sizeLimit_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<quint64>("teamLimit");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("notice");
    // 100 MiB shows as "100.00MB"; the team limit of 1024 bytes below shows as "1.00KB".
    const QString over = QStringLiteral("You can upload up to 100.00MB per file.");
    const QString p2p = QStringLiteral("\nTrying a direct transfer.");
    // Exactly 104857600 bytes passes. 104857601 fails with the size notice, to which a newline and
    // the p2p sentence are added when a p2p port is set.
    QTest::newRow("100 MiB passes") << 2 << quint64(0) << kMiB100 << 1417 << QString();
    QTest::newRow("one byte more, p2p") << 2 << quint64(0) << kMiB100 + 1 << 1417 << over + p2p;
    QTest::newRow("one byte more, no p2p") << 2 << quint64(0) << kMiB100 + 1 << 0 << over;
    // Type 1 goes by the team's per-file limit: 1025 bytes against 1024 is refused, 1024 passes.
    QTest::newRow("type 1: the team's limit") << 1 << quint64(1024) << qint64(1025) << 0
                                              << QStringLiteral("You can upload up to 1.00KB per file.");
    QTest::newRow("type 1: within the team's limit") << 1 << quint64(1024) << qint64(1024) << 0 << QString();
    // Type 2 does not use the team's limit: 1025 bytes passes, being under 100 MiB.
    QTest::newRow("type 2 ignores the team's limit") << 2 << quint64(1024) << qint64(1025) << 0 << QString();
}

void TestChatFiles::sizeLimit()
{
    QFETCH(int, edition);
    QFETCH(quint64, teamLimit);
    QFETCH(qint64, size);
    QFETCH(int, port);
    QFETCH(QString, notice);
    EditionConfig::GetInstance()->editionType_ = edition;
    EditionConfig::GetInstance()->p2pPort_ = port;
    // Only the per-file limit changes; capacity stays 0 in every row.
    SetQuota(0, teamLimit);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // A passing file's upload is held and then cancelled: the check is what counts.
    LocalService::ScriptedAnswer held(Response::Json(QJsonObject()));
    held.mode = Response::Hold;
    service_.Script(Role::File, "POST", QStringLiteral("/v3/files/1"), held);
    QVERIFY(chat->SendFiles({MakeFile(QStringLiteral("big.bin"), size)}));
    if (notice.isEmpty()) {
        QTRY_COMPARE(FileKinds(*chat), QVector<int>{-4});
        QVERIFY(Notices(*chat).isEmpty());
        // With an empty index the running upload of this window is cancelled; the held answer is
        // then released and the attempt ends.
        chat->OnFileUploadCancel(QModelIndex());
        service_.ReleaseHeld();
        QTRY_VERIFY(!chat->uploading_());
        return;
    }
    // An offer follows the notice exactly when a p2p port is set.
    QVERIFY(Refused(*chat, notice, port != 0));
}

void TestChatFiles::capacity_data()
{
    QTest::addColumn<qint64>("extra");  // capacity beyond what is used and what is sent
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("personalCloud");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("notice");
    // extra 0: capacity is just what is used plus the 300 bytes sent, and both files go.
    QTest::newRow("total equal to what remains") << qint64(0) << 0 << false << true << QString();
    // extra -1: one byte short. Without p2p the notice is plain; with it the text changes and the
    // p2p sentence follows. With the personal cloud flag the wording names My Cloud.
    QTest::newRow("one byte more, no p2p") << qint64(-1) << 0 << false << false
                                           << QStringLiteral("Storage is full: the file could not be uploaded.");
    QTest::newRow("one byte more, p2p") << qint64(-1) << 1417 << false << false
                                        << QStringLiteral("Your storage is full: the files could not be uploaded.\n"
                                                          "Please free up some storage and upload the files again.\n"
                                                          "Trying a direct transfer.");
    QTest::newRow("one byte more, p2p, my cloud") << qint64(-1) << 1417 << true << false
                                                  << QStringLiteral("My Cloud storage is full: the file could not be uploaded.\n"
                                                                    "Please free up some storage and upload the file again.\n"
                                                                    "Trying a direct transfer.");
}

void TestChatFiles::capacity()
{
    QFETCH(qint64, extra);
    QFETCH(int, port);
    QFETCH(bool, personalCloud);
    QFETCH(bool, passes);
    QFETCH(QString, notice);
    EditionConfig::GetInstance()->p2pPort_ = port;
    EditionConfig::GetInstance()->personalCloud_ = personalCloud;
    // Asked before the window opens, so the quota is set from what the service already counts.
    const quint64 used = UsedSize();
    // With 1000 bytes used: extra 0 gives 1000 + 300 + 0 = 1300; extra -1 gives 1000 + 300 + 0 - 1
    // = 1299, one byte too small for the 100 + 200 bytes sent.
    SetQuota(used + 300 + quint64(qMax<qint64>(extra, 0)) - (extra < 0 ? 1 : 0), 0);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    QVERIFY(chat->SendFiles({MakeFile(QStringLiteral("a.txt"), 100), MakeFile(QStringLiteral("b.txt"), 200)}));
    if (passes) {
        // Both files upload when they fit exactly.
        QTRY_COMPARE(Uploads().size(), 2);
        QTRY_VERIFY(!chat->uploading_());
        QVERIFY(Notices(*chat).isEmpty());
        return;
    }
    QVERIFY(Refused(*chat, notice, port != 0));
}

void TestChatFiles::folderStopsAndLinksAreSkipped()
{
    // No p2p port, so the folder notice stands alone.
    EditionConfig::GetInstance()->p2pPort_ = 0;
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    const QString first = MakeFile(QStringLiteral("first.txt"), 10);
    const QString folder = files_.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    // The folder stops the whole batch: first.txt, placed before it, does not upload either.
    // SendFiles still returns true here.
    QVERIFY(chat->SendFiles({first, folder, MakeFile(QStringLiteral("last.txt"), 10)}));
    QTRY_COMPARE(Notices(*chat), QStringList{QStringLiteral("Folders cannot be added.")});
    QVERIFY2(NothingReached(service_, Role::File), ReceivedBy(service_, Role::File).constData());
    QVERIFY(!chat->uploading_());

    // A symbolic link goes silently; the rest uploads.
    const QString link = files_.filePath(QStringLiteral("link.txt"));
    QVERIFY(QFile::link(first, link));
    // The link is dropped without a notice: one upload of first.txt, and the notice count stays at
    // the folder's one.
    QVERIFY(chat->SendFiles({link, first}));
    QTRY_COMPARE(Uploads().size(), 1);
    QVERIFY(Uploads().first().body.contains("filename=\"first.txt\""));
    QTRY_VERIFY(!chat->uploading_());
    QCOMPARE(Notices(*chat).size(), 1);
}

// ---- uploads

void TestChatFiles::uploadRoad()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // Made empty, then written with real text below.
    const QString text = MakeFile(QStringLiteral("notes.txt"), 0);
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("some notes\n") > 0);
    }
    const QString png = files_.filePath(QStringLiteral("shot.png"));
    QPixmap picture(64, 48);
    picture.fill(Qt::darkCyan);
    // A real PNG, so this file is taken as a picture.
    QVERIFY(picture.save(png, "PNG"));
    QVERIFY(chat->SendFiles({text, png}));
    // One storage query serves the whole batch of two files.
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/storage/1")).size(), 1);
    QTRY_COMPARE(Uploads().size(), 2);
    const auto uploads = Uploads();
    // The first upload carries the query "stash=1" and its file in the "files[]" part.
    QCOMPARE(uploads.at(0).Query(), QByteArray("stash=1"));
    QVERIFY(uploads.at(0).body.contains("name=\"files[]\"; filename=\"notes.txt\""));
    QVERIFY(uploads.at(1).body.contains("filename=\"shot.png\""));
    // The files go one after another, in the order given.
    QVERIFY(uploads.at(0).receivedMs <= uploads.at(1).receivedMs);
    // Each uploaded file is followed by its file message to the room.
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", MessagePath(kGroup)).size(), 2);
    QStringList contents;
    for (const auto& request : service_.RequestsMatching(Role::Edge, "POST", MessagePath(kGroup)))
        contents << QJsonDocument::fromJson(request.body).object().value(QStringLiteral("content")).toString();
    QCOMPARE(contents.size(), 2);
    // The message content starts with "u-" and differs per file.
    QVERIFY(contents.at(0).startsWith(QStringLiteral("u-")));
    QVERIFY(contents.at(0) != contents.at(1));
    // The server's rows replace the upload rows: exactly one row per file.
    QTRY_COMPARE(FileKinds(*chat), (QVector<int>{2, 2}));
    // Once every request has come back the kinds are checked again, so a late fetch adds no second
    // row for either file.
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(FileKinds(*chat), (QVector<int>{2, 2}));
    QVERIFY(!chat->uploading_());
    // The file button is enabled again once the batch is done.
    QVERIFY(Part<QSkinButton>(*chat, "fileButton_")->isEnabled());
    QVERIFY(BoxTexts().isEmpty());
}

// A picture's upload row gets its preview, decoded aside, under the row's local path, and grows to
// the preview's size.
void TestChatFiles::uploadRowShowsThePreview()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    chat->show();
    // The upload is held, so the picture's -5 row stays for the whole case; it is released at the
    // end.
    LocalService::ScriptedAnswer held(Response::Json(QJsonObject()));
    held.mode = Response::Hold;
    service_.Script(Role::File, "POST", QStringLiteral("/v3/files/1"), held);
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = files_.filePath(QStringLiteral("wide.png"));
    QVERIFY(picture.save(path, "PNG"));
    QVERIFY(chat->SendFiles({path}));
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{-5});
    // The size the delegate gives a 600 × 400 picture; the decoded preview must have that size.
    const QSize thumbnail = MsgListItemDelegate::ThumbnailSize(QSize(600, 400));
    QTRY_COMPARE(PixPool::GetPreviewPixmap(path).size(), thumbnail);
    const MsgListModel* model = ChatModelOf(chat);
    QModelIndex row;
    // The last -5 row is taken; only one exists here.
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->GetMessage(model->index(i))->type == -5)
            row = model->index(i);
    }
    // The row's height grows once the preview is in; the view catches up asynchronously.
    QTRY_VERIFY(ChatListOf(chat)->visualRect(row).height() >= thumbnail.height());
    service_.ReleaseHeld();
}

void TestChatFiles::cancelStartsTheNextAndLeavesOtherWindows()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    ChattingDlg* other = Open(kOther);
    QVERIFY(other);
    LocalService::ScriptedAnswer held(Response::Json(QJsonObject()));
    held.mode = Response::Hold;
    // times = 1: only the first upload, the other window's, is held; later uploads are answered at
    // once.
    held.times = 1;
    service_.Script(Role::File, "POST", QStringLiteral("/v3/files/1"), held);
    // The other window's upload starts first and is held, so it is still running when this window
    // cancels.
    QVERIFY(other->SendFiles({MakeFile(QStringLiteral("other.bin"), 4096)}));
    QTRY_COMPARE(FileKinds(*other), QVector<int>{-4});
    QTRY_COMPARE(service_.HeldCount(), 1);
    // Half a gigabyte (the team takes files up to 1 GiB): cancelled long before it is all sent.
    SetQuota(0, 1073741824);
    QVERIFY(chat->SendFiles({MakeFile(QStringLiteral("huge.bin"), 512 * 1024 * 1024), MakeFile(QStringLiteral("small.txt"), 5)}));
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{-4});
    // Cancels this window's running upload, that of huge.bin.
    chat->OnFileUploadCancel(QModelIndex());
    // The upload is aborted (the service never sees all of it); the row goes and the small file
    // follows.
    QTRY_VERIFY(!Uploads().isEmpty() && Uploads().last().body.contains("filename=\"small.txt\""));
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{2});
    QVERIFY(!chat->uploading_());
    // The other window's upload still runs.
    QCOMPARE(FileKinds(*other), QVector<int>{-4});
    QVERIFY(other->uploading_());
    service_.ReleaseHeld();
    QTRY_VERIFY(!other->uploading_());
}

void TestChatFiles::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QStringList>("boxes");
    // The box a 413 "size_limit_exceeded" from the file service brings up.
    const QStringList capacityBox{QStringLiteral("Upload/Your storage is full: you cannot upload files.")};
    QTest::newRow("413") << 413 << QByteArray("size_limit_exceeded") << capacityBox;
    // A 500 brings no box; only the failed row shows.
    QTest::newRow("500") << 500 << QByteArray("oops") << QStringList();
}

void TestChatFiles::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, error);
    QFETCH(QStringList, boxes);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    LocalService::ScriptedAnswer refused(Response::Error(status, error));
    // Only the first upload fails; the second is answered normally.
    refused.times = 1;
    service_.Script(Role::File, "POST", QStringLiteral("/v3/files/1"), refused);
    QVERIFY(chat->SendFiles({MakeFile(QStringLiteral("one.txt"), 5), MakeFile(QStringLiteral("two.txt"), 6)}));
    // The failed row stays (below the service's rows); the next file goes on and its row gives way
    // to the server's.
    QTRY_COMPARE(FileKinds(*chat), (QVector<int>{2, -8}));
    QTRY_COMPARE(BoxTexts(), boxes);
    QCOMPARE(Uploads().size(), 2);
    // Only the file that uploaded gets a message.
    QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", MessagePath(kGroup)).size(), 1);
    QVERIFY(!chat->uploading_());
}

void TestChatFiles::closingDropsLateAnswers()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // The storage query is held, so the close happens while it is outstanding.
    LocalService::ScriptedAnswer held(Response::Json(QJsonObject{{QStringLiteral("usesize"), 0}}));
    held.mode = Response::Hold;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/storage/1"), held);
    QVERIFY(chat->SendFiles({MakeFile(QStringLiteral("late.txt"), 5)}));
    QTRY_COMPARE(service_.HeldCount(), 1);
    // Yes is queued before close(), so the question the close asks is answered at once.
    answers_ << QMessageBox::Yes;  // the close asks about the transfer
    // The QPointer turns null once the window is deleted, which ends the wait below.
    const QPointer<ChattingDlg> guard(chat);
    chat->close();
    // The close waits for the outstanding query a few times, then closes anyway.
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 10000);
    // Released only after the window is gone: the late answer finds no window and uploads nothing.
    service_.ReleaseHeld();
    QVERIFY(WaitForRequestsBack());
    QVERIFY(Uploads().isEmpty());
}

// ---- the peer-to-peer offer

void TestChatFiles::relayAnswers_data()
{
    // With status 0 the service answers the offer itself; any other value scripts that error code
    // instead.
    QTest::addColumn<int>("status");  // 0: the service's own answer
    QTest::addColumn<bool>("noAddresses");
    QTest::addColumn<bool>("unknownMember");
    QTest::addColumn<QString>("notice");
    QTest::newRow("offered") << 0 << false << false << QString();
    // The service's own answer with an empty "others" array; the notice then says the address
    // cannot be got.
    QTest::newRow("no addresses") << 0 << true << false << QStringLiteral("Cannot get the other side's address.");
    // The offer goes to kStranger's member 150, whom the organisation data does not know.
    QTest::newRow("unknown member") << 0 << false << true << QStringLiteral("Cannot get the other user's details.");
    QTest::newRow("403") << 403 << false << false << QStringLiteral("Jonas Berg is not logged in on a PC.");
    QTest::newRow("404") << 404 << false << false << QStringLiteral("Jonas Berg is not logged in on a PC.");
    QTest::newRow("500") << 500 << false << false << QStringLiteral("Unknown error occurred.");
}

void TestChatFiles::relayAnswers()
{
    QFETCH(int, status);
    QFETCH(bool, noAddresses);
    QFETCH(bool, unknownMember);
    QFETCH(QString, notice);
    // An unknown member needs kStranger; every other row uses kOther with its one colleague, 102.
    ChattingDlg* chat = Open(unknownMember ? kStranger : kOther);
    QVERIFY(chat);
    // Both sides are marked polled, so an unscripted relay answer can name them.
    MarkPolled(102, QStringLiteral("192.0.2.44"));
    MarkPolled(kMe, QStringLiteral("192.0.2.10"));
    // The data rows never set both a status and noAddresses, so at most one script is set.
    if (status != 0)
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/relay/1/102"), Response::Error(status, "refused"));
    if (noAddresses) {
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/relay/1/102"),
                        Response::Json(QJsonObject{{QStringLiteral("relaykey"), QStringLiteral("k-1")},
                                                   {QStringLiteral("relayhost"), QStringLiteral("localhost:1")},
                                                   {QStringLiteral("others"), QJsonArray()}}));
    }
    // The log is emptied and the trace level raised, so it holds only what this offer writes.
    const QString log = GetLogFilePath();
    QFile::remove(log);
    SetTraceLevel(3);
    const QString path = MakeFile(QStringLiteral("direct.bin"), 10);
    // PostRelay offers the file directly, without the count, size or storage checks.
    chat->PostRelay({path}, QString());
    QTRY_COMPARE(Relays().size(), 1);
    QCOMPARE(Relays().first().Path(), unknownMember ? QByteArray("/v3/relay/1/150") : QByteArray("/v3/relay/1/102"));
    if (!notice.isEmpty()) {
        QTRY_COMPARE(Notices(*chat), QStringList{notice});
        // A failed offer leaves no session request, whether or not a session widget exists.
        QVERIFY(P2P_SessionWidget::FindInstance() == nullptr ||
                P2P_SessionWidget::FindInstance()->GetManager()->Requests().isEmpty());
        // The trace level is restored on each path out.
        SetTraceLevel(0);
        return;
    }
    QTRY_VERIFY(P2P_SessionWidget::FindInstance() && !P2P_SessionWidget::FindInstance()->GetManager()->Requests().isEmpty());
    SetTraceLevel(0);
    QVERIFY(Notices(*chat).isEmpty());
    // The relay key comes from the service's state, as the program never shows it; exactly one
    // relay was recorded.
    const QJsonArray relays = service_.State().Data().value(QStringLiteral("relays")).toArray();
    QCOMPARE(relays.size(), 1);
    const QString relayKey = relays.first().toObject().value(QStringLiteral("relaykey")).toString();
    P2P_SessionRequest* session = P2P_SessionWidget::GetInstance()->FindSession(relayKey);
    QVERIFY(session);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The log names the user offered but never the relay key.
    QVERIFY(written.contains("[sender] [user:Jonas Berg]"));
    QVERIFY(!written.contains(relayKey.toUtf8()));
}

// ---- sources

void TestChatFiles::fileButton()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    const QString first = MakeFile(QStringLiteral("pick/one.txt"), 4);
    // The downloads folder exists before the first open; the chooser's starting folder is compared
    // with it.
    QVERIFY(QDir().mkpath(CommonUtil::GetDownloadsFolder()));
    QStringList folders;
    // The hook sees the dialog before it runs. On the first open it moves to first.txt's folder
    // and chooses the file; on any later open it returns false, as if the dialog were cancelled.
    FileChooser::SetHookForTest([&](QFileDialog& dialog, QStringList& chosen) {
        folders << dialog.directory().absolutePath();
        if (folders.size() > 1)
            return false;
        dialog.setDirectory(QFileInfo(first).absolutePath());
        chosen = QStringList{first};
        return true;
    });
    Part<QSkinButton>(*chat, "fileButton_")->click();
    // The first open starts in the downloads folder, since init() cleared the last folder.
    QCOMPARE(folders, QStringList{QDir(CommonUtil::GetDownloadsFolder()).absolutePath()});
    // The folder of the choice is kept for the next open.
    QCOMPARE(UserConfig::GetInstance()->LastOpenDirPath(), QFileInfo(first).absolutePath());
    QTRY_COMPARE(Uploads().size(), 1);
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{2});
    QVERIFY(WaitForRequestsBack());
    service_.ClearRequests();
    // The next time it opens where the last choice was made; cancelled, nothing goes.
    Part<QSkinButton>(*chat, "fileButton_")->click();
    // The second open starts where the first choice was made.
    QCOMPARE(folders.last(), QFileInfo(first).absolutePath());
    // A cancelled choice sends nothing to either role.
    QVERIFY2(NothingReached(service_, Role::Edge), ReceivedBy(service_, Role::Edge).constData());
    QCOMPARE(service_.RequestCount(Role::File), 0);
}

void TestChatFiles::pastedAndCapturedImages_data()
{
    QTest::addColumn<bool>("captured");
    // -1 queues no answer: a captured image asks no question.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("sent");
    QTest::newRow("pasted, yes") << false << int(QMessageBox::Yes) << true;
    QTest::newRow("pasted, no") << false << int(QMessageBox::No) << false;
    // Cancel, as a closed box, sends nothing, just as No does.
    QTest::newRow("pasted, box closed") << false << int(QMessageBox::Cancel) << false;
    QTest::newRow("captured: no question") << true << -1 << true;
}

void TestChatFiles::pastedAndCapturedImages()
{
    QFETCH(bool, captured);
    QFETCH(int, answer);
    QFETCH(bool, sent);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    QPixmap picture(40, 30);
    picture.fill(Qt::red);
    // The answer is queued before the image, so the box it raises is answered at once.
    if (answer >= 0)
        answers_ << QMessageBox::StandardButton(answer);
    if (captured)
        chat->OnCaptureImage(picture);
    else
        chat->OnAttachImage(picture);
    // Only pasted images ask first; a captured one goes straight on.
    if (captured)
        QVERIFY(boxes_.isEmpty());
    else
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Clipboard image/Do you want to send the clipboard image?")});
    if (!sent) {
        QVERIFY2(NothingReached(service_, Role::Edge), ReceivedBy(service_, Role::Edge).constData());
        return;
    }
    QTRY_COMPARE(Uploads().size(), 1);
    // The picture is saved in the clip folder under the program's name pattern before it uploads.
    QVERIFY(QFileInfo::exists(UploadedClipFile()));
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{2});
}

QString TestChatFiles::UploadedClipFile() const
{
    // value(0) gives an empty body when nothing was uploaded; the name is then empty and the
    // pattern fails.
    const QByteArray body = Uploads().value(0).body;
    const int at = body.indexOf("filename=\"");
    // Takes the text after filename=" (ten characters) up to the next quote, e.g.
    // filename="X_12_3.png" gives X_12_3.png.
    const QString name = at < 0 ? QString() : QString::fromUtf8(body.mid(at + 10, body.indexOf('"', at + 10) - at - 10));
    // The application name is escaped, then followed by an underscore, digits and underscores
    // only, and ".png". Any other name gives a warning with the name and an empty result.
    const bool named = QRegularExpression(QStringLiteral("^%1_[0-9_]+\\.png$").arg(QRegularExpression::escape(
                                              EditionConfig::GetInstance()->GetApplicationName())))
                           .match(name)
                           .hasMatch();
    if (!named)
        qWarning() << "uploaded file name:" << name;
    return named ? CommonUtil::GetClipFolder() + QLatin1Char('/') + name : QString();
}

void TestChatFiles::watermarkFooter_data()
{
    QTest::addColumn<bool>("marked");
    QTest::newRow("watermark flag on") << true;
    QTest::newRow("watermark flag off") << false;
}

void TestChatFiles::watermarkFooter()
{
    QFETCH(bool, marked);
    EditionConfig* edition = EditionConfig::GetInstance();
    // The test edition's watermark: 60 x 12 pixels of green (0, 200, 0).
    edition->resourceFolder_ = QStringLiteral("watermarked");
    edition->imageWatermark_ = marked;
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    QPixmap picture(300, 200);
    picture.fill(Qt::red);
    // Captured, so no box is asked and the picture uploads at once.
    chat->OnCaptureImage(picture);
    QTRY_COMPARE(Uploads().size(), 1);
    const QImage sent(UploadedClipFile());
    QVERIFY(!sent.isNull());
    // Marked, the picture gains a 12-pixel band below it: 300 × 200 becomes 300 × 212.
    QCOMPARE(sent.size(), marked ? QSize(300, 212) : QSize(300, 200));
    int green = 0;
    int red = 0;
    // lowestRed ends as the largest y with a red pixel, as rows are scanned top down; highestGreen
    // ends as the smallest y with a green one.
    int lowestRed = -1;
    int highestGreen = sent.height();
    for (int y = 0; y < sent.height(); ++y) {
        for (int x = 0; x < sent.width(); ++x) {
            const QRgb pixel = sent.pixel(x, y);
            if (pixel == qRgb(0, 200, 0)) {
                ++green;
                highestGreen = qMin(highestGreen, y);
            } else if (pixel == qRgb(255, 0, 0)) {
                ++red;
                lowestRed = y;
            }
        }
    }
    // The footer's band below the picture, the watermark centred in it; the picture above.
    QCOMPARE(green, marked ? 60 * 12 : 0);
    // Marked, the picture stands centred above the band by the composer's (size - 1) / 2 arithmetic:
    // one pixel up and left, its first row and column cut off.
    QCOMPARE(red, marked ? 299 * 199 : 300 * 200);
    if (marked) {
        // The whole picture stands above the band: the last red row comes before the first green
        // one.
        QVERIFY2(lowestRed < highestGreen, qPrintable(QStringLiteral("%1 %2").arg(lowestRed).arg(highestGreen)));
        // Centred: columns 119 to 178 of 300 on white.
        QCOMPARE(sent.pixel(119, highestGreen), qRgb(0, 200, 0));
        QCOMPARE(sent.pixel(178, highestGreen), qRgb(0, 200, 0));
        QCOMPARE(sent.pixel(118, highestGreen), qRgb(255, 255, 255));
        QCOMPARE(sent.pixel(179, highestGreen), qRgb(255, 255, 255));
    }
    // Its file message is posted and comes back within the test.
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{2});
}

void TestChatFiles::previewBesideTheWindow()
{
    // With the preview setting on, a pasted picture opens a preview window instead of the box.
    UserConfig::GetInstance()->SetPreViewChattImage(true);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    chat->show();
    // On the right half of the screen: the preview goes to its left.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is moved 150 pixels from the screen's right edge, leaving no room for the preview
    // on its right.
    chat->move(screen.right() - 150, screen.top() + 100);
    QPixmap picture(40, 30);
    picture.fill(Qt::blue);
    chat->OnAttachImage(picture);
    QVERIFY(boxes_.isEmpty());
    // Counts only the previews that are visible; a hidden one left over does not count.
    auto previews = [] {
        QList<PreViewDlg*> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* preview = qobject_cast<PreViewDlg*>(window)) {
                if (preview->isVisible())
                    found << preview;
            }
        }
        return found;
    };
    QCOMPARE(previews().size(), 1);
    PreViewDlg* first = previews().first();
    // The preview's title names the image transfer.
    QVERIFY(first->windowTitle().startsWith(QStringLiteral("Image transfer (")));
    // The next picture replaces it.
    const QPointer<PreViewDlg> old(first);
    // A captured picture also goes to the preview; the earlier preview is deleted.
    chat->OnCaptureImage(picture);
    QTRY_VERIFY(!old);
    QCOMPARE(previews().size(), 1);
    // Beside the window, its right edge at the window's left edge.
    PreViewDlg* preview = previews().first();
    const QRect outer = chat->frameGeometry();
    const QRect side = preview->frameGeometry();
    // (The preview's layout may widen it by a few pixels once it shows.)
    QVERIFY2(side.right() <= outer.left() + 8 && side.right() >= outer.left() - 20 && side.bottom() <= outer.bottom(),
             qPrintable(QStringLiteral("%1,%2 %3x%4 beside %5,%6 %7x%8")
                            .arg(side.x()).arg(side.y()).arg(side.width()).arg(side.height())
                            .arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())));
    // Nothing uploads while the preview is open.
    QVERIFY2(NothingReached(service_, Role::File), ReceivedBy(service_, Role::File).constData());
    // Its send button uploads the picture.
    QMetaObject::invokeMethod(preview, "sig_send", Q_ARG(QPixmap, picture));
    QTRY_COMPARE(Uploads().size(), 1);
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{2});
}

void TestChatFiles::emoticonGoesAtOnce()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    const QString emoticon = files_.filePath(QStringLiteral("smile.png"));
    QPixmap picture(24, 24);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(emoticon, "PNG"));
    // An emoticon asks nothing and uploads under its own file name.
    chat->OnEmoticonImage(emoticon);
    QTRY_COMPARE(Uploads().size(), 1);
    QVERIFY(Uploads().first().body.contains("filename=\"smile.png\""));
    QVERIFY(boxes_.isEmpty());
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{2});
}

void TestChatFiles::drops()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    const QString path = MakeFile(QStringLiteral("dropped.txt"), 7);
    // One QMimeData is shared by all four events; the events do not own it, so it is deleted at
    // the end.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path), QUrl(QStringLiteral("https://example.com/remote.txt"))});
    // A move is refused, at the entry and at the drop.
    QDragEnterEvent moveEnter(QPoint(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &moveEnter);
    // A move is refused at the entry and again at the drop, and sends nothing.
    QVERIFY(!moveEnter.isAccepted());
    QDropEvent move(QPointF(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &move);
    QVERIFY2(NothingReached(service_, Role::Edge), ReceivedBy(service_, Role::Edge).constData());
    // A copy of local files goes; the remote address is left out.
    QDragEnterEvent copyEnter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &copyEnter);
    QVERIFY(copyEnter.isAccepted());
    QDropEvent copy(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &copy);
    // Only the local file uploads; the https address is left out.
    QTRY_COMPARE(Uploads().size(), 1);
    QVERIFY(Uploads().first().body.contains("filename=\"dropped.txt\""));
    QTRY_VERIFY(!chat->uploading_());
    // Item rows from anywhere but the colleague tree or the open cloud chooser are refused.
    auto* rows = new QMimeData;
    // Item rows with no drop source set, as from some other list.
    rows->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("x"));
    QDragEnterEvent rowsEnter(QPoint(10, 10), Qt::CopyAction, rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &rowsEnter);
    QVERIFY(!rowsEnter.isAccepted());
    delete rows;
    delete data;
}

// Colleagues dragged from the colleague tree: of the room's team they are invited to the room,
// of another team the drag is refused at its entry and nothing goes out.
void TestChatFiles::colleagueTreeDrops_data()
{
    QTest::addColumn<quint64>("team");
    QTest::addColumn<quint64>("user");
    QTest::addColumn<bool>("invited");
    QTest::newRow("the room's team") << quint64(1) << quint64(104) << true;
    QTest::newRow("another team") << quint64(2) << quint64(110) << false;
}

void TestChatFiles::colleagueTreeDrops()
{
    QFETCH(quint64, team);
    QFETCH(quint64, user);
    QFETCH(bool, invited);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    DepartmentTree tree;
    // Extended selection lets a row be selected from code, as a drag would take it.
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree.InitAllDepartment({*TeamPool::GetTeam(1), *TeamPool::GetTeam(2)});
    // The tree builds asynchronously; rows can only be found once it is done.
    QTRY_VERIFY(!tree.IsBuilding());
    QTreeWidgetItem* row = tree.FindUserItem(team, user, 0);
    QVERIFY(row);
    tree.clearSelection();
    row->setSelected(true);
    // Marks the tree as the drag's source; cleanup() clears it.
    ChatUploadQueue::SetDropSourceForTest(&tree);
    QMimeData data;
    data.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("rows"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &enter);
    // A colleague of kGroup's team 1 is accepted at the entry and at the drop; one of team 2 is
    // refused at both.
    QCOMPARE(enter.isAccepted(), invited);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &drop);
    QCOMPARE(drop.isAccepted(), invited);
    if (!invited) {
        QVERIFY2(NothingReached(service_, Role::Edge), ReceivedBy(service_, Role::Edge).constData());
        return;
    }
    // The invitation posts to the room's join path.
    const QString join = QStringLiteral("/v3/room/join/%1").arg(kGroup);
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", join).size(), 1);
    const QJsonArray users =
        QJsonDocument::fromJson(service_.RequestsMatching(Role::Edge, "POST", join).first().body).object().value(QStringLiteral("users")).toArray();
    QCOMPARE(users.size(), 1);
    // The body names exactly the user dragged.
    QCOMPARE(users.first().toVariant().toULongLong(), user);
    QVERIFY(Uploads().isEmpty());
}

// A storage query that ends as aborted (code 6) shows nothing and sends nothing; the next
// attempt is taken.
void TestChatFiles::storageQueryAbortedIsSilent()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    LocalService::ScriptedAnswer held(Response::Json(QJsonObject{{QStringLiteral("usesize"), 0}}));
    held.mode = Response::Hold;
    // Held only once, so the later attempt's query is answered normally.
    held.times = 1;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/storage/1"), held);
    QVERIFY(chat->SendFiles({MakeFile(QStringLiteral("aborted.txt"), 5)}));
    QTRY_COMPARE(service_.HeldCount(), 1);
    // The held query is the only network reply under this window's API object.
    const QList<QNetworkReply*> replies = ChatApiOf(chat)->findChildren<QNetworkReply*>();
    QCOMPARE(replies.size(), 1);
    // Aborting the reply ends the attempt as if the query were cancelled, without a box or notice.
    replies.first()->abort();
    QTRY_VERIFY(!chat->uploading_());
    QVERIFY(WaitForRequestsBack());
    QVERIFY(boxes_.isEmpty());
    QVERIFY(Notices(*chat).isEmpty());
    QVERIFY(FileKinds(*chat).isEmpty());
    // Released only after the abort: the late answer uploads nothing.
    service_.ReleaseHeld();
    QVERIFY2(NothingReached(service_, Role::File), ReceivedBy(service_, Role::File).constData());
    // The attempt after an aborted one goes through as usual.
    QVERIFY(chat->SendFiles({MakeFile(QStringLiteral("next.txt"), 4)}));
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{2});
}

// A captured picture that cannot be written to the clip folder says so in a notice row and
// sends nothing.
void TestChatFiles::unsavablePicture()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    const QString clip = CommonUtil::GetClipFolder();
    QVERIFY(!clip.isEmpty());
    // Any existing clip folder is removed first.
    QVERIFY(QDir(clip).removeRecursively());
    // A file where the folder should be: the folder cannot be made.
    QFile blocker(clip);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QPixmap picture(40, 30);
    picture.fill(Qt::green);
    // The failed save shows its notice synchronously, so it is compared without waiting.
    chat->OnCaptureImage(picture);
    // The blocking file is removed at once, so the clip folder can be made again in later cases.
    QVERIFY(QFile::remove(clip));
    QCOMPARE(Notices(*chat), QStringList{QStringLiteral("Failed to save the image.")});
    QVERIFY2(NothingReached(service_, Role::Edge), ReceivedBy(service_, Role::Edge).constData());
    QVERIFY(Uploads().isEmpty());
    QVERIFY(!chat->uploading_());
}

void TestChatFiles::busyRule()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // Half a gigabyte (the team takes files up to 1 GiB): still on its way when it is cancelled.
    SetQuota(0, 1073741824);
    QVERIFY(chat->SendFiles({MakeFile(QStringLiteral("slow.bin"), 512 * 1024 * 1024)}));
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{-4});
    const QString later = MakeFile(QStringLiteral("later.txt"), 3);
    chat->OnDropFile({QUrl::fromLocalFile(later)});
    // A drop while this window uploads is turned away with a notice.
    QCOMPARE(Notices(*chat), QStringList{QStringLiteral("Other files are already being transferred.")});
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(later)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &enter);
    // The drag itself is refused at its entry while busy.
    QVERIFY(!enter.isAccepted());
    // After the cancel the same drop is taken: it replaces the queue.
    chat->OnFileUploadCancel(QModelIndex());
    // Straight after the cancel the same drop is taken and replaces the queue; no second notice
    // appears.
    chat->OnDropFile({QUrl::fromLocalFile(later)});
    QCOMPARE(Notices(*chat).size(), 1);
    QTRY_VERIFY(!Uploads().isEmpty() && Uploads().last().body.contains("filename=\"later.txt\""));
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{2});
    QVERIFY(!chat->uploading_());
    delete data;
}

// A drop made after a cancel, while the cancelled file's answer is still on its way, that is
// refused or offered peer to peer: the late answer uploads none of its files.
void TestChatFiles::cancelledAnswerLeavesAnOfferedDrop_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("offered");
    const QString beyond = QStringLiteral("Too many files to transfer at once.");
    const QString p2p = QStringLiteral("Trying a direct transfer.");
    // Edition 3 refuses 101 files without an offer; edition 1 offers 11 files, or one file with
    // Ctrl+Shift.
    QTest::newRow("refused, too many") << 3 << 101 << 0 << beyond << false;
    QTest::newRow("offered, too many") << 1 << 11 << 0 << beyond + QLatin1Char(' ') + p2p << true;
    QTest::newRow("offered, ctrl+shift") << 1 << 1 << int(Qt::ControlModifier | Qt::ShiftModifier) << p2p << true;
}

void TestChatFiles::cancelledAnswerLeavesAnOfferedDrop()
{
    QFETCH(int, edition);
    QFETCH(int, count);
    QFETCH(int, modifiers);
    QFETCH(QString, notice);
    QFETCH(bool, offered);
    EditionConfig::GetInstance()->editionType_ = edition;
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // The first file is all sent; its answer is held.
    LocalService::ScriptedAnswer held(Response::Json(QJsonObject()));
    held.mode = Response::Hold;
    // Only first.txt's answer is held; first.txt itself is sent in full.
    held.times = 1;
    service_.Script(Role::File, "POST", QStringLiteral("/v3/files/1"), held);
    QVERIFY(chat->SendFiles({MakeFile(QStringLiteral("first.txt"), 5)}));
    QTRY_COMPARE(service_.HeldCount(), 1);
    QTRY_COMPARE(FileKinds(*chat), QVector<int>{-4});
    // The log is cleared, so the checks below see only what follows the cancel.
    service_.ClearRequests();
    QList<QUrl> dropped;
    for (int i = 0; i < count; ++i)
        dropped << QUrl::fromLocalFile(MakeFile(QStringLiteral("drop%1.txt").arg(i), 3));
    chat->OnFileUploadCancel(QModelIndex());
    // The modifiers are set after the cancel, just before the drop, so the first file went without
    // them.
    ChatUploadQueue::SetModifiersForTest(modifiers);
    chat->OnDropFile(dropped);
    // The cancelled file's answer ends the attempt.
    QTRY_VERIFY(!chat->uploading_());
    QVERIFY2(Refused(*chat, notice, offered), ReceivedBy(service_, Role::File).constData());
    // No upload row remains, neither the cancelled one nor any for the dropped files.
    QTRY_VERIFY(FileKinds(*chat).isEmpty());
    QVERIFY2(NothingReached(service_, Role::File), ReceivedBy(service_, Role::File).constData());
    QVERIFY(!chat->uploading_());
    // The drop was refused or offered before any storage query.
    QVERIFY(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/storage/1")).isEmpty());
    service_.ReleaseHeld();
}

void TestChatFiles::cloudFilesGoAsMessages()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // The row count before the attach; cloud files add no rows of their own at once.
    const int rows = ChatModelOf(chat)->rowCount();
    file_info first;
    first.id = QStringLiteral("cloud-1");
    file_info second;
    second.id = QStringLiteral("cloud-2");
    QVector<file_info> files{first, second};
    // Both cloud files are posted as file messages, with their ids as content, in the order given.
    chat->OnCloudAttach(files);
    QCOMPARE(ChatModelOf(chat)->rowCount(), rows);
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", MessagePath(kGroup)).size(), 2);
    QStringList contents;
    for (const auto& request : service_.RequestsMatching(Role::Edge, "POST", MessagePath(kGroup)))
        contents << QJsonDocument::fromJson(request.body).object().value(QStringLiteral("content")).toString();
    QCOMPARE(contents, (QStringList{QStringLiteral("cloud-1"), QStringLiteral("cloud-2")}));
    // Cloud files are not uploaded: nothing reaches the file role.
    QVERIFY2(NothingReached(service_, Role::File), ReceivedBy(service_, Role::File).constData());
}

// Rows dragged from the open cloud chooser: a folder among them shows the box, the files go as
// file messages; the same rows from anywhere else are refused.
void TestChatFiles::cloudChooserDrop()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    chat->show();
    // The chooser opens as a child of the chat window.
    Part<QSkinButton>(*chat, "cloudButton_")->click();
    auto* cloud = chat->findChild<MyCloudDlg*>();
    QVERIFY(cloud);
    // Finds a top-level row of the chooser by its first column's text; nullptr when absent.
    auto row = [cloud](const QString& name) -> QTreeWidgetItem* {
        for (int i = 0; i < cloud->Tree()->topLevelItemCount(); ++i) {
            if (cloud->Tree()->topLevelItem(i)->text(0) == name)
                return cloud->Tree()->topLevelItem(i);
        }
        return nullptr;
    };
    // The chooser's rows come from the service; both a file and a folder must be there.
    QTRY_VERIFY_WITH_TIMEOUT(row(QStringLiteral("budget plan.txt")) && row(QStringLiteral("Projects")), 10000);
    // A second click raises the same chooser.
    Part<QSkinButton>(*chat, "cloudButton_")->click();
    // Still one chooser: the second click does not create another.
    QCOMPARE(chat->findChildren<MyCloudDlg*>().size(), 1);
    row(QStringLiteral("budget plan.txt"))->setSelected(true);
    row(QStringLiteral("Projects"))->setSelected(true);
    // Once its list rests the chooser fetches the thumbnails of the pictures on screen: the test's
    // request log starts when they are in the picture pool.
    QTRY_VERIFY_WITH_TIMEOUT(ChooserThumbnailsFetched(*cloud), 10000 * TimeFactor());
    service_.ClearRequests();

    // Owned here, because the events below do not take the mime data.
    const std::unique_ptr<QMimeData> dragged(new QMimeData);
    QMimeData* rows = dragged.get();
    rows->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("x"));
    QDragEnterEvent elsewhere(QPoint(10, 10), Qt::CopyAction, rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &elsewhere);
    // The same rows without a drop source are refused.
    QVERIFY(!elsewhere.isAccepted());

    // With the chooser's file tree as the source the rows are accepted.
    ChatUploadQueue::SetDropSourceForTest(cloud->GetFileTree());
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chat, &drop);
    // The selected folder brings up the "Folders cannot be added." box, while the selected file
    // goes on.
    QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Notice/Folders cannot be added.")});
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", MessagePath(kGroup)).size(), 1);
    QCOMPARE(QJsonDocument::fromJson(service_.RequestsMatching(Role::Edge, "POST", MessagePath(kGroup)).first().body)
                 .object()
                 .value(QStringLiteral("content"))
                 .toString(),
             QStringLiteral("s-1"));
    QVERIFY2(NothingReached(service_, Role::File), ReceivedBy(service_, Role::File).constData());
    const QPointer<MyCloudDlg> closed(cloud);
    // Closing the chooser deletes it.
    cloud->close();
    QTRY_VERIFY(!closed);
}

void TestChatFiles::cloudChooserGoesWithItsWindow()
{
    // The open chooser is deleted with its window; its end must not reach the half-deleted
    // window (the sanitizers' build stops at such a call).
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    chat->show();
    Part<QSkinButton>(*chat, "cloudButton_")->click();
    const QPointer<MyCloudDlg> cloud(chat->findChild<MyCloudDlg*>());
    QVERIFY(cloud);
    // Gives the chooser time to start its own work before the window goes.
    QTest::qWait(200);
    delete chat;
    // Deleting the window deletes its chooser at once, so the QPointer is null without any wait.
    QVERIFY(!cloud);
}

void TestChatFiles::cloudButton_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QString>("box");
    // Type 3 needs the grant: without it the permission box shows and no chooser opens.
    QTest::newRow("type 3 without the grant") << 3 << false << QStringLiteral("Confirm/You do not have permission.");
    // With the grant, type 3 needs the configured folder; a folder that does not exist brings up
    // that box.
    QTest::newRow("type 3, folder missing")
        << 3 << true << QStringLiteral("Confirm/Failed to open VORN folder.\nPlease check the path in preferences.");
    // Type 1 opens the chooser, grant or not.
    QTest::newRow("type 1: the chooser") << 1 << false << QString();
}

void TestChatFiles::cloudButton()
{
    QFETCH(int, edition);
    QFETCH(bool, granted);
    QFETCH(QString, box);
    EditionConfig::GetInstance()->editionType_ = edition;
    // cleanup() sets documentStore back to false.
    host_.documentStore = granted;
    // A path under files_ that is never created.
    UserConfig::GetInstance()->SetVornPathTarget(files_.filePath(QStringLiteral("no-such-folder/")));
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    chat->OnCloudButtonClicked();
    // A chooser exists exactly when no box was shown.
    QCOMPARE(chat->findChildren<MyCloudDlg*>().size(), box.isEmpty() ? 1 : 0);
    QCOMPARE(BoxTexts(), box.isEmpty() ? QStringList() : QStringList{box});
    QVERIFY2(NothingReached(service_, Role::File), ReceivedBy(service_, Role::File).constData());
    // Closing the window closes its chooser.
    const QPointer<MyCloudDlg> cloud(chat->findChild<MyCloudDlg*>());
    chat->close();
    QTRY_VERIFY(!cloud);
}

// QTEST_MAIN builds the QApplication the widgets need and runs every slot above.
QTEST_MAIN(TestChatFiles)
#include "tst_chatfiles.moc"
