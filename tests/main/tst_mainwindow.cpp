// Signing in through the real login dialog into the real main window, against the local service:
// the requests of each way to a token, what is stored, the failures and their messages, the
// organisation loading and its refresh, the token refresh and the first forms of the log-out.

#include "api/CustomEventNotify.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilSystem.h"
#include "app/UserConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "base/Log.h"
#include "events/ResponseEventThread.h"
#include "feed/list/FeedListItemDelegate.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "feed/tab/MainFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "app/Presence.h"
#include "org/DepartmentDlg.h"
#include "org/DepartmentTree.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "tests/login/FakeSsoAgent.h"
#include "tests/main/SessionFixture.h"
#include "tests/support/PaintRecorder.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

using namespace SessionFixture;

namespace {

QJsonObject Team(int index, const char* name)
{
    return QJsonObject{{QStringLiteral("index"), index}, {QStringLiteral("name"), QLatin1String(name)},
                       {QStringLiteral("status"), QStringLiteral("approval")}};
}

}  // namespace

// What the news feed draws on the author line of one post, paint by paint: on each paint of the
// list's viewport that covers that line, the line as the list's delegate draws it at that moment
// (the same state the paint that follows reads).
class AuthorLinePaints : public QObject
{
public:
    AuthorLinePaints(FeedListView* list, quint64 feed) : list_(list), feed_(feed) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const QModelIndex index = list_->Model()->IndexOfFeed(feed_);
        if (!index.isValid())
            return false;
        FeedListItemDelegate* delegate = list_->Delegate();
        const QRect line = delegate->NameRect(delegate->CardRect(index), index);
        if (line.isEmpty() || !static_cast<QPaintEvent*>(event)->region().intersects(line))
            return false;
        PaintRecorder recorder(list_->viewport()->size());
        QPainter painter(&recorder);
        QStyleOptionViewItem option;
        option.initFrom(list_);
        option.rect = list_->visualRect(index);
        option.widget = list_;
        delegate->paint(&painter, option, index);
        painter.end();
        names.append(recorder.TextIn(line));
        return false;
    }

    QStringList names;

private:
    FeedListView* list_;
    quint64 feed_;
};

class TestMainWindow : public QObject
{
    Q_OBJECT

public slots:
    // The desktop's handler of http and https pages.
    void OpenUrl(const QUrl& url) { opened_.append(url); }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void passwordSignIn();
    void colleaguesWindowAfterTheSignInTurn_data();
    void colleaguesWindowAfterTheSignInTurn();
    void organisationLoadsAndRunsWaitingCommand();
    void emptyTeamListKeepsSession();
    void failedTeamListLogsOut();
    void goneTeamRemovedAndLateSnapshotIgnored();
    void refreshAsksFromStoredTime();
    void feedListsRepaintedWhenTheOrganisationHasLoaded();
    void unansweredChangeStillBuildsTree_data();
    void unansweredChangeStillBuildsTree();
    void layoutRestoredAtNextLogin();
    void automaticLoginAtNextStart();
    void automaticLoginStartsLocked();
    void failedAutomaticLoginTicksBoxAgain();
    void checkMessageStopsLogin();
    void dispatcherFailureGoesOn();
    void unreachableAuthHost();
    void secondPressSendsNothing();
    void sessionPicturesDecodedOnce_data();
    void sessionPicturesDecodedOnce();
    void loginErrors_data();
    void loginErrors();
    void wrongPasswordOnLockScreenKeepsToken();
    void refusedAccessCheck();
    void trayHelperOnceOnFreshSettings();
    void tokenRefresh();
    void failedTokenRefreshLogsOut();
    void forcedLogOutNotice();

private:
    LoginDlg* ShowLogin();
    // Signs mina in by password through the dialog and waits for the colleague tree.
    bool SignInMina(bool waitForTree = true);
    void SignOut();
    // What a new start of the program finds: a fresh dialog whose next show is the first one.
    void RestartProgram();
    DepartmentDlg* Colleagues() const;
    QStringList BoxTexts() const;

    LocalService service_;
    MainWindow* window_ = nullptr;
    Commands commands_;
    QVector<msgbox_call> boxes_;
    QMessageBox::StandardButton answer_ = QMessageBox::Ok;
    QList<QUrl> opened_;
    QTemporaryDir helperDir_;
    EditionConfig* edition_ = nullptr;
};

void TestMainWindow::initTestCase()
{
    HolvikInitResources();
    SetTraceSwitch(3);
    LoadTraceSettings();
    CommonUtil::SetMacAddressSourceForTest([] { return QStringLiteral("52:54:00:12:34:56"); });
    // The user is at the keyboard.
    CommonUtil::SetIdleMillisecondsSourceForTest([] { return quint64(0); });
    QVERIFY(StartService(service_));
    GlobalConfig::CreateInstance(nullptr);
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_.append(call);
        return answer_;
    });
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OpenUrl");
    QVERIFY(helperDir_.isValid());
    window_ = MainWindow::GetInstance();
    window_->SetCommandSource(&commands_);
}

void TestMainWindow::init()
{
    SignOut();
    QVERIFY(ResetService(service_));
    edition_ = MakeEdition(service_, 4, 2);
    edition_->trayHelperFolder_ = helperDir_.path();
    EditionConfig::InstallForTest(edition_);
    GlobalConfig::GetInstance()->clear();
    GlobalConfig::GetInstance()->SetPrevExecute(true);
    RestartProgram();
    boxes_.clear();
    opened_.clear();
    answer_ = QMessageBox::Ok;
    commands_.pending = false;
}

void TestMainWindow::cleanupTestCase()
{
    SignOut();
    delete LoginDlg::FindInstance();
    delete window_;
    MsgBox::SetHookForTest({});
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestMainWindow::SignOut()
{
    EndSession(window_, &service_);
    if (LoginDlg* dialog = LoginDlg::FindInstance())
        dialog->hide();
    // Answers still on their way belong to the session that ended.
    QTest::qWait(20);
}

void TestMainWindow::RestartProgram()
{
    delete LoginDlg::FindInstance();
    LoginDlg::ResetFirstShowForTest();
}

LoginDlg* TestMainWindow::ShowLogin()
{
    window_->ShowLoginDlg();
    return LoginDlg::FindInstance();
}

DepartmentDlg* TestMainWindow::Colleagues() const
{
    ChangeViewWidget* colleagues = window_->GetChangeViewWidget();
    return colleagues ? colleagues->GetDepartmentDlg() : nullptr;
}

QStringList TestMainWindow::BoxTexts() const
{
    QStringList texts;
    for (const msgbox_call& call : boxes_)
        texts << call.text;
    return texts;
}

bool TestMainWindow::SignInMina(bool waitForTree)
{
    LoginDlg* dialog = ShowLogin();
    TypeAndPressLogin(dialog, kMina, kMinaPassword);
    if (!QTest::qWaitFor([this] { return window_->IsSignedIn(); }, 15000))
        return false;
    return !waitForTree || QTest::qWaitFor([this] { return Colleagues() && Colleagues()->HasTreeItems(); }, 15000);
}

void TestMainWindow::passwordSignIn()
{
    QFile leftOver(CommonUtil::GetClipFolder() + QStringLiteral("/capture.png"));
    QVERIFY(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    LoginDlg* dialog = ShowLogin();
    QVERIFY(dialog->isVisible());
    TypeAndPressLogin(dialog, kMina, kMinaPassword);
    QTRY_VERIFY_WITH_TIMEOUT(window_->IsSignedIn(), 15000);
    QVERIFY(!dialog->isVisible());
    QTRY_VERIFY(service_.RequestCount(Role::Auth) >= 3);

    QCOMPARE(Targets(service_, Role::Dispatcher),
             QStringList{QStringLiteral("GET /v3/server?email=mina.park%40vrel.example")});
    QCOMPARE(Targets(service_, Role::Auth).mid(0, 3).join(QLatin1Char('\n')),
             (QStringList{QStringLiteral("GET /oauth2/access/permission?addr=127.0.0.1"),
                          QStringLiteral("POST /oauth2/token?"), QStringLiteral("GET /v1/teams")})
                 .join(QLatin1Char('\n')));
    // The connection test reached the authentication host from this address.
    QCOMPARE(window_->GetLocalIp(), QStringLiteral("127.0.0.1"));
    const QUrlQuery form = Form(TokenPosts(service_).first());
    QCOMPARE(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("password"));
    QCOMPARE(form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), kMina);
    QCOMPARE(form.queryItemValue(QStringLiteral("password")), kMinaPassword);
    QCOMPARE(form.queryItemValue(QStringLiteral("client_id")), edition_->GetClientId());
    QCOMPARE(form.queryItemValue(QStringLiteral("client_secret")), edition_->GetClientSecret());

    QVERIFY(!leftOver.exists());
    QCOMPARE(GlobalConfig::GetInstance()->LoginId(), kMina);
    QVERIFY(HasOption(QStringLiteral("Id")));
    QVERIFY(!RawOption(QStringLiteral("Id")).toString().contains(QStringLiteral("mina")));
    QVERIFY(!HasOption(QStringLiteral("Data")));
    QVERIFY(!HasOption(QStringLiteral("Token")));
    QCOMPARE(RawOption(QStringLiteral("AutoLogin")).toBool(), false);
    // The session opened the signed-in user's settings, and the feed tab is up.
    QCOMPARE(UserConfig::userId_, kMina);
    QVERIFY(UserConfig::GetInstance());
    QVERIFY(HeadWidget::GetInstance()->GetFeedTab());
    QVERIFY(boxes_.isEmpty());
}

void TestMainWindow::colleaguesWindowAfterTheSignInTurn_data()
{
    QTest::addColumn<bool>("askedAtOnce");
    QTest::newRow("made a turn later") << false;
    QTest::newRow("asked for in the sign-in turn") << true;
}

void TestMainWindow::colleaguesWindowAfterTheSignInTurn()
{
    QFETCH(bool, askedAtOnce);
    const auto colleagueWindows = [] {
        QList<ChangeViewWidget*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* views = qobject_cast<ChangeViewWidget*>(widget))
                found.append(views);
        }
        return found;
    };
    QCOMPARE(colleagueWindows().size(), 0);
    LoginDlg* dialog = ShowLogin();
    int madeInTheTurn = -1;
    ChangeViewWidget* asked = nullptr;
    // Connected after the main window: runs once its session has started, in the same turn.
    const QMetaObject::Connection watch = connect(dialog, &LoginDlg::sig_StartSession, this, [&] {
        madeInTheTurn = colleagueWindows().size();
        if (askedAtOnce)
            asked = window_->GetChangeViewWidget();
    });
    // The watch reads this function's locals: it goes with them, also when a check fails.
    const auto unwatch = qScopeGuard([watch] { disconnect(watch); });
    TypeAndPressLogin(dialog, kMina, kMinaPassword);
    QTRY_VERIFY_WITH_TIMEOUT(madeInTheTurn >= 0, 15000);
    QCOMPARE(madeInTheTurn, 0);
    QCOMPARE(asked != nullptr, askedAtOnce);
    QTRY_VERIFY_WITH_TIMEOUT(Colleagues() && Colleagues()->HasTreeItems(), 15000);
    // One window either way, the one asked for.
    QCOMPARE(colleagueWindows().size(), 1);
    if (askedAtOnce)
        QCOMPARE(window_->GetChangeViewWidget(), asked);
    QTRY_VERIFY(window_->GetChangeViewWidget()->isVisible());
}

void TestMainWindow::organisationLoadsAndRunsWaitingCommand()
{
    // The team list comes a little late, so that a second start's command arrives meanwhile.
    service_.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"),
                    LocalService::Handler([](const LocalService::Request&, ServiceState&) {
                        QThread::msleep(300);
                        return Response::Json(QJsonArray{Team(1, "Vrel Works"), Team(2, "Vrel Partners")});
                    }));
    const LogTail log;
    QVERIFY(SignInMina(false));
    commands_.pending = true;
    commands_.team = 1;
    commands_.account = QStringLiteral("jonas.berg");
    QTRY_VERIFY_WITH_TIMEOUT(Colleagues()->HasTreeItems(), 15000);

    const QStringList targets = Targets(service_, Role::Auth);
    QVERIFY(targets.contains(QStringLiteral("GET /v1/team/1/all?concurrent_position=1")));
    QVERIFY(targets.contains(QStringLiteral("GET /v1/team/2/all?concurrent_position=1")));
    for (const quint64 team : {1, 2}) {
        const auto all = service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/team/%1/all").arg(team));
        const auto change = service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/team/%1/change").arg(team));
        QCOMPARE(all.size(), 1);
        QCOMPARE(change.size(), 1);
        const QUrlQuery query(QString::fromLatin1(change.first().Query()));
        QCOMPARE(query.queryItemValue(QStringLiteral("concurrent_position")), QStringLiteral("1"));
        QCOMPARE(change.first().Query().indexOf("time="), 0);
        // The time of the snapshot's answer: made between the two requests.
        const qint64 time = query.queryItemValue(QStringLiteral("time")).toLongLong();
        QVERIFY(time >= all.first().receivedMs && time <= change.first().receivedMs);
        QCOMPARE(TeamPool::GetTeam(team)->state, 1);
    }
    // The tree was built once, when the last team had loaded.
    QCOMPARE(log.Text().count("DepartmentTree::InitAllDepartment : construct start"), 1);
    QVERIFY(Colleagues()->GetTree()->FindTeamItem(1));
    QVERIFY(Colleagues()->GetTree()->FindUserItem(2, 110, TeamPool::GetUser(2, 110)->organization_index));
    // The command waited for the organisation and opened the chat then: no room of the two is
    // listed, so the conversations list asked the service for one.
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/1")).size(), 1);
    QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/1")).first().body,
             QByteArray(R"({"users":["102"]})"));
    QVERIFY(!commands_.pending);
    // The windows came up with the team list.
    QVERIFY(window_->isVisible());
    QVERIFY(window_->GetChangeViewWidget()->isVisible());
}

void TestMainWindow::emptyTeamListKeepsSession()
{
    // Edition 0 sends a user without a team to the make-team page and keeps the session.
    edition_->editionType_ = 0;
    service_.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"), Answer(Response::Empty(204)));
    QVERIFY(SignInMina(false));
    // The page is asked for; mina may not make teams, which the top bar tells her.
    QTRY_COMPARE(BoxTexts(), QStringList{QStringLiteral("You do not have permission.")});
    QVERIFY(WaitForRequestsBack());
    QVERIFY(window_->IsSignedIn());
    QCOMPARE(TeamPool::GetTeamCount(), 0);
    QCOMPARE(boxes_.size(), 1);
}

void TestMainWindow::failedTeamListLogsOut()
{
    service_.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"), Answer(Response::Error(500, "server_error")));
    QVERIFY(SignInMina(false));
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(), QStringList{QStringLiteral("You are disconnected.\nCheck internet connection.")},
                              10000);
    QVERIFY(!window_->IsSignedIn());
    QVERIFY(LoginDlg::FindInstance()->isVisible());
    QCOMPARE(boxes_.first().title, QStringLiteral("Holvik"));
}

void TestMainWindow::goneTeamRemovedAndLateSnapshotIgnored()
{
    const QJsonObject lukas{{QStringLiteral("index"), 110}, {QStringLiteral("name"), QStringLiteral("Lukas Novak")},
                            {QStringLiteral("status"), QStringLiteral("approval")}};
    Answer held(Response::Json(QJsonObject{{QStringLiteral("index"), 2},
                                           {QStringLiteral("name"), QStringLiteral("Vrel Partners")},
                                           {QStringLiteral("time"), 5},
                                           {QStringLiteral("users"), QJsonArray{lukas}},
                                           {QStringLiteral("department"), QJsonArray()}}));
    held.mode = Response::Hold;
    service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/2/all"), held);
    QVERIFY(SignInMina(false));
    QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
    QTRY_COMPARE(TeamPool::GetTeamCount(), 2);
    // The conversations page lists rooms of both teams; a room of the second has its window open.
    RoomListDlg* rooms = window_->GetRoomListDlg();
    window_->GetChangeViewWidget()->OnSelectView(1);
    QTRY_VERIFY_WITH_TIMEOUT(rooms->HasRoom(502) && rooms->HasRoom(503), 10000);
    const QPointer<ChattingDlg> partnerChat = rooms->OpenChatRoom(503, true, ChatOpenInfo());
    QVERIFY(partnerChat);
    QTRY_VERIFY(HeadWidget::GetInstance()->GetMyTeamIndexes().contains(2));

    service_.ClearScripts();
    service_.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"),
                    Answer(Response::Json(QJsonArray{Team(1, "Vrel Works")})));
    Answer roomsLater(Response::Json(QJsonObject{{QStringLiteral("rooms"), QJsonArray()}}));
    roomsLater.mode = Response::Hold;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/rooms"), roomsLater);
    // The own profiles asked for again meanwhile come late (and empty), so that what the removal
    // left is what the top bar holds.
    Answer profilesLater(Response::Empty(204));
    profilesLater.mode = Response::Hold;
    service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user"), profilesLater);
    window_->Refresh();
    QTRY_VERIFY_WITH_TIMEOUT(!TeamPool::GetTeam(2), 10000);
    QVERIFY(TeamPool::GetTeam(1));
    // The team's rooms left the list and its chat window closed; the other team's rooms stay.
    QVERIFY(!rooms->HasRoom(503));
    QVERIFY(!rooms->HasRoom(506));
    QVERIFY(rooms->HasRoom(502));
    QTRY_VERIFY(!partnerChat);
    QVERIFY(!HeadWidget::GetInstance()->GetMyTeamIndexes().contains(2));

    // The snapshot of the removed team arrives late and changes nothing.
    service_.ClearRequests();
    service_.ReleaseHeld();
    QVERIFY(WaitForRequestsBack());
    QVERIFY(!TeamPool::GetTeam(2));
    QVERIFY(!Colleagues()->GetTree()->FindTeamItem(2));
    QVERIFY(service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/team/2/change")).isEmpty());
}

void TestMainWindow::refreshAsksFromStoredTime()
{
    edition_->teamRefreshIntervalMs_ = 400;
    QVERIFY(SignInMina());
    QTRY_VERIFY(TeamPool::IsAllTeamsLoaded());
    const quint64 stored1 = TeamPool::GetTeam(1)->sync_time;
    const quint64 stored2 = TeamPool::GetTeam(2)->sync_time;
    service_.ClearRequests();
    // The refresh timer marks every loaded team and asks for its changes since the stored time:
    // the one read above, or a later one when an earlier refresh's answer came in meanwhile. (An
    // ask sent before the times were read may still arrive first in a slower build.)
    const auto asksFromStoredTime = [&](int team, quint64 stored) {
        const QRegularExpression ask(
            QStringLiteral("^GET /v1/team/%1/change\\?time=(\\d+)&concurrent_position=1$").arg(team));
        for (const QString& target : Targets(service_, Role::Auth)) {
            const QRegularExpressionMatch match = ask.match(target);
            const quint64 time = match.hasMatch() ? match.captured(1).toULongLong() : 0;
            if (time >= stored && time <= TeamPool::GetTeam(team)->sync_time)
                return true;
        }
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(asksFromStoredTime(1, stored1) && asksFromStoredTime(2, stored2),
                              qPrintable(Targets(service_, Role::Auth).join(QLatin1Char('\n'))), 5000);
    const QStringList targets = Targets(service_, Role::Auth);
    QVERIFY(!targets.join(QLatin1Char(' ')).contains(QStringLiteral("/all")));
    // The own profiles are asked for again.
    QTRY_VERIFY(!service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/user")).isEmpty());

    window_->RefreshTeams();
    QCOMPARE(TeamPool::GetTeam(1)->state, 2);
    QCOMPARE(TeamPool::GetTeam(2)->state, 2);
    QTRY_VERIFY(TeamPool::IsAllTeamsLoaded());
}

// Once every team has loaded again, the feed pages repaint their lists at once: a post of a
// colleague the organisation did not know yet, drawn with the unknown-user look, shows the author's
// name as soon as the organisation's answer brings the colleague, not only when a later timer of
// the list (the next scroll stop, the repaint after a page) happens to repaint it.
void TestMainWindow::feedListsRepaintedWhenTheOrganisationHasLoaded()
{
    constexpr quint64 kPost = 899;
    constexpr quint64 kLukas = 110;
    const QString lukasName = QStringLiteral("Lukas Novak");
    // The newest post of the announcements, by a colleague who has just joined the team.
    service_.State().Update([](QJsonObject& data) {
        QJsonArray posts = data.value(QStringLiteral("posts")).toArray();
        posts.append(QJsonObject{{QStringLiteral("feed"), qint64(kPost)}, {QStringLiteral("feedgroup"), 701},
                                 {QStringLiteral("team"), 1}, {QStringLiteral("user"), qint64(kLukas)},
                                 {QStringLiteral("type"), 1}, {QStringLiteral("content"), QStringLiteral("Hello all")},
                                 {QStringLiteral("len"), 9}, {QStringLiteral("created"), 1900000000}});
        data.insert(QStringLiteral("posts"), posts);
    });
    QVERIFY(SignInMina());
    QTRY_VERIFY(TeamPool::IsAllTeamsLoaded());
    QVERIFY(!TeamPool::GetUser(1, kLukas));
    MainFeedWidget* feeds = HeadWidget::GetInstance()->GetFeedTab();
    QVERIFY(feeds);
    FeedListView* list = feeds->GetNewsFeed()->List();
    // The news feed in view on its own, as the feed tab shows it.
    QWidget* page = feeds->GetNewsFeed();
    QWidget* const parent = page->parentWidget();
    AuthorLinePaints paints(list, kPost);
    list->viewport()->installEventFilter(&paints);
    page->setParent(nullptr);
    const auto restore = qScopeGuard([&] {
        list->viewport()->removeEventFilter(&paints);
        page->setParent(parent);
    });
    page->resize(400, 500);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    const QString unknown = TeamPool::GetUnknownUser()->name;
    QVERIFY(!unknown.isEmpty());
    QTRY_VERIFY2(!paints.names.isEmpty() && paints.names.last() == unknown,
                 qPrintable(paints.names.join(QLatin1Char('|'))));

    // The refresh brings the new colleague, in the answer that completes the organisation: the
    // other team's answer comes first.
    Answer lukasJoined(Response::Json(QJsonObject{
                        {QStringLiteral("index"), 1},
                        {QStringLiteral("name"), QStringLiteral("Vrel Works")},
                        {QStringLiteral("time"), 1900000100},
                        {QStringLiteral("users"), QJsonArray{QJsonObject{{QStringLiteral("index"), qint64(kLukas)},
                                                                         {QStringLiteral("name"), lukasName},
                                                                         {QStringLiteral("status"), QStringLiteral("approval")}}}},
                        {QStringLiteral("department"), QJsonArray()}}));
    lukasJoined.mode = Response::Hold;
    lukasJoined.times = 1;
    service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/1/change"), lukasJoined);
    // The answer that brings Lukas announces him while it is applied; whatever was waiting to be
    // painted then is painted at once, and what is painted after that, up to the end of the
    // answer's turn of the event loop, is what the answer itself asked for.
    int namesBefore = -1;
    QStringList namesInTurn;
    bool turnEnded = false;
    QWidget* const window = page->window();
    const auto flushPaints = [window] { QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest); };
    const QMetaObject::Connection announced = connect(
        HeadWidget::GetInstance(), &HeadWidget::sig_ProfileChanged, this, [&](const QVector<user_info>& users) {
            if (namesBefore >= 0 || users.isEmpty() || users.first().index != kLukas)
                return;
            flushPaints();
            namesBefore = paints.names.size();
            QMetaObject::invokeMethod(
                this,
                [&] {
                    flushPaints();
                    namesInTurn = paints.names.mid(namesBefore);
                    turnEnded = true;
                },
                Qt::QueuedConnection);
        });
    const auto disconnectAnnounced = qScopeGuard([announced] { QObject::disconnect(announced); });
    window_->RefreshTeams();
    QTRY_COMPARE(service_.HeldCount(), 1);
    QTRY_COMPARE(TeamPool::GetTeam(2)->state, 1);
    QVERIFY(!TeamPool::IsAllTeamsLoaded());
    service_.ReleaseHeld();
    QTRY_VERIFY(turnEnded);
    QVERIFY(TeamPool::IsAllTeamsLoaded());
    QCOMPARE(TeamPool::GetUserName(1, kLukas), lukasName);
    QVERIFY2(namesInTurn.contains(lukasName), qPrintable(paints.names.join(QLatin1Char('|'))));
}

void TestMainWindow::unansweredChangeStillBuildsTree_data()
{
    QTest::addColumn<bool>("snapshotWithoutTime");
    // A snapshot without a time gives no time to ask the changes from: no change request.
    QTest::newRow("no sync time") << true;
    // A failed change answer applies nothing; the next refresh asks from the old time.
    QTest::newRow("change fails") << false;
}

void TestMainWindow::unansweredChangeStillBuildsTree()
{
    QFETCH(bool, snapshotWithoutTime);
    const QJsonObject lukas{{QStringLiteral("index"), 110}, {QStringLiteral("name"), QStringLiteral("Lukas Novak")},
                            {QStringLiteral("status"), QStringLiteral("approval")}};
    if (snapshotWithoutTime) {
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/2/all"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("index"), 2},
                                                          {QStringLiteral("name"), QStringLiteral("Vrel Partners")},
                                                          {QStringLiteral("users"), QJsonArray{lukas}},
                                                          {QStringLiteral("department"), QJsonArray()}})));
    } else {
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/2/change"),
                        Answer(Response::Error(500, "server_error")));
    }
    QVERIFY(SignInMina());
    QCOMPARE(TeamPool::GetTeam(2)->state, 1);
    QVERIFY(Colleagues()->GetTree()->FindTeamItem(2));
    QCOMPARE(service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/team/2/change")).size(),
             snapshotWithoutTime ? 0 : 1);
    QVERIFY(TeamPool::GetUser(2, 110));
    QVERIFY(boxes_.isEmpty());
}

void TestMainWindow::layoutRestoredAtNextLogin()
{
    QVERIFY(SignInMina());
    QVERIFY(UserConfig::GetInstance()->MaintainLayout());
    QTRY_VERIFY(window_->isVisible());
    window_->setGeometry(40, 50, 700, 500);
    const QRect placed = window_->geometry();
    window_->hide();  // stores the layout
    QVERIFY(!UserConfig::GetInstance()->MainWindowGeometry().isEmpty());
    SignOut();

    QVERIFY(SignInMina());
    QTRY_VERIFY(window_->isVisible());
    QCOMPARE(window_->geometry().size(), placed.size());
    QCOMPARE(window_->geometry().topLeft(), placed.topLeft());
}

void TestMainWindow::automaticLoginAtNextStart()
{
    EditionConfig::InstallForTest(edition_ = MakeEdition(service_, 0, 0));
    RestartProgram();
    LoginDlg* dialog = ShowLogin();
    auto* box = Child<QAbstractButton>(dialog, "autoCheckBox_");
    QVERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    QVERIFY(box->isChecked());
    TypeAndPressLogin(dialog, kMina, kMinaPassword);
    QTRY_VERIFY_WITH_TIMEOUT(window_->IsSignedIn(), 15000);
    const QString refreshToken = Holvikapi::GetRefreshToken();
    QVERIFY(!refreshToken.isEmpty());
    QCOMPARE(GlobalConfig::GetInstance()->AutoLoginToken(), refreshToken);
    QVERIFY(!RawOption(QStringLiteral("Token")).toString().contains(refreshToken));
    QCOMPARE(RawOption(QStringLiteral("AutoLogin")).toBool(), true);

    // The next start signs in by itself from the stored refresh token, at its first show only.
    window_->EndSession();
    RestartProgram();
    service_.ClearRequests();
    dialog = ShowLogin();
    QVERIFY(PasswordField(dialog)->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(window_->IsSignedIn(), 15000);
    QCOMPARE(TokenPosts(service_).size(), 1);
    const QUrlQuery form = Form(TokenPosts(service_).first());
    QCOMPARE(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    QCOMPARE(form.queryItemValue(QStringLiteral("refresh_token")), refreshToken);
    QVERIFY(!window_->IsAppLocked());

    window_->EndSession();
    service_.ClearRequests();
    dialog->hide();
    ShowLogin();
    QVERIFY(NothingReached(service_, Role::Dispatcher, 300));
    QVERIFY(!window_->IsSignedIn());
}

void TestMainWindow::automaticLoginStartsLocked()
{
    EditionConfig::InstallForTest(edition_ = MakeEdition(service_, 0, 0));
    RestartProgram();
    QVERIFY(SignInMina(false));
    UserConfig::GetInstance()->SetAutoLockTime(5);
    GlobalConfig::GetInstance()->SetAutoLoginToken(Holvikapi::GetRefreshToken());
    GlobalConfig::GetInstance()->SetAutoLogin(true);
    window_->EndSession();
    RestartProgram();

    LoginDlg* dialog = ShowLogin();
    QTRY_VERIFY_WITH_TIMEOUT(window_->IsSignedIn(), 15000);
    QVERIFY(MainWindow::IsAppLocked());
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->IsLockMode());
    QCOMPARE(LoginButton(dialog)->text(), QStringLiteral("Unlock"));
    QCOMPARE(Child<QLabel>(dialog, "appLockText_")->text(), QStringLiteral("The application is locked"));
    // The team list, whose answer would show the windows (a turn or two later, which the quiet
    // turns of the wait cover), has been handled.
    QVERIFY(WaitForRequestsBack());
    QVERIFY(!window_->isVisible());
    UserConfig::GetInstance()->SetAutoLockTime(0);
}

void TestMainWindow::failedAutomaticLoginTicksBoxAgain()
{
    EditionConfig::InstallForTest(edition_ = MakeEdition(service_, 0, 0));
    GlobalConfig* config = GlobalConfig::GetInstance();
    config->SetLoginId(kMina);
    config->SetAutoLoginToken(QStringLiteral("refresh-of-yesterday"));
    config->SetAutoLogin(true);
    RestartProgram();
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), Answer(Response::Error(500, "server_error")));
    LoginDlg* dialog = ShowLogin();
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(), QStringList{QStringLiteral("You can not connect to the server with an unknown error.")},
                              15000);
    QVERIFY(!window_->IsSignedIn());
    QVERIFY(Child<QAbstractButton>(dialog, "autoCheckBox_")->isChecked());
    QVERIFY(LoginButton(dialog)->isEnabled());
    QCOMPARE(Form(TokenPosts(service_).first()).queryItemValue(QStringLiteral("refresh_token")),
             QStringLiteral("refresh-of-yesterday"));
}

void TestMainWindow::checkMessageStopsLogin()
{
    const auto group = [](int index, const QString& message) {
        return QJsonObject{{QStringLiteral("group_idx"), index}, {QStringLiteral("check_message"), message},
                           {QStringLiteral("servers"), QJsonArray()}};
    };
    service_.Script(Role::Dispatcher, "GET", QStringLiteral("/v3/server"),
                    Answer(Response::Json(QJsonArray{group(1, QString()), group(2, QStringLiteral("Maintenance until 06:00"))})));
    TypeAndPressLogin(ShowLogin(), kMina, kMinaPassword);
    QTRY_COMPARE(BoxTexts(), QStringList{QStringLiteral("Maintenance until 06:00")});
    QCOMPARE(boxes_.first().title, QStringLiteral("Holvik"));
    QVERIFY(NothingReached(service_, Role::Auth, 200));
    QVERIFY(!window_->IsSignedIn());
    QVERIFY(!HasOption(QStringLiteral("Id")));
    QVERIFY(LoginButton(LoginDlg::FindInstance())->isEnabled());
}

void TestMainWindow::dispatcherFailureGoesOn()
{
    service_.Script(Role::Dispatcher, "GET", QStringLiteral("/v3/server"), Answer(Response::Error(500, "server_error")));
    QVERIFY(SignInMina(false));
    QCOMPARE(TokenPosts(service_).size(), 1);
    QVERIFY(boxes_.isEmpty());
}

void TestMainWindow::unreachableAuthHost()
{
    const RefusingPort closed;
    QVERIFY(closed.Port() != 0);
    edition_->authHost_ = QStringLiteral("localhost:%1").arg(closed.Port());
    LoginDlg* dialog = ShowLogin();
    TypeAndPressLogin(dialog, kMina, kMinaPassword);
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(), QStringList{QStringLiteral("Can not connect to server.")}, 10000);
    QVERIFY(LoginButton(dialog)->isEnabled());
    QVERIFY(IdField(dialog)->isEnabled());
    QVERIFY(PasswordField(dialog)->isEnabled());
    QVERIFY(NothingReached(service_, Role::Auth));
    QVERIFY(!window_->IsSignedIn());
}

void TestMainWindow::secondPressSendsNothing()
{
    Answer held(Response::Json(QJsonArray()));
    held.mode = Response::Hold;
    service_.Script(Role::Dispatcher, "GET", QStringLiteral("/v3/server"), held);
    LoginDlg* dialog = ShowLogin();
    TypeAndPressLogin(dialog, kMina, kMinaPassword);
    QTRY_COMPARE(service_.HeldCount(), 1);
    QVERIFY(!LoginButton(dialog)->isEnabled());
    QMetaObject::invokeMethod(dialog, "OnLoginButtonClicked");
    QTest::keyClick(PasswordField(dialog), Qt::Key_Return);
    // A second request would be on its way (and then held too).
    QVERIFY(WaitForRequestsBack([this] { return service_.HeldCount(); }));
    QCOMPARE(service_.RequestCount(Role::Dispatcher), 1);
    service_.ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(window_->IsSignedIn(), 15000);
    QCOMPARE(service_.RequestCount(Role::Dispatcher), 1);
    QCOMPARE(TokenPosts(service_).size(), 1);
}

void TestMainWindow::sessionPicturesDecodedOnce_data()
{
    QTest::addColumn<bool>("singleSignOn");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("password, after a wrong one") << false << kMina << kMinaPassword;
    QTest::newRow("single sign-on") << true << QStringLiteral("jonas.berg@vrel.example") << QStringLiteral("jonas-pass");
}

// The feed tab's pictures are decoded ahead, beside the GUI thread, while the first sign-in of the
// process is answered, whatever its road; a later one (a wrong password, the lock screen's unlock,
// a sign-in after a log-out) decodes none again, and once the first session's colleague tree is
// up no decoded copy is kept aside.
void TestMainWindow::sessionPicturesDecodedOnce()
{
    QFETCH(bool, singleSignOn);
    QFETCH(QString, user);
    QFETCH(QString, password);
    auto decodes = std::make_shared<QAtomicInt>(0);
    CommonUtil::ResetPreloadForTest([decodes] { decodes->ref(); });
    const auto unhook = qScopeGuard([] { CommonUtil::ResetPreloadForTest(); });
    const QStringList pictures = MainFeedWidget::SessionPictures();
    // The first dispatcher answer waits until the pictures are decoded: the session starts after.
    Answer held(Response::Json(QJsonArray()));
    held.mode = Response::Hold;
    held.times = 1;
    service_.Script(Role::Dispatcher, "GET", QStringLiteral("/v3/server"), held);
    LoginDlg* dialog = LoginDlg::GetInstance();
    if (singleSignOn) {
        auto* agent = new FakeSsoAgent;
        agent->id = user;
        dialog->SetSsoAgentForTest(agent);
        ShowLogin();
    } else {
        TypeAndPressLogin(ShowLogin(), user, QStringLiteral("wrong"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(decodes->loadAcquire(), pictures.size(), 15000);
    service_.ReleaseHeld();
    if (!singleSignOn) {
        QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(), QStringList{QStringLiteral("the ID or password is incorrect.")}, 15000);
        TypeAndPressLogin(dialog, user, password);
    }
    QTRY_VERIFY_WITH_TIMEOUT(Colleagues() && Colleagues()->HasTreeItems(), 15000);
    QCOMPARE(window_->GetUserId(), user);
    QCOMPARE(CommonUtil::PreloadedPictureCountForTest(), 0);

    window_->StartAppLock();
    TypeAndPressLogin(dialog, QString(), password);
    QTRY_VERIFY_WITH_TIMEOUT(!MainWindow::IsAppLocked(), 15000);
    SignOut();
    QVERIFY(SignInMina());
    // A preload started by any of them would have ended by now.
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(decodes->loadAcquire(), pictures.size());
    QCOMPARE(CommonUtil::PreloadedPictureCountForTest(), 0);
    for (const QString& picture : pictures)
        QVERIFY2(!CommonUtil::LoadScaledPixmap(picture).isNull(), qPrintable(picture));
}

void TestMainWindow::loginErrors_data()
{
    QTest::addColumn<QByteArray>("answer");  // an error name, or "empty" for a reply without a token
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("button");          // the box's answer
    QTest::addColumn<QString>("openedPath");  // the page opened afterwards, below the web base
    QTest::addColumn<bool>("tokenKept");
    QTest::addColumn<bool>("autoLoginAfter");

    const QString product = QStringLiteral("Holvik");
    const QString reissue = QStringLiteral("Password reissue is required. Click 'OK' to go to the reissue page.");
    QTest::newRow("10 id_pw_not_match") << QByteArray("id_pw_not_match") << product
                                        << QStringLiteral("the ID or password is incorrect.") << int(QMessageBox::Ok)
                                        << QString() << false << true;
    QTest::newRow("12 invalid_client") << QByteArray("invalid_client") << product << QStringLiteral("Invalid Client.")
                                       << int(QMessageBox::Ok) << QString() << true << true;
    QTest::newRow("13 inactive_account")
        << QByteArray("inactive_account") << QStringLiteral("Dormant account notice")
        << QStringLiteral("Your account turned into dormant status to comply privacy policy. Would you like to activate "
                          "you account?")
        << int(QMessageBox::Yes) << QStringLiteral("/inactive") << true << true;
    QTest::newRow("14 invalid_account")
        << QByteArray("invalid_account") << product
        << QStringLiteral("This account does not have permission to use Holvik.\nPlease contact your administrator.")
        << int(QMessageBox::Ok) << QString() << true << true;
    QTest::newRow("15 expired_password") << QByteArray("expired_password") << product << reissue << int(QMessageBox::Ok)
                                         << QStringLiteral("/signin/password") << true << true;
    QTest::newRow("16 overflow_password_match_count")
        << QByteArray("overflow_password_match_count") << product << reissue << int(QMessageBox::Ok)
        << QStringLiteral("/signin/password") << true << true;
    QTest::newRow("401 invalid_token") << QByteArray("invalid_token") << product
                                       << QStringLiteral("Session is expired. Retry login.") << int(QMessageBox::Ok)
                                       << QString() << true << false;
    QTest::newRow("0 without a token") << QByteArray("empty") << product
                                       << QStringLiteral("You can not connect to the server with an unknown error.")
                                       << int(QMessageBox::Ok) << QString() << true << true;
}

void TestMainWindow::loginErrors()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, button);
    QFETCH(QString, openedPath);
    QFETCH(bool, tokenKept);
    QFETCH(bool, autoLoginAfter);
    edition_->editionType_ = 2;
    RestartProgram();
    answer_ = QMessageBox::StandardButton(button);
    const QJsonObject noToken{{QStringLiteral("access_token"), QString()}, {QStringLiteral("token_type"), QStringLiteral("bearer")},
                              {QStringLiteral("refresh_token"), QString()}, {QStringLiteral("expires_in"), 3600}};
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"),
                    Answer(answer == "empty" ? Response::Json(noToken) : Response::Error(400, answer)));
    LoginDlg* dialog = ShowLogin();
    // Stored after the first show, so that they are seen without an automatic login.
    GlobalConfig* config = GlobalConfig::GetInstance();
    config->SetAutoLoginToken(QStringLiteral("stored-refresh"));
    config->SetAutoLogin(true);
    TypeAndPressLogin(dialog, kMina, QStringLiteral("wrong"));
    QTRY_VERIFY_WITH_TIMEOUT(!boxes_.isEmpty(), 10000);
    QTest::qWait(100);
    QCOMPARE(BoxTexts(), QStringList{text});
    QCOMPARE(boxes_.first().title, title);
    QTRY_VERIFY(LoginButton(dialog)->isEnabled());
    QVERIFY(PasswordField(dialog)->text().isEmpty());
    QCOMPARE(config->AutoLoginToken().isEmpty(), !tokenKept);
    QCOMPARE(config->AutoLogin(), autoLoginAfter);
    if (openedPath.isEmpty())
        QVERIFY(opened_.isEmpty());
    else
        QCOMPARE(opened_, QList<QUrl>{QUrl(edition_->GetWebBaseUrl() + openedPath)});
    QVERIFY(!window_->IsSignedIn());
}

void TestMainWindow::wrongPasswordOnLockScreenKeepsToken()
{
    // The organisation is in before the lock: an unlock before it has come finds no team yet and
    // leaves the main window to the organisation's answer.
    QVERIFY(SignInMina());
    GlobalConfig::GetInstance()->SetAutoLoginToken(QStringLiteral("stored-refresh"));
    window_->StartAppLock();
    LoginDlg* dialog = LoginDlg::FindInstance();
    QVERIFY(dialog->IsLockMode());
    QVERIFY(!IdField(dialog)->isEnabled());
    TypeAndPressLogin(dialog, QString(), QStringLiteral("wrong"));
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(), QStringList{QStringLiteral("the ID or password is incorrect.")}, 10000);
    QCOMPARE(GlobalConfig::GetInstance()->AutoLoginToken(), QStringLiteral("stored-refresh"));
    // The unlock checked the password without a new token, and the id field stays disabled.
    const QUrlQuery form = Form(TokenPosts(service_).last());
    QCOMPARE(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("validation"));
    QTRY_VERIFY(LoginButton(dialog)->isEnabled());
    QVERIFY(!IdField(dialog)->isEnabled());
    QVERIFY(MainWindow::IsAppLocked());

    TypeAndPressLogin(dialog, QString(), kMinaPassword);
    QTRY_VERIFY_WITH_TIMEOUT(!MainWindow::IsAppLocked(), 10000);
    QVERIFY(!dialog->isVisible());
    QVERIFY(window_->isVisible());
}

void TestMainWindow::refusedAccessCheck()
{
    service_.Script(Role::Auth, "GET", QStringLiteral("/oauth2/access/permission"),
                    Answer(Response::Error(403, "access_denied")));
    LoginDlg* dialog = ShowLogin();
    TypeAndPressLogin(dialog, kMina, kMinaPassword);
    QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), 1, 10000);
    QCOMPARE(boxes_.first().title, QStringLiteral("Connection failure"));
    QCOMPARE(boxes_.first().text, QStringLiteral("Holvik PC version can only be accessed within the company."));
    QVERIFY(LoginButton(dialog)->isEnabled());
    QVERIFY(TokenPosts(service_).isEmpty());
}

void TestMainWindow::trayHelperOnceOnFreshSettings()
{
    const QString record = helperDir_.filePath(QStringLiteral("arguments"));
    QFile helper(helperDir_.filePath(QStringLiteral("Quillon")));
    QVERIFY(helper.open(QIODevice::WriteOnly));
    helper.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/arguments\"\n");
    helper.close();
    helper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    GlobalConfig::GetInstance()->SetPrevExecute(false);
    QFile::remove(record);

    ShowLogin();
    QVERIFY(GlobalConfig::GetInstance()->PrevExecute());
    QFile arguments(record);
    QTRY_VERIFY(arguments.exists() && arguments.size() > 0);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    // The helper is given the running program's file name (here the test program's).
    const QByteArray line = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n';
    QCOMPARE(arguments.readAll(), line);
    arguments.close();

    LoginDlg::FindInstance()->hide();
    ShowLogin();
    QTest::qWait(300);
    QCOMPARE(QFileInfo(record).size(), qint64(line.size()));
    QFile::remove(helper.fileName());
}

void TestMainWindow::tokenRefresh()
{
    QVERIFY(SignInMina(false));
    // The session's own presence report first.
    QTRY_VERIFY_WITH_TIMEOUT(IsPresenceActive(), 10000);
    // The event thread starts once the event server's address is in, which a busy machine may
    // deliver after the presence report.
    QTRY_VERIFY_WITH_TIMEOUT(HeadWidget::GetInstance()->GetEventThread(), 10000);
    const QString before = Holvikapi::GetRefreshToken();
    service_.ClearRequests();
    QSignalSpy tokenTimer(HeadWidget::GetInstance()->GetEventThread(), &ResponseEventThread::sig_StartTokenTimer);
    QVERIFY(tokenTimer.isValid());
    window_->OnToken();
    // The event thread polls the event server too: the presence report is the one PUT.
    const auto presenceReports = [this] {
        return service_.RequestsMatching(Role::Event, "PUT", QStringLiteral("/v3/events/[01]"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(!presenceReports().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!TokenPosts(service_).isEmpty(), 10000);
    const QUrlQuery form = Form(TokenPosts(service_).first());
    QCOMPARE(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    QCOMPARE(form.queryItemValue(QStringLiteral("refresh_token")), before);
    QCOMPARE(QString::fromLatin1(presenceReports().first().target),
             QStringLiteral("/v3/events/%1").arg(IsPresenceActive() ? 1 : 0));
    QTRY_VERIFY_WITH_TIMEOUT(tokenTimer.count() >= 1, 10000);
    QVERIFY(Holvikapi::GetRefreshToken() != before);
    // No issued token and no password reached the log.
    const QByteArray log = [] {
        QFile file(LogTail::Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(!log.isEmpty());
    for (const ServiceState::Token& token : service_.State().Tokens()) {
        QVERIFY(!log.contains(token.accessToken.toUtf8()));
        QVERIFY(!log.contains(token.refreshToken.toUtf8()));
    }
    QVERIFY(!log.contains(kMinaPassword.toUtf8()));
}

void TestMainWindow::failedTokenRefreshLogsOut()
{
    QVERIFY(SignInMina(false));
    GlobalConfig::GetInstance()->SetAutoLoginToken(Holvikapi::GetRefreshToken());
    GlobalConfig::GetInstance()->SetAutoLogin(true);
    const QJsonObject noToken{{QStringLiteral("access_token"), QString()}, {QStringLiteral("token_type"), QStringLiteral("bearer")},
                              {QStringLiteral("refresh_token"), QString()}, {QStringLiteral("expires_in"), 3600}};
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), Answer(Response::Json(noToken)));
    const LogTail log;
    window_->OnToken();
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(), QStringList{QStringLiteral("Session is expired. Retry login.")}, 10000);
    QVERIFY(log.Text().contains("MainWindow::_post_token_refresh_finished_callback : [ERROR] GET TOKEN"));
    QVERIFY(!window_->IsSignedIn());
    QVERIFY(!HasOption(QStringLiteral("Token")));
    QCOMPARE(RawOption(QStringLiteral("AutoLogin")).toBool(), false);
    QVERIFY(LoginDlg::FindInstance()->isVisible());
}

void TestMainWindow::forcedLogOutNotice()
{
    QVERIFY(SignInMina(false));
    GlobalConfig::GetInstance()->SetAutoLogin(true);
    QCoreApplication::postEvent(window_, new CustomEventNotify(nt_user_multilogin));
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(),
                              QStringList{QStringLiteral("You have been signed out of another PC and forcibly logged out.")},
                              10000);
    QVERIFY(!window_->IsSignedIn());
    QCOMPARE(GlobalConfig::GetInstance()->AutoLogin(), false);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
