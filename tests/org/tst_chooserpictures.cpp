// The people chooser's pictures against the local service: the hits of its search fetch their
// colleagues' pictures through the dialog's own request object once the list rests, and the
// chosen list paints what the pool holds without ever asking for a picture itself.

#include "api/ApiReply.h"
#include "app/CommonUtilFolders.h"
#include "app/DpiUtil.h"
#include "image/PixPool.h"
#include "org/JoinListItemDelegate.h"
#include "org/JoinOtherDlg.h"
#include "tests/org/ChooserFixture.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QDir>
#include <QtTest/QtTest>

using namespace ChooserFixture;

namespace {

// Index of the one department that init() stores, "Client Platform", which holds all five
// colleagues of the team.
const quint64 kDesk = 13;

// The targets of every picture request the service received, sorted, so the check does not depend
// on which of the two pictures was fetched first.
QStringList FileTargets(const LocalService& service)
{
    QStringList targets;
    for (const auto& request : service.Requests(Role::File))
        targets << QString::fromLatin1(request.target);
    targets.sort();
    return targets;
}

}  // namespace

// Each test starts with a reset, signed-in service, an empty picture pool and a team rebuilt from
// the service's own user records, so names and picture paths match what the service serves.
class TestChooserPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
        QVERIFY(StartService(service_));
        OrgSession::GetInstance()->SetHost(&host_);
        // A scale factor of 1 keeps the requested thumb size at 80 and the delegate's picture
        // rectangle in plain pixels.
        DpiUtil::SetScaleFactorForTest(1.0f);
        InstallEdition(4);
    }

    void init()
    {
        ResetService(service_);
        SignIn(service_);
        // Both the in-memory pool and the thumb folder are emptied, so no picture can come from an
        // earlier test's fetch.
        PixPool::ClearAll();
        QDir(CommonUtil::GetThumbFolder()).removeRecursively();
        // The real pool replaces the recording Pictures double that SetUpOrgTest installed, so the
        // dialog's picture requests really reach the service.
        ProfilePictureSource::Install(PixPool::GetInstance());
        session_.me = 101;
        TeamPool::Clear();
        QVector<user_info> users;
        // Users 101 to 104 and 107 take their name and profile_image from the service state, so
        // the picture paths in the store match the files the service holds.
        for (const quint64 index : {quint64(101), quint64(102), quint64(103), quint64(104), quint64(107)}) {
            const QJsonObject stored = service_.State().User(index);
            user_info user = User(kTeam, index, stored.value(QStringLiteral("name")).toString(), kDesk);
            user.profile_image = stored.value(QStringLiteral("profile_image")).toString();
            users.append(user);
        }
        StoreTeam(kTeam, QStringLiteral("Vrel Works"), {Department(kTeam, kDesk, QStringLiteral("Client Platform"), 0)}, users);
    }

    void cleanupTestCase()
    {
        // The source is uninstalled before the pool is released, so no pointer to the released
        // instance stays installed.
        ProfilePictureSource::Install(nullptr);
        PixPool::ReleaseInstance();
        OrgSession::GetInstance()->SetHost(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
    }

    void hitsFetchTheChosenListDoesNot()
    {
        JoinOtherDlg dialog(kTeam);
        dialog.setWindowTitle(QStringLiteral("Recipients"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        DepartmentTree* tree = TreeOf(dialog);
        JoinList* list = ListOf(dialog);
        // Kim (107) is chosen and painted: no picture is asked for.
        tree->FindUserItem(kTeam, 107, 0)->setCheckState(0, Qt::Checked);
        list->viewport()->repaint();
        // Outstanding requests are allowed to arrive before the service is asked whether any
        // picture was requested.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(service_.Requests(Role::File).isEmpty());

        // The hits ask once the list rests: of them Jonas (102) and Aiko (103) have pictures.
        EditOf(dialog)->setText(QStringLiteral("a"));
        QuickChatListWidget* popup = PopupOf(dialog);
        // The department comes first, then the three colleagues whose names contain "a"; Kim's
        // name does not, so Kim is no hit.
        QCOMPARE(PopupTexts(*popup), (QStringList{QStringLiteral("Client Platform"), QStringLiteral("Aiko Tanaka"),
                                                  QStringLiteral("Liam O'Connor"), QStringLiteral("Jonas Berg")}));
        // Waits for the two picture fetches, with the timeout stretched by TimeFactor for slow
        // machines.
        QVERIFY(service_.WaitForRequests(Role::File, 2, 10000 * TimeFactor()));
        QTRY_VERIFY(!PixPool::GetInstance()->GetProfileThumb(kTeam, 102, 80).isNull());
        // Both targets carry the 80x80 size in the path, and each keeps the query or escape of its
        // stored profile_image.
        QCOMPARE(FileTargets(service_), (QStringList{QStringLiteral("/r80x80/profile/102.png?v=3"),
                                                     QStringLiteral("/r80x80/profile/aiko%3Fsmall.png")}));

        // Chosen now, Jonas shows the fetched picture; nothing more is fetched.
        tree->FindUserItem(kTeam, 102, 0)->setCheckState(0, Qt::Checked);
        // Pixel (40, 40) is the centre of the 80x80 thumb that was fetched.
        const QColor fetched = PixPool::GetInstance()->GetProfileThumb(kTeam, 102, 80).toImage().pixelColor(40, 40);
        auto* delegate = qobject_cast<JoinListItemDelegate*>(list->itemDelegate());
        const QPoint centre = delegate->GetPictureRect(list->IndexOfId(102)).center();
        // The chosen list paints the pool's copy at the centre of the picture rectangle of Jonas's
        // entry, which proves it reads the pool.
        QTRY_COMPARE(list->viewport()->grab().toImage().pixelColor(centre), fetched);
        QVERIFY(WaitForRequestsBack());
        // Still two: painting the chosen entries added no fetch.
        QCOMPARE(service_.Requests(Role::File).size(), 2);
        // Kim was only chosen, never a hit, so the pool holds no picture for 107.
        QVERIFY(PixPool::GetInstance()->GetProfileThumb(kTeam, 107, 80).isNull());
    }

private:
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
    LocalService service_;
};

QTEST_MAIN(TestChooserPictures)
#include "tst_chooserpictures.moc"
