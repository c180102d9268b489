// The top bar's customer buttons with an edition's controller: what the bar hands over and when,
// the SorbaTalk edition's groupware and chatbot buttons, and the zanfu edition's groupware counts,
// link pages, notices and messenger buttons against the local service's groupware role.

#include "tests/main/HeadFixture.h"

#include "app/CipherUtil.h"
#include "customer/HCustomBtnController_SorbaTalk.h"
#include "customer/HCustomBtnController_zanfu.h"
#include "edition/CustomData.h"
#include "org/TeamPool.h"
#include "profile/UserExtra.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>

using namespace HeadFixture;

namespace {

using Role = LocalService::Role;

const char kCountPath[] = "/ekp/service/openapi/qorv/IF_MSG_GW_003_";

QSkinButton* Button(int number)
{
    return Head()->findChild<QSkinButton*>(QStringLiteral("customerBtn%1_").arg(number));
}

QWidget* Bar()
{
    return Head()->findChild<QWidget*>(QStringLiteral("customerBtnBar_"));
}

// The numbers (1 to 6) of the customer buttons that are not hidden.
QList<int> ShownButtons()
{
    QList<int> shown;
    for (int number = 1; number <= 6; ++number) {
        if (!Button(number)->isHidden())
            shown << number;
    }
    return shown;
}

QByteArray LogText()
{
    QFile file(GetLogFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A controller that records what the bar asks of it and shows the buttons it is told to.
class StubController : public HCustomBtnController_base
{
public:
    void InitButtons(QList<QSkinButton*> buttons) override
    {
        HCustomBtnController_base::InitButtons(buttons);
        QStringList names;
        for (QSkinButton* button : btns_)
            names << button->objectName();
        calls << QStringLiteral("init:") + names.join(QLatin1Char(','));
    }
    void OnClickButton(int index) override
    {
        calls << QStringLiteral("click:%1").arg(index);
        HCustomBtnController_base::OnClickButton(index);
    }
    void UpdateButtons() override
    {
        calls << QStringLiteral("update:%1").arg(btns_.size());
        for (int index : shown) {
            if (index < btns_.size())
                btns_.at(index)->show();
        }
        HCustomBtnController_base::UpdateButtons();
    }

    QStringList calls;
    QList<int> shown;
};

// A data hook that records when the main window calls it and what had happened by then.
class RecordingHook : public CustomData
{
public:
    explicit RecordingHook(LocalService& service) : service_(service) {}

    void Start() override
    {
        calls << QStringLiteral("start");
        teamsAtStart = TeamPool::GetTeamCount();
        startMs = QDateTime::currentMSecsSinceEpoch();
    }
    void Stop() override { calls << QStringLiteral("stop"); }
    void RequestAllUserInfo() override
    {
        calls << QStringLiteral("all");
        teamsAtAll = TeamPool::GetTeamCount();
    }

    QStringList calls;
    int teamsAtStart = -1;
    int teamsAtAll = -1;
    qint64 startMs = 0;

private:
    LocalService& service_;
};

}  // namespace

class TestCustomButtons : public QObject
{
    Q_OBJECT

    LocalService service_;
    Boxes boxes_;
    RecordingShell* shell_ = nullptr;

    // A fresh main window and top bar for an edition of `type` holding `controller`.
    void Edition(int type, HCustomBtnController_base* controller, const std::function<void(EditionConfig*)>& change = {})
    {
        Fresh(service_, type, [&](EditionConfig* edition) {
            edition->customButtonController_ = controller;
            if (change)
                change(edition);
        });
    }

    // The zanfu edition with the groupware role allowed, Mina's saved id and password, the
    // profile's company and groupware host set.
    HCustomBtnController_zanfu* Zanfu(const QString& company = QStringLiteral("C1"), const QString& host = QString())
    {
        auto* controller = new HCustomBtnController_zanfu;
        Edition(1, controller, [this](EditionConfig* edition) {
            edition->groupwareHosts_ = QStringList{service_.Host(Role::Groupware)};
            edition->messengerSchemes_ = QStringList{QStringLiteral("qorvtalk")};
        });
        GlobalConfig::GetInstance()->SetLoginId(QStringLiteral("u01"));
        GlobalConfig::GetInstance()->SetLoginPassword(QStringLiteral("pw"));
        user_extra* extra = Head()->GetMyUserExtra();
        extra->company_code = company;
        extra->company_host = host.isNull() ? service_.BaseUrl(Role::Groupware) : host;
        return controller;
    }

    QVector<LocalService::RecordedRequest> CountRequests() const
    {
        return service_.RequestsMatching(Role::Groupware, "GET", QLatin1String(kCountPath) + QStringLiteral(".*"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(StartTestCase(service_, boxes_), qPrintable(service_.ErrorString()));
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        shell_ = new RecordingShell;
        DesktopShell::InstallForTest(shell_);
        boxes_.shown.clear();
    }

    void cleanup()
    {
        SignOut();
        DesktopShell::InstallForTest(nullptr);
        TeamPool::Clear();
        GlobalConfig::GetInstance()->SetLoginPassword(QString());
        Fresh(service_, 4);
    }

    void cleanupTestCase() { EndTestCase(service_); }

    // ---- what the bar hands a controller

    void withoutControllerEverythingStaysHidden()
    {
        auto* hook = new RecordingHook(service_);
        Fresh(service_, 4, [hook](EditionConfig* edition) { edition->customData_ = hook; });
        SignedInSession(service_);
        QTRY_VERIFY_WITH_TIMEOUT(hook->calls.contains(QStringLiteral("all")), 10000);
        QVERIFY(ShownButtons().isEmpty());
        QVERIFY(Bar()->isHidden());
    }

    void controllerGetsTheButtonsAfterTheFirstLoad()
    {
        auto* stub = new StubController;
        stub->shown = {0, 2};
        Edition(4, stub);
        SignedInSession(service_);
        QTRY_VERIFY_WITH_TIMEOUT(stub->calls.indexOf(QRegularExpression(QStringLiteral("init:.*"))) >= 0, 10000);
        const int init = stub->calls.indexOf(QRegularExpression(QStringLiteral("init:.*")));
        QCOMPARE(stub->calls.at(init), QStringLiteral("init:customerBtn1_,customerBtn2_,customerBtn3_,customerBtn4_,"
                                                      "customerBtn5_,customerBtn6_"));
        QCOMPARE(stub->calls.value(init + 1), QStringLiteral("update:6"));
        QCOMPARE(ShownButtons(), (QList<int>{1, 3}));
        QVERIFY(!Bar()->isHidden());
    }

    void barFollowsTheController()
    {
        auto* stub = new StubController;
        Edition(4, stub);
        Head()->UpdateCustomerButtonBar();
        QCOMPARE(stub->calls, QStringList{QStringLiteral("update:0")});
        Head()->InitCustomerButtons();
        const QString all = QStringLiteral("init:customerBtn1_,customerBtn2_,customerBtn3_,customerBtn4_,customerBtn5_,customerBtn6_");
        QCOMPARE(stub->calls, (QStringList{QStringLiteral("update:0"), all, QStringLiteral("update:6")}));
        QVERIFY(ShownButtons().isEmpty());
        QVERIFY(Bar()->isHidden());

        Button(4)->click();
        QCOMPARE(stub->calls.last(), QStringLiteral("click:3"));

        // A second hand-over replaces the buttons, it does not add to them.
        Head()->InitCustomerButtons();
        QCOMPARE(stub->calls.mid(stub->calls.size() - 2), (QStringList{all, QStringLiteral("update:6")}));
        QCOMPARE(QString::fromLatin1(stub->metaObject()->className()), QStringLiteral("HCustomBtnController_base"));
        QCOMPARE(QString::fromLatin1(HCustomBtnController_zanfu().metaObject()->className()),
                 QStringLiteral("HCustomBtnController_base"));
        QCOMPARE(QString::fromLatin1(HCustomBtnController_SorbaTalk().metaObject()->className()),
                 QStringLiteral("HCustomBtnController_base"));
    }

    // ---- the data hook's moments in the main window's session

    void hookFollowsTheSession()
    {
        auto* hook = new RecordingHook(service_);
        Fresh(service_, 4, [hook](EditionConfig* edition) { edition->customData_ = hook; });
        SignedInSession(service_);
        QTRY_VERIFY_WITH_TIMEOUT(hook->calls.contains(QStringLiteral("all")), 10000);
        QCOMPARE(hook->calls, (QStringList{QStringLiteral("start"), QStringLiteral("all")}));
        QCOMPARE(hook->teamsAtStart, 0);
        QVERIFY(hook->teamsAtAll > 0);
        const auto alerts = service_.RequestsMatching(Role::Edge, "GET", QStringLiteral(".*/user/alert"));
        const auto teams = service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/teams"));
        QVERIFY(!alerts.isEmpty() && !teams.isEmpty());
        // Started before the team list was asked for.
        QVERIFY(hook->startMs <= teams.first().receivedMs);

        SignOut();
        QCOMPARE(hook->calls.count(QStringLiteral("stop")), 1);
        QCOMPARE(hook->calls.count(QStringLiteral("start")), 1);
        QCOMPARE(hook->calls.count(QStringLiteral("all")), 1);
    }

    // ---- SorbaTalk: groupware and chatbot

    void sorbaHiddenUntilTheProfileIsRead()
    {
        Edition(3, new HCustomBtnController_SorbaTalk);
        Head()->InitCustomerButtons();
        QVERIFY(ShownButtons().isEmpty());
        QVERIFY(Bar()->isHidden());
    }

    void sorbaShowsMembersOnly_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("shown");
        QTest::newRow("member") << QByteArray(R"({"sorba":{"user_type":0,"company_cd":"7"}})") << true;
        QTest::newRow("type 1") << QByteArray(R"({"sorba":{"user_type":1,"company_cd":"7"}})") << false;
        QTest::newRow("no type") << QByteArray(R"({"sorba":{"company_cd":"7"}})") << false;
        QTest::newRow("no sorba") << QByteArray(R"({"other":{"user_type":0}})") << false;
    }

    void sorbaShowsMembersOnly()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, shown);
        Edition(3, new HCustomBtnController_SorbaTalk);
        SignedInSession(service_);
        Head()->InitCustomerButtons();
        user_extra* own = Head()->GetMyUserExtra();
        own->Reset();
        own->Parse(QJsonDocument::fromJson(extra).object());
        Head()->UpdateCustomerButtonBar();
        QCOMPARE(ShownButtons(), shown ? (QList<int>{1, 2}) : QList<int>());
        QCOMPARE(Bar()->isHidden(), !shown);
        QCOMPARE(Button(1)->toolTip(), QStringLiteral("Groupware"));
        QCOMPARE(Button(2)->toolTip(), QStringLiteral("Chatbot"));
        if (shown) {
            EditionConfig::GetInstance()->GetCustomButtonController()->OnClickButton(6);
            QVERIFY(LogText().contains("memberType_[1] index[6] btns_.count()[6]"));
            QVERIFY(shell_->opened.isEmpty());
        }
    }

    void sorbaOpensItsPages_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("opened");
        const QString chatbot = QStringLiteral("http://bot.sorba.test:3000/UI");
        QTest::newRow("groupware") << 0 << QStringLiteral("u01") << QStringLiteral("7")
                                   << QStringLiteral("http://gw.sorba.test");
        QTest::newRow("chatbot") << 1 << QStringLiteral("u01") << QStringLiteral("7")
                                 << chatbot + QStringLiteral("/?userId=u01&companyCd=7");
        QTest::newRow("chatbot escaped") << 1 << QStringLiteral("a&b=c#d") << QStringLiteral("7")
                                         << chatbot + QStringLiteral("/?userId=a%26b%3Dc%23d&companyCd=7");
        QTest::newRow("chatbot empty") << 1 << QString() << QString()
                                       << chatbot + QStringLiteral("/?userId=&companyCd=");
        QTest::newRow("unused button") << 2 << QStringLiteral("u01") << QStringLiteral("7") << QString();
    }

    void sorbaOpensItsPages()
    {
        QFETCH(int, index);
        QFETCH(QString, login);
        QFETCH(QString, company);
        QFETCH(QString, opened);
        Edition(3, new HCustomBtnController_SorbaTalk, [](EditionConfig* edition) {
            edition->sorbaGroupwareUrl_ = QStringLiteral("http://gw.sorba.test");
            edition->sorbaChatbotUrl_ = QStringLiteral("http://bot.sorba.test:3000/UI");
        });
        GlobalConfig::GetInstance()->SetLoginId(login);
        Head()->GetMyUserExtra()->company_code = company;
        Head()->InitCustomerButtons();
        EditionConfig::GetInstance()->GetCustomButtonController()->OnClickButton(index);
        if (opened.isEmpty()) {
            QVERIFY(shell_->opened.isEmpty());
        } else {
            QCOMPARE(shell_->opened.size(), 1);
            QCOMPARE(shell_->opened.first().toString(QUrl::FullyEncoded), opened);
        }
    }

    // ---- zanfu: counts, link pages, notices, messenger

    void zanfuAsksForTheCountsInOrder()
    {
        HCustomBtnController_zanfu* controller = Zanfu();
        SignedInSession(service_);
        Head()->GetMyUserExtra()->company_code = QStringLiteral("C1");
        Head()->GetMyUserExtra()->company_host = service_.BaseUrl(Role::Groupware);
        Head()->InitCustomerButtons();
        service_.ClearRequests();
        controller->UpdateButtons();
        const QString query = QStringLiteral("emp_no=dTAx&cmp_id=QzE=");
        const auto requests = CountRequests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(0).target, (QLatin1String(kCountPath) + QStringLiteral("unReadMailCount?") + query).toUtf8());
        QCOMPARE(requests.at(1).target, (QLatin1String(kCountPath) + QStringLiteral("unReadNoteCount?") + query).toUtf8());
        QCOMPARE(requests.at(2).target, (QLatin1String(kCountPath) + QStringLiteral("SyncCount?") + query).toUtf8());
        // Then the notices count (answered later, outside the round).
        const auto noticesAfterTheCounts = [&] {
            for (const auto& notices : service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/notice/new"))) {
                if (notices.receivedMs >= requests.at(2).receivedMs)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(noticesAfterTheCounts(), 5000);
        QCOMPARE(Button(2)->BadgeCount(), 3);
        QCOMPARE(Button(3)->BadgeCount(), 4);
        QCOMPARE(Button(4)->BadgeCount(), 5);
        QCOMPARE(ShownButtons(), (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(Button(1)->toolTip(), QStringLiteral("Refresh"));
        QCOMPARE(Button(5)->toolTip(), QStringLiteral("Notices"));
    }

    void zanfuReadsTheCount_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("string") << QByteArray(R"({"data":"5"})") << 5;
        QTest::newRow("number") << QByteArray(R"({"data":5})") << 0;
        QTest::newRow("not digits") << QByteArray(R"({"data":"12a"})") << 0;
        QTest::newRow("negative") << QByteArray(R"({"data":"-3"})") << 0;
        QTest::newRow("not json") << QByteArray("five") << 0;
        QTest::newRow("many") << QByteArray(R"({"data":"150"})") << 150;
        QTest::newRow("none") << QByteArray(R"({"data":"0"})") << 0;
    }

    void zanfuReadsTheCount()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        HCustomBtnController_zanfu* controller = Zanfu();
        Head()->InitCustomerButtons();
        service_.Script(Role::Groupware, "GET", QLatin1String(kCountPath) + QStringLiteral("unReadMailCount"),
                        LocalService::Response::Text(body, 200, "application/json"));
        controller->UpdateButtons();
        QCOMPARE(Button(2)->BadgeCount(), count);
        QCOMPARE(HCustomBtnController_zanfu::ParseCount(body), count);
        if (count >= 100) {
            // Painted as "99+": the same pixels as any other count from 100 on.
            const QImage painted = Button(2)->grab().toImage();
            Button(2)->SetBadgeCount(100);
            QCOMPARE(Button(2)->grab().toImage(), painted);
            Button(2)->SetBadgeCount(99);
            QVERIFY(Button(2)->grab().toImage() != painted);
        }
    }

    void zanfuKeepsACountThatFails()
    {
        HCustomBtnController_zanfu* controller = Zanfu();
        Head()->InitCustomerButtons();
        QCOMPARE(Button(3)->BadgeCount(), 4);
        service_.Script(Role::Groupware, "GET", QLatin1String(kCountPath) + QStringLiteral("unReadNoteCount"),
                        LocalService::Response::Error(500, "down"));
        service_.Script(Role::Groupware, "GET", QLatin1String(kCountPath) + QStringLiteral("unReadMailCount"),
                        LocalService::Response::Text(R"({"data":"7"})", 200, "application/json"));
        service_.Script(Role::Groupware, "GET", QLatin1String(kCountPath) + QStringLiteral("SyncCount"),
                        LocalService::Response::Text(R"({"data":"8"})", 200, "application/json"));
        controller->UpdateButtons();
        QCOMPARE(Button(2)->BadgeCount(), 7);
        QCOMPARE(Button(3)->BadgeCount(), 4);
        QCOMPARE(Button(4)->BadgeCount(), 8);
        QVERIFY(boxes_.shown.isEmpty());
    }

    void zanfuRefreshDuringARoundReturns()
    {
        HCustomBtnController_zanfu* controller = Zanfu();
        Head()->InitCustomerButtons();
        service_.ClearRequests();
        LocalService::ScriptedAnswer held = LocalService::Response::Text(R"({"data":"9"})", 200, "application/json");
        held.mode = LocalService::Response::Hold;
        held.times = 1;
        service_.Script(Role::Groupware, "GET", QLatin1String(kCountPath) + QStringLiteral("unReadMailCount"), held);
        // While the first count waits, the refresh button is clicked; then the count is let go.
        QTimer poll;
        bool clicked = false;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (clicked || service_.HeldCount() != 1)
                return;
            clicked = true;
            Button(1)->click();
            service_.ReleaseHeld();
        });
        poll.start(5);
        controller->UpdateButtons();
        poll.stop();
        QVERIFY(clicked);
        QCOMPARE(CountRequests().size(), 3);
        QCOMPARE(Button(2)->BadgeCount(), 9);
    }

    void zanfuOpensTheLinkPages_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tail");
        const QString pw = QStringLiteral("&pwd=MeOuyrbLr%2FvL0VeIB1o1uw%3D%3D");
        QTest::newRow("mail") << 1 << QStringLiteral("pw") << QStringLiteral("page=UE0=") + pw;
        QTest::newRow("note") << 2 << QStringLiteral("pw") << QStringLiteral("page=UE4=") + pw;
        QTest::newRow("approval") << 3 << QStringLiteral("pw") << QStringLiteral("page=UEE=") + pw;
        QTest::newRow("no password") << 1 << QString() << QStringLiteral("page=UE0=&pwd=");
    }

    void zanfuOpensTheLinkPages()
    {
        QFETCH(int, index);
        QFETCH(QString, password);
        QFETCH(QString, tail);
        HCustomBtnController_zanfu* controller = Zanfu();
        GlobalConfig::GetInstance()->SetLoginPassword(password);
        Head()->InitCustomerButtons();
        controller->OnClickButton(index);
        QCOMPARE(shell_->opened.size(), 1);
        QCOMPARE(shell_->opened.first().toString(QUrl::FullyEncoded),
                 service_.BaseUrl(Role::Groupware) + QStringLiteral("/ekp/service/openapi/qorv/IF_MSG_GW_004_LinkPageSSO?"
                                                                   "emp_no=dTAx&cmp_id=QzE=&")
                     + tail);
        QVERIFY(!LogText().contains("pwd="));
    }

    void zanfuRefusesOtherGroupwareHosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("not allowed") << QStringLiteral("https://groupware.other.test");
        QTest::newRow("plain http") << QStringLiteral("http://%1");
        QTest::newRow("with a path") << QStringLiteral("https://%1/x?y=");
        QTest::newRow("with a user") << QStringLiteral("https://me@%1");
        QTest::newRow("empty") << QString();
    }

    void zanfuRefusesOtherGroupwareHosts()
    {
        QFETCH(QString, host);
        HCustomBtnController_zanfu* controller =
            Zanfu(QStringLiteral("C1"), host.isEmpty() ? QLatin1String("") : host.arg(service_.Host(Role::Groupware)));
        Head()->InitCustomerButtons();
        for (int index = 1; index <= 3; ++index)
            controller->OnClickButton(index);
        QVERIFY(CountRequests().isEmpty());
        QVERIFY(shell_->opened.isEmpty());
    }

    void zanfuShowsItsButtons_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("all") << QStringLiteral("C1") << QStringLiteral("https://talk.qorv.test/start") << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("own scheme") << QStringLiteral("C1") << QStringLiteral("qorvtalk://open") << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("no link") << QStringLiteral("C1") << QString() << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("file link") << QStringLiteral("C1") << QStringLiteral("file:///etc/passwd") << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("other scheme") << QStringLiteral("C1") << QStringLiteral("what:ever") << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("016") << QStringLiteral("016") << QStringLiteral("https://talk.qorv.test/start") << QList<int>{5, 6};
        QTest::newRow("016 no link") << QStringLiteral("016") << QString() << QList<int>{5};
    }

    void zanfuShowsItsButtons()
    {
        QFETCH(QString, company);
        QFETCH(QString, link);
        QFETCH(QList<int>, shown);
        HCustomBtnController_zanfu* controller = Zanfu(company);
        Head()->GetMyUserExtra()->pell_talk = link;
        Head()->InitCustomerButtons();
        QCOMPARE(ShownButtons(), shown);
        controller->OnClickButton(5);
        if (shown.contains(6)) {
            QCOMPARE(Button(6)->toolTip(), QStringLiteral("Qorv Talk"));
            QCOMPARE(shell_->opened, QList<QUrl>{QUrl(link)});
        } else {
            QVERIFY(shell_->opened.isEmpty());
        }
        controller->OnClickButton(7);
        QVERIFY(LogText().contains("index[7] btns_.count()[6]"));
    }
};

QTEST_MAIN(TestCustomButtons)
#include "tst_custombuttons.moc"
