// The session's own-profile store: the local service's get_user answer applied without any window
// (list, rights, teams, administrator, a team left, the reset at log-out), and the own-profile
// widget loading into a store it is given, which keeps the records after the widget has gone.

#include "tests/profile/RightsFlags.h"
#include "tests/support/ServiceFixture.h"

#include "app/EditionConfig.h"
#include "org/TeamPool.h"
#include "profile/MyProfileWidget.h"
#include "profile/OwnProfileStore.h"
#include "profile/UserExtra.h"
#include "resources/HolvikResources.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>

#include <memory>

namespace {

const quint64 kMe = 42;
const QString kUserPath = QStringLiteral("/v1/user");

// Account 42: team 7 approved (super administrator), team 8 waiting, team 9 approved (member).
QJsonObject AccountJson()
{
    return QJsonDocument::fromJson(J(R"({'index':42,'name':'Dana Hale','email':'dana@vrel.example',
        'account':'dana','extra':{'vrel':{'user_type':0,'auth_type':1}},
        'teams':[{'index':7,'name':'Seven','status':'approval','role':['super_admin']},
                 {'index':8,'name':'Eight','status':'wait','role':['admin']},
                 {'index':9,'name':'Nine','status':'approval','role':['member']}]})"))
        .object();
}

}  // namespace

class TestOwnProfileStore : public QObject
{
    Q_OBJECT

    LocalService service_;
    Holvikapi api_{nullptr};

    get_user_Ret LoadAccount()
    {
        get_user_Arg arg;
        arg.concurrent_position = 1;
        return CallOnce<get_user_Ret>(api_, &Holvikapi::get_user, arg);
    }

private slots:
    void initTestCase()
    {
        HolvikInitResources();
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
        auto* edition = new EditionConfig;
        edition->editionType_ = 4;
        EditionConfig::InstallForTest(edition);
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_, kMe);
        TeamPool::Clear();
        service_.Script(Role::Auth, "GET", kUserPath, Answer(Response::Json(AccountJson())));
    }

    void cleanup()
    {
        service_.ClearScripts();
    }

    void cleanupTestCase()
    {
        service_.Stop();
    }

    void answerWithoutAWindow()
    {
        OwnProfileStore store;
        QSignalSpy changed(&store, &OwnProfileStore::sig_Changed);
        QCOMPARE(store.GetMyUserIndex(), quint64(0));
        QCOMPARE(store.GetMyName(), QString());
        QVERIFY(store.GetTeamIndexes().isEmpty());
        user_extra* rights = store.GetUserExtra();
        QCOMPARE(RightsFlags(rights), QStringLiteral("000000"));

        const get_user_Ret ret = LoadAccount();
        QCOMPARE(ret.http_result, 0);
        store.Apply(ret.users);
        QCOMPARE(changed.count(), 1);
        // The account, then the approved teams in reply order.
        QCOMPARE(store.GetMyUserIndex(), kMe);
        QCOMPARE(store.GetMyName(), QStringLiteral("Dana Hale"));
        QCOMPARE(store.GetTeamIndexes(), (QVector<quint64>{0, 7, 9}));
        // The rights of the account's "vrel" object, in the record handed out before.
        QCOMPARE(store.GetUserExtra(), rights);
        QCOMPARE(RightsFlags(rights), QStringLiteral("100110"));
        QVERIFY(store.IsTeamAdmin(7));
        QVERIFY(!store.IsTeamAdmin(9));
        QVERIFY(!store.IsTeamAdmin(8));

        // An empty answer keeps everything.
        store.Apply({});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.GetTeamIndexes(), (QVector<quint64>{0, 7, 9}));

        // A team the user left: its entry goes; an unknown team changes nothing.
        store.RemoveTeamProfile(7);
        QCOMPARE(store.GetTeamIndexes(), (QVector<quint64>{0, 9}));
        QVERIFY(!store.IsTeamAdmin(7));
        QCOMPARE(changed.count(), 2);
        store.RemoveTeamProfile(3);
        QCOMPARE(changed.count(), 2);

        // Log-out: nobody, and rights that deny everything.
        store.Reset();
        QCOMPARE(store.GetMyUserIndex(), quint64(0));
        QVERIFY(store.GetProfiles().isEmpty());
        QCOMPARE(store.GetUserExtra(), rights);
        QCOMPARE(RightsFlags(rights), QStringLiteral("000000"));
        QCOMPARE(changed.count(), 3);
    }

    void widgetLoadsTheStoreItIsGiven()
    {
        OwnProfileStore session;
        {
            MyProfileWidget widget;
            widget.SetStore(&session);
            QCOMPARE(widget.GetStore(), &session);
            QSignalSpy changed(&session, &OwnProfileStore::sig_Changed);
            widget.RequestProfile();
            QVERIFY(changed.wait(CallbackWaitMs()));
            QCOMPARE(widget.GetProfiles().size(), 3);
            QCOMPARE(widget.GetUserExtra(), session.GetUserExtra());
            QVERIFY(widget.IsTeamAdmin(7));
        }
        // The widget went; the session still knows its user.
        QCOMPARE(session.GetMyUserIndex(), kMe);
        QCOMPARE(session.GetTeamIndexes(), (QVector<quint64>{0, 7, 9}));

        // A new widget shows the session's user; its reset at log-out empties the store.
        MyProfileWidget again;
        again.SetStore(&session);
        QCOMPARE(again.findChild<QAbstractButton*>(QStringLiteral("nameButton_"))->text(), QStringLiteral("Dana Hale"));
        again.Reset();
        QCOMPARE(session.GetMyUserIndex(), quint64(0));
        QCOMPARE(RightsFlags(session.GetUserExtra()), QStringLiteral("000000"));
    }

    void widgetWithoutAStoreKeepsItsOwn()
    {
        OwnProfileStore session;
        MyProfileWidget widget;
        OwnProfileStore* own = widget.GetStore();
        QVERIFY(own);
        QSignalSpy changed(own, &OwnProfileStore::sig_Changed);
        widget.RequestProfile();
        QVERIFY(changed.wait(CallbackWaitMs()));
        QCOMPARE(own->GetMyUserIndex(), kMe);
        QCOMPARE(session.GetMyUserIndex(), quint64(0));
        // Given a store and then none, it is back on its own one.
        widget.SetStore(&session);
        QCOMPARE(widget.GetProfiles().size(), 0);
        widget.SetStore(nullptr);
        QCOMPARE(widget.GetStore(), own);
        QCOMPARE(widget.GetProfiles().size(), 3);
    }
};

QTEST_MAIN(TestOwnProfileStore)
#include "tst_ownprofilestore.moc"
