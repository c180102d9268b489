// A direct file transfer end to end: the local service with its relay and two programs as
// processes under the display with the tray host. Mina Park (127.0.0.2) chooses a file over the
// upload limit in the one-to-one room with Aiko Tanaka (127.0.0.3), so it goes as a peer offer;
// Aiko's receive window shows it, her folder choice is answered with a fresh folder and she
// accepts; the file arrives byte-identical, both windows read "Completed" and both chat windows
// show the completion message ("[Send file] Complete (Mina Park -> Aiko Tanaka)" and the list). Once with direct connections, once through the relay. Screenshots
// of both windows offered and complete and of both chat windows go to build/e2e-shots/.

#include "e2e/E2eWorld.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

const quint64 kRoom = 502;
// One byte over the upload limit.
const qint64 kFileSize = 104857601;

QByteArray WriteBigFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint32 state = 7;
    for (qint64 written = 0; written < kFileSize;) {
        for (int i = 0; i < block.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            block[i] = char(state >> 24);
        }
        const QByteArray part = block.left(int(qMin<qint64>(block.size(), kFileSize - written)));
        if (file.write(part) != part.size())
            return QByteArray();
        hash.addData(part);
        written += part.size();
    }
    return hash.result();
}

QByteArray HashOf(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

QJsonObject TransferWindow(E2eProgram& program, const QString& className)
{
    const QJsonArray windows =
        program.Send({{QStringLiteral("cmd"), QStringLiteral("transfers")}}).value(QStringLiteral("windows")).toArray();
    for (const QJsonValue& window : windows) {
        if (window.toObject().value(QStringLiteral("class")).toString() == className)
            return window.toObject();
    }
    return QJsonObject();
}

bool HasButton(const QJsonObject& window, const QString& text)
{
    return window.value(QStringLiteral("buttons")).toArray().contains(QJsonValue(text));
}

bool ChatShowsCompletion(E2eProgram& program)
{
    const QJsonObject chat = program.Send({{QStringLiteral("cmd"), QStringLiteral("chat")},
                                           {QStringLiteral("room"), QString::number(kRoom)}});
    for (const QJsonValue& row : chat.value(QStringLiteral("rows")).toArray()) {
        // "[FileSend] complete" in its English rendering, with the list of what went.
        const QString text = row.toObject().value(QStringLiteral("text")).toString();
        if (text.contains(QLatin1String("[Send file] Complete (Mina Park -> Aiko Tanaka)")) && text.contains(QLatin1String("big.bin")))
            return true;
    }
    return false;
}

bool OpenRoom(E2eProgram& program)
{
    if (!E2eWaitFor([&] { return program.Visible(QStringLiteral("roomButton_")); }) ||
        !program.Click(QStringLiteral("roomButton_")))
        return false;
    const auto listed = [&] {
        const QJsonArray rows = program.Send({{QStringLiteral("cmd"), QStringLiteral("rooms")},
                                              {QStringLiteral("name"), QStringLiteral("roomList_")}})
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        for (const QJsonValue& row : rows) {
            if (row.toObject().value(QStringLiteral("room")).toString() == QString::number(kRoom))
                return true;
        }
        return false;
    };
    if (!E2eWaitFor(listed))
        return false;
    program.Send({{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                  {QStringLiteral("room"), QString::number(kRoom)}});
    return E2eWaitFor([&] {
        return program.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kRoom)}})
            .value(QStringLiteral("found"))
            .toBool();
    });
}

}  // namespace

class TestE2eTransfer : public QObject
{
    Q_OBJECT

private slots:
    void transfer_data();
    void transfer();
    void cleanup();

private:
    std::unique_ptr<E2eWorld> world_;
};

void TestE2eTransfer::transfer_data()
{
    QTest::addColumn<bool>("direct");
    QTest::newRow("direct") << true;
    QTest::newRow("relay") << false;
}

void TestE2eTransfer::transfer()
{
    QFETCH(bool, direct);
    const QString run = QLatin1String(direct ? "direct" : "relay");
    world_ = std::make_unique<E2eWorld>();
    world_->SetProgramEdition({{QStringLiteral("P2PAddress"), QStringLiteral("127.0.0.2")}});
    const QString error = world_->Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    E2eProgram* second = world_->StartSecondProgram({{QStringLiteral("P2PAddress"), QStringLiteral("127.0.0.3")}});
    QVERIFY(second);
    E2eProgram& mina = world_->Program();
    E2eProgram& aiko = *second;
    for (E2eProgram* program : {&mina, &aiko})
        program->Send({{QStringLiteral("cmd"), QStringLiteral("p2pDirect")}, {QStringLiteral("allowed"), direct}});

    const QString source = world_->Path(QStringLiteral("big.bin"));
    const QByteArray sent = WriteBigFile(source);
    QVERIFY(!sent.isEmpty());
    const QString into = world_->Path(QStringLiteral("received-") + run);
    QVERIFY(QDir().mkpath(into));

    QVERIFY(mina.SignIn(QStringLiteral("mina.park@vrel.example"), QStringLiteral("mina-pass")));
    QVERIFY(aiko.SignIn(QStringLiteral("aiko.tanaka@vrel.example"), QStringLiteral("aiko-pass")));
    QVERIFY(OpenRoom(mina));
    QVERIFY(OpenRoom(aiko));

    aiko.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{into}}});
    mina.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{source}}});
    QVERIFY(mina.Click(QStringLiteral("ChattingDlg/fileButton_")));

    const QString offer = QStringLiteral("Mina Park is about to send a large file. Do you accept?");
    QVERIFY2(E2eWaitFor([&] {
                 return TransferWindow(aiko, QStringLiteral("FileRecvDlg")).value(QStringLiteral("info")).toString() == offer;
             }, 40000),
             qPrintable(QJsonDocument(TransferWindow(aiko, QStringLiteral("FileRecvDlg"))).toJson()));
    const QJsonObject offered = TransferWindow(aiko, QStringLiteral("FileRecvDlg"));
    QVERIFY(HasButton(offered, QStringLiteral("Accept")));
    QCOMPARE(offered.value(QStringLiteral("items")).toArray().size(), 1);
    // With direct connections on, a loaded machine may still settle on the relay (after 5 s without a
    // direct session); with them off, it must.
    if (direct)
        qInfo("direct run relayed: %d", int(offered.value(QStringLiteral("relayed")).toBool()));
    else
        QVERIFY(offered.value(QStringLiteral("relayed")).toBool());
    QVERIFY(E2eWaitFor([&] { return !TransferWindow(mina, QStringLiteral("FileSendDlg")).isEmpty(); }));
    const auto grab = [&](E2eProgram& program, const QString& name, const QString& file) {
        const QString shot = world_->Shots() + QStringLiteral("/transfer-%1-%2.png").arg(run, file);
        QVERIFY(program.Send({{QStringLiteral("cmd"), QStringLiteral("grab")}, {QStringLiteral("name"), name},
                              {QStringLiteral("file"), shot}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY2(!QImage(shot).isNull(), qPrintable(shot));
    };
    grab(aiko, QStringLiteral("FileTransDlg"), QStringLiteral("receive-offered"));
    grab(mina, QStringLiteral("FileTransDlg"), QStringLiteral("send-offered"));

    QVERIFY(aiko.Click(QStringLiteral("acceptButton_")));
    QVERIFY2(E2eWaitFor([&] { return TransferWindow(aiko, QStringLiteral("FileRecvDlg")).value(QStringLiteral("complete")).toBool(); },
                        180000),
             qPrintable(QJsonDocument(TransferWindow(aiko, QStringLiteral("FileRecvDlg"))).toJson()));
    QVERIFY(E2eWaitFor([&] { return TransferWindow(mina, QStringLiteral("FileSendDlg")).value(QStringLiteral("complete")).toBool(); }));
    QCOMPARE(HashOf(into + QStringLiteral("/big.bin")), sent);
    // The service's relay paired the two programs once for the offer's key (a direct run that also
    // reached the relay before its direct session won pairs at most once too).
    int pairings = 0;
    for (const QByteArray& line : world_->Service().Lines())
        pairings += line.startsWith("relay paired ") ? 1 : 0;
    if (offered.value(QStringLiteral("relayed")).toBool())
        QCOMPARE(pairings, 1);
    else
        QVERIFY(pairings <= 1);
    QCOMPARE(QDir(into).entryList(QDir::Files), QStringList{QStringLiteral("big.bin")});
    for (E2eProgram* program : {&mina, &aiko}) {
        const QJsonObject window = TransferWindow(*program, QLatin1String(program == &mina ? "FileSendDlg" : "FileRecvDlg"));
        QVERIFY2(HasButton(window, QStringLiteral("Completed")), qPrintable(QJsonDocument(window).toJson()));
        QCOMPARE(window.value(QStringLiteral("progress")).toInt(), 100);
    }
    grab(aiko, QStringLiteral("FileTransDlg"), QStringLiteral("receive-complete"));
    grab(mina, QStringLiteral("FileTransDlg"), QStringLiteral("send-complete"));
    QVERIFY(E2eWaitFor([&] { return ChatShowsCompletion(mina); }));
    QVERIFY(E2eWaitFor([&] { return ChatShowsCompletion(aiko); }));
    grab(mina, QStringLiteral("msgListView_"), QStringLiteral("chat-mina"));
    grab(aiko, QStringLiteral("msgListView_"), QStringLiteral("chat-aiko"));
}

void TestE2eTransfer::cleanup()
{
    if (world_)
        world_->Stop();
    world_.reset();
}

QTEST_GUILESS_MAIN(TestE2eTransfer)
#include "tst_e2e_transfer.moc"
