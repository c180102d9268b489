// A colleague's profile window end to end: the local service and the program's test build run as
// processes under the display with the tray host. Liam signs in through the login dialog; a right
// click on Aiko Tanaka's row opens the colleague menu with its English entries (a screenshot goes to
// build/e2e-shots/colleague-menu.png), Escape closes it. He opens Mina Park's profile from the
// colleague tree; the window shows her name, status message, job line, department path and e-mail,
// and the service records the one profile load. Mina, signed in
// through the library in this process, changes her status message and picture; at the next team
// refresh (the driver runs the timer's step) the open window shows the new message without a click
// and fetches the new picture. "Private chat" then opens the chat window with her. Screenshots of
// the window before and after go to build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/UserRecords.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtTest/QtTest>

class TestE2eColleagueProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void profileFollowsTheColleague();
    void cleanupTestCase();

private:
    QString Text(const QString& name) { return world_.Program().Find(name).value(QStringLiteral("text")).toString(); }
    bool Shot(const QString& file)
    {
        const QString path = world_.Shots() + QLatin1Char('/') + file;
        if (!world_.Program().Grab(QStringLiteral("ProfileDlg"), path))
            return false;
        const QImage image(path);
        return !image.isNull() && image.width() >= 600 && image.height() >= 300;
    }

    E2eWorld world_;
};

void TestE2eColleagueProfile::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eColleagueProfile::profileFollowsTheColleague()
{
    E2eProgram& driver = world_.Program();
    E2eService& service = world_.Service();
    QVERIFY(driver.SignIn(kLiam, QStringLiteral("liam-pass")));

    // A right click on Aiko's row opens the colleague menu; its entries read as the English
    // catalogue renders them. Escape closes it again.
    const QString aiko = driver.ColleagueRow(QStringLiteral("Vrel Works"), QStringLiteral("Aiko Tanaka"));
    QVERIFY(!aiko.isEmpty());
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")}, {QStringLiteral("name"), QStringLiteral("depTree_")},
                         {QStringLiteral("path"), aiko}, {QStringLiteral("button"), QStringLiteral("right")}})
                .value(QStringLiteral("ok"))
                .toBool());
    const QString menu = QStringLiteral("DepartmentDlg/menu_");
    QVERIFY(E2eWaitFor([&] { return driver.Visible(menu); }));
    QStringList entries;
    for (const QJsonValue& text : driver.Send({{QStringLiteral("cmd"), QStringLiteral("texts")}, {QStringLiteral("name"), menu}})
                                      .value(QStringLiteral("painted"))
                                      .toArray())
        entries << text.toString();
    QCOMPARE(entries, (QStringList{QStringLiteral("Chat"), QStringLiteral("Send a note"), QStringLiteral("View posts"),
                                   QStringLiteral("View profile"), QStringLiteral("Add to favorites")}));
    const QString menuShot = world_.Shots() + QStringLiteral("/colleague-menu.png");
    QVERIFY(driver.Grab(menu, menuShot));
    QVERIFY(QImage(menuShot).height() >= 60);
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), menu},
                         {QStringLiteral("key"), QStringLiteral("Escape")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(menu); }));

    // Mina's row in the colleague tree, then the tree's profile entry.
    QVERIFY(driver.OpenColleagueProfile(QStringLiteral("Vrel Works"), QStringLiteral("Mina Park")));
    QVERIFY2(service.WaitForOutput([](const QByteArray& line) { return line.contains("GET /v1/user/101/team/1"); }, 10000),
             service.Output().constData());
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("chattingButton_")); }));
    QCOMPARE(Text(QStringLiteral("label_name_")), QStringLiteral("Mina Park (mina.park)"));
    QCOMPARE(Text(QStringLiteral("label_status_msg_")), QStringLiteral("Planning the Q3 launch"));
    QCOMPARE(Text(QStringLiteral("label2_jobtitle_")), QStringLiteral("Director"));
    QCOMPARE(Text(QStringLiteral("label1_position_")), QStringLiteral("Head"));
    QVERIFY(Text(QStringLiteral("label3_department_edit_")).endsWith(QStringLiteral("Head Office")));
    QVERIFY(Text(QStringLiteral("label6_email_")).contains(QStringLiteral(">mina.park@vrel.example</a>")));
    QVERIFY(Shot(QStringLiteral("colleague-profile-before.png")));

    // Mina changes her message and picture through the library.
    QVERIFY(SignInThroughLibrary(world_, kMina, QStringLiteral("mina-pass")));
    put_user_Arg change;
    change.message = QStringLiteral("Back on Monday");
    change.profile_image_name = QStringLiteral("mina-new.png");
    QImage picture(96, 96, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    change.profile_image_base64 = QString::fromLatin1(png.toBase64());
    change.mobile = QStringLiteral("+82 10 5550 0101");
    change.phone = QStringLiteral("+82 2 5550 0101");
    QCOMPARE(CallOnce<put_user_Ret>(&Holvikapi::put_user, change).http_result, 0);

    // The next team refresh brings it to the open window, with no click.
    driver.Send({{QStringLiteral("cmd"), QStringLiteral("refreshTeams")}});
    QVERIFY(E2eWaitFor([&] { return Text(QStringLiteral("label_status_msg_")) == QStringLiteral("Back on Monday"); }));
    QVERIFY2(service.WaitForOutput([](const QByteArray& line) { return line.contains("/profile/mina-new.png"); }, 10000),
             service.Output().constData());
    // The picture's answer is handled after the service has logged it: the photo's left half is the
    // service's dark picture then, no longer the light default.
    QVERIFY(E2eWaitFor([&] {
        const QString path = world_.Shots() + QStringLiteral("/colleague-profile-after.png");
        if (!Shot(QStringLiteral("colleague-profile-after.png")))
            return false;
        const QImage shot(path);
        return shot.pixelColor(shot.width() * 100 / 730, shot.height() * 141 / 375).lightness() < 150;
    }, 10000));

    // "Private chat" opens the chat window with her.
    QVERIFY(driver.Click(QStringLiteral("chattingButton_")));
    QVERIFY(E2eWaitFor([&] {
        for (const QJsonValue& window : driver.Send({{QStringLiteral("cmd"), QStringLiteral("windows")}})
                                            .value(QStringLiteral("windows"))
                                            .toArray()) {
            const QJsonObject described = window.toObject();
            if (described.value(QStringLiteral("class")).toString() == QStringLiteral("ChattingDlg") &&
                described.value(QStringLiteral("title")).toString().contains(QStringLiteral("Mina Park")))
                return true;
        }
        return false;
    }));
    QVERIFY(!driver.Visible(QStringLiteral("ProfileDlg")));
}

void TestE2eColleagueProfile::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eColleagueProfile)
#include "tst_e2e_colleagueprofile.moc"
