// The event channel end to end: the local service and the program's test build run as processes
// under the display with the tray host. After signing in through the login dialog, the main window
// shows the top bar, the program reports the user present (someone moved the mouse) and its event
// thread polls the service with the client's address and that presence state (state=1), and a note
// that a second account sends through the library makes the program ask the service for that note's
// summary and open it. Screenshots go to build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/NoteRecords.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtGui/QImage>
#include <QtTest/QtTest>

class TestE2eEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void topBarPollAndNoteSummary();
    void cleanupTestCase();

private:
    // The service's lines of the event server.
    QByteArray Polls()
    {
        QByteArray polls;
        for (const QByteArray& line : world_.Service().Lines()) {
            if (line.contains(" event "))
                polls += line + '\n';
        }
        return polls;
    }
    // Aiko, through the library in this process, sends mina a note; its index.
    quint64 SendNoteAsAiko();

    E2eWorld world_;
};

void TestE2eEvents::initTestCase()
{
    // The sample data set with polls held one second, so that their lines come while the test waits.
    QFile sample(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/localservice/data/sample.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QJsonObject data = QJsonDocument::fromJson(sample.readAll()).object();
    data.insert(QStringLiteral("lp_hold_ms"), 1000);
    const QString dataSet = world_.Path(QStringLiteral("data.json"));
    QFile copy(dataSet);
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(QJsonDocument(data).toJson());
    copy.close();
    const QString error = world_.Start({QStringLiteral("--data"), dataSet});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

quint64 TestE2eEvents::SendNoteAsAiko()
{
    if (!SignInThroughLibrary(world_, kAiko, QStringLiteral("aiko-pass")))
        return 0;
    post_note_Arg note;
    note.team = 1;
    note.note.title = QStringLiteral("Friday");
    note.note.content = QStringLiteral("The review moves to Friday.");
    note_to_info mina;
    mina.user = 101;
    note.note.to = {mina};
    const post_note_Ret sent = CallOnce<post_note_Ret>(&Holvikapi::post_note, note);
    return sent.http_result == 0 ? sent.note : 0;
}

void TestE2eEvents::topBarPollAndNoteSummary()
{
    E2eProgram& driver = world_.Program();
    E2eService& service = world_.Service();
    // The user is at the computer: the display has just seen input (an idle display would make the
    // program report her away).
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                                                          QStringLiteral("1"), QStringLiteral("1")}),
             0);
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    // The top bar is the main window's central widget, with its tab buttons.
    QVERIFY(driver.Visible(QStringLiteral("HeadWidget")));
    for (const char* button : {"departmentButton_", "roomButton_", "noteButton_", "notifyButton_", "menuButton_"})
        QVERIFY2(driver.Visible(QLatin1String(button)), button);
    QVERIFY(driver.Find(QStringLiteral("MainFeedWidget")).value(QStringLiteral("found")).toBool());

    // The event thread polls.
    const auto poll = [](const QByteArray& line) { return line.contains("GET /v3/events?"); };
    QVERIFY2(service.WaitForOutput(poll, 20000), service.Output().constData());
    QVERIFY(driver.Grab(QStringLiteral("MainWindow"), world_.Shots() + QStringLiteral("/topbar.png")));

    const quint64 note = SendNoteAsAiko();
    QVERIFY(note != 0);
    const QByteArray summary = "GET /v3/note/summary/" + QByteArray::number(note);
    QVERIFY2(service.WaitForOutput([&](const QByteArray& line) { return line.contains(summary); }, 20000),
             service.Output().constData());
    // Every poll names the address of the connection check and the presence the program holds: 1 once
    // the session's first idle step has reported the user present.
    QVERIFY2(service.WaitForOutput([&](const QByteArray& line) { return line.contains("PUT /v3/events/1"); }, 20000),
             Polls().constData());
    QVERIFY2(service.WaitForOutput([&](const QByteArray& line) { return poll(line) && line.contains("?ip=127.0.0.1&state=1"); }, 20000),
             Polls().constData());

    // The note opened a viewer of its own.
    const auto viewerShown = [&] {
        for (const QJsonValue& window : driver.Send({{"cmd", "windows"}}).value(QStringLiteral("windows")).toArray()) {
            if (window.toObject().value(QStringLiteral("class")).toString() == QLatin1String("NoteWidget"))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(viewerShown(), 10000);
    QVERIFY(driver.Click(QStringLiteral("notifyButton_")));
    QTRY_VERIFY_WITH_TIMEOUT(driver.Visible(QStringLiteral("NotifyWidget")), 10000);
    // The panel is a window of its own beside the top bar.
    QVERIFY(driver.Grab(QStringLiteral("NotifyWidget"), world_.Shots() + QStringLiteral("/topbar-panel.png")));
    for (const char* name : {"topbar.png", "topbar-panel.png"}) {
        const QImage shot(world_.Shots() + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(!shot.isNull() && shot.width() > 100 && shot.height() > 60, name);
    }
}

void TestE2eEvents::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eEvents)
#include "tst_e2e_events.moc"
