// The own profile editor end to end, with two programs on one service under the display with the
// tray host. Program A signs in as Mina Park, program B as Liam O'Connor, both through the login
// dialog. B opens Mina's profile window from the colleague tree. A opens the editor from the top
// bar's own-profile widget, types a new status message, picks a PNG through the image chooser,
// crops it and saves: the service stores the message and the new picture, then the statuses; A's
// editor closes and its top bar shows the new message. At B's next team refresh (the driver runs
// the timer's step) the open profile window shows the new message without a click and fetches the
// new picture. Screenshots of A's editor, A's main window and B's profile window go to
// build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/UserRecords.h"

#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
const QString kNewMessage = QStringLiteral("Back on Monday");
}  // namespace

class TestE2eProfileEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedProfileReachesTheColleague();
    void cleanupTestCase();

private:
    bool Shot(E2eProgram& program, const QString& name, const QString& file)
    {
        const QString path = world_.Shots() + QLatin1Char('/') + file;
        return program.Grab(name, path) && !QImage(path).isNull();
    }

    E2eWorld world_;
};

void TestE2eProfileEditor::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eProfileEditor::savedProfileReachesTheColleague()
{
    E2eProgram& mina = world_.Program();
    E2eService& service = world_.Service();
    E2eProgram* liam = world_.StartSecondProgram();
    QVERIFY(liam);
    QVERIFY(mina.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(liam->SignIn(kLiam, QStringLiteral("liam-pass")));
    QVERIFY(liam->OpenColleagueProfile(QStringLiteral("Vrel Works"), QStringLiteral("Mina Park")));
    QVERIFY(E2eWaitFor([&] {
        return liam->Find(QStringLiteral("label_status_msg_")).value(QStringLiteral("text")).toString() ==
               QStringLiteral("Planning the Q3 launch");
    }));

    // A: the editor from the own-profile widget, loaded.
    QVERIFY(mina.Click(QStringLiteral("profileThumbnail_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("ProfileEditWidget")); }));
    QVERIFY(E2eWaitFor([&] {
        return mina.Find(QStringLiteral("statusEdit_")).value(QStringLiteral("text")).toString() ==
               QStringLiteral("Planning the Q3 launch");
    }));
    QVERIFY2(service.WaitForOutput([](const QByteArray& line) { return line.contains("/team/1/userstatus"); }, 10000),
             service.Output().constData());
    QThread::msleep(500);

    // The new message, typed over the old one.
    mina.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("statusEdit_")},
               {QStringLiteral("key"), QStringLiteral("Ctrl+A")}});
    mina.Type(QStringLiteral("statusEdit_"), kNewMessage);

    // A picture through the chooser, cut out in the crop dialog.
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(40, 140, 90));
    const QString file = world_.Path(QStringLiteral("new-photo.png"));
    QVERIFY(picture.save(file));
    mina.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{file}}});
    // The change button sits in the photo's lower right corner (48, 49, 30 x 30 at this scale).
    QVERIFY(mina.Send({{QStringLiteral("cmd"), QStringLiteral("drag")}, {QStringLiteral("name"), QStringLiteral("imageWidget_")},
                       {QStringLiteral("from"), QJsonArray{63, 64}}, {QStringLiteral("to"), QJsonArray{63, 64}}})
                  .value(QStringLiteral("ok"))
                  .toBool());
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("cropButton_")); }));
    QVERIFY(mina.Click(QStringLiteral("cropButton_")));
    QVERIFY(E2eWaitFor([&] { return !mina.Visible(QStringLiteral("cropButton_")); }));
    QVERIFY(Shot(mina, QStringLiteral("ProfileEditWidget"), QStringLiteral("profile-editor.png")));

    QVERIFY(mina.Click(QStringLiteral("saveButton_")));
    QVERIFY2(service.WaitForOutput([](const QByteArray& line) { return line.contains("PUT /v1/user "); }, 10000),
             service.Output().constData());
    QVERIFY2(service.WaitForOutput([](const QByteArray& line) { return line.contains("/user/teams/userstatus"); }, 10000),
             service.Output().constData());
    QVERIFY(E2eWaitFor([&] { return !mina.Visible(QStringLiteral("ProfileEditWidget")); }));
    QVERIFY(E2eWaitFor([&] {
        return mina.Send({{QStringLiteral("cmd"), QStringLiteral("me")}}).value(QStringLiteral("message")).toString() == kNewMessage;
    }));
    QVERIFY(Shot(mina, QStringLiteral("HeadWidget"), QStringLiteral("profile-editor-topbar.png")));

    // What the service stored: the message and a picture under the name the editor gave it.
    QVERIFY(SignInThroughLibrary(world_, kMina, QStringLiteral("mina-pass")));
    get_user_Arg own;
    own.concurrent_position = 1;
    const get_user_Ret stored = CallOnce<get_user_Ret>(&Holvikapi::get_user, own);
    QCOMPARE(stored.http_result, 0);
    QCOMPARE(stored.users.value(0).message, kNewMessage);
    const QString address = stored.users.value(0).profile_image;
    QVERIFY2(QRegularExpression(QStringLiteral("/profile/\\d{4}/\\d{1,2}/\\d{1,2}/\\d{1,2}/\\d{1,2}/\\d{1,2}\\.png$"))
                 .match(address)
                 .hasMatch(),
             qPrintable(address));

    // B: the next team refresh brings it to the open window, with no click, and the new picture.
    const QByteArray picturePath = QUrl(address).path().toUtf8();
    const int fetchedBefore = service.Output().count(picturePath);
    liam->Send({{QStringLiteral("cmd"), QStringLiteral("refreshTeams")}});
    QVERIFY(E2eWaitFor([&] {
        return liam->Find(QStringLiteral("label_status_msg_")).value(QStringLiteral("text")).toString() == kNewMessage;
    }));
    QVERIFY2(QTest::qWaitFor([&] { return service.Output().count(picturePath) > fetchedBefore; }, 10000),
             service.Output().constData());
    // The photo's left half shows the service's dark picture once its answer is handled.
    QVERIFY(E2eWaitFor([&] {
        if (!Shot(*liam, QStringLiteral("ProfileDlg"), QStringLiteral("profile-editor-colleague.png")))
            return false;
        const QImage shot(world_.Shots() + QStringLiteral("/profile-editor-colleague.png"));
        return shot.pixelColor(shot.width() * 100 / 730, shot.height() * 141 / 375).lightness() < 150;
    }, 10000));
}

void TestE2eProfileEditor::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eProfileEditor)
#include "tst_e2e_profileeditor.moc"
