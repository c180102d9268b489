// The attachment download window against the local service: files one after another with their
// failures, names that never overwrite, cancelling, open mode and its safety question, the window
// closing itself, and two windows whose results cross.

#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "platform/DesktopShell.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ServiceFixture.h"
#include "transfer/FileDownloadDlg.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtCore/QUrl>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>

#include <memory>

namespace {

// Every request is built with this team, and the scripted paths "/v3/file/1/<id>" carry the same
// 1, so changing one means changing the other.
const quint64 kTeam = 1;

// Stands in for the desktop: it keeps every URL and path it is handed instead of acting on them. A
// test then compares urls (a folder or file opened) against items (a file shown selected). OpenUrl
// reports success each time.
class RecordingShell : public DesktopShell
{
public:
    bool OpenUrl(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    void ShowItem(const QString& path) override { items << path; }
    QList<QUrl> urls;
    QStringList items;
};

// Every file built here has type 1 and owner 104, unless a test passes another owner as
// fileWithoutOwner does. Only the id and the name vary between calls.
file_info File(const QString& id, const QString& name, quint64 owner = 104)
{
    file_info file;
    file.id = id;
    file.name = name;
    file.owner = owner;
    file.type = 1;
    return file;
}

// A file that cannot be opened reads as "<missing>" rather than as empty. A missing download
// therefore never matches the expected content, not even empty content.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestFileDownloadDlg : public QObject
{
    Q_OBJECT

private slots:
    // The English translator is installed before any window exists, since the box texts are
    // compared word for word. The scale factor stays at 1.0 for every test.
    void initTestCase()
    {
        QVERIFY(OrgFixture::InstallEnglish(english_));
        QVERIFY(StartService(service_));
        DpiUtil::SetScaleFactorForTest(1.0f);
    }

    // Each test starts from a reset, signed-in service and a fresh configuration with
    // SetCloseDownWnd and SetDownFolderOpen both false; closesAfterCompletionWhenAsked turns both
    // on. Each test also gets a new recording shell and a new empty temporary folder.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        CreateUserConfig(QStringLiteral("download@vrel.example"));
        UserConfig::GetInstance()->SetCloseDownWnd(false);
        UserConfig::GetInstance()->SetDownFolderOpen(false);
        shell_ = new RecordingShell;
        DesktopShell::InstallForTest(shell_);
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void cleanup()
    {
        // Held answers are let go first, so no request is still waiting on the service when its
        // window is deleted.
        service_.ReleaseHeld();
        // Windows own top-level children (menus): take them all first, then delete.
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<FileDownloadDlg*>(window))
                windows << window;
        }
        // A QPointer turns null if deleting an earlier window took this one with it. qDeleteAll
        // then deletes a null pointer, which does nothing.
        qDeleteAll(windows);
        // From here until the next init installs a new shell, DesktopShell has none installed.
        DesktopShell::InstallForTest(nullptr);
        shell_ = nullptr;
    }

    // A name from the service becomes one component inside the chosen folder, through the shared
    // file-name pattern: separators become "_" like the other characters a name cannot hold.
    // Each file is really fetched into a sub-folder, so that a name that climbed out would land
    // beside it.
    void namesFromTheServer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("slash and reserved characters") << "a/b:c?.txt" << "a_b_c_.txt";
        QTest::newRow("reserved characters") << "x:y?.txt" << "x_y_.txt";
        QTest::newRow("all nine") << "a\\b/c:d*e?f\"g<h>i|j.txt" << "a_b_c_d_e_f_g_h_i_j.txt";
        QTest::newRow("climbing out") << "../z" << ".._z";
        QTest::newRow("climbing out twice") << "../../z.txt" << ".._.._z.txt";
        QTest::newRow("backslashes") << "..\\..\\w.txt" << ".._.._w.txt";
        QTest::newRow("absolute") << "/etc/passwd" << "_etc_passwd";
        QTest::newRow("drive letter") << "C:\\Users\\x.ini" << "C__Users_x.ini";
        QTest::newRow("control characters") << QStringLiteral("a\nb\tc.txt") << "a_b_c.txt";
        // Names that would be only "", "." or ".." become a single "_". A ".." followed by more
        // text keeps its dots: in "../z" only the "/" changes, giving ".._z", which stays one
        // component.
        QTest::newRow("empty") << "" << "_";
        QTest::newRow("dot") << "." << "_";
        QTest::newRow("dot dot") << ".." << "_";
        QTest::newRow("only a slash") << "/" << "_";
        QTest::newRow("ends with a slash") << "dir/" << "dir_";
        QTest::newRow("plain") << "report.pdf" << "report.pdf";
    }
    void namesFromTheServer()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        const QString folder = Path(QStringLiteral("in"));
        QVERIFY(QDir().mkpath(folder));
        Serve(QStringLiteral("n"), Response::Text("named", 200, "application/octet-stream"));
        FileDownloadDlg* dialog = Start({File(QStringLiteral("n"), name)}, false, folder);
        QVERIFY(dialog);
        // The name in Info() is already rewritten when Start returns, before any byte has arrived,
        // and exactly one file remains in the request.
        QCOMPARE(dialog->Info().files.size(), 1);
        QCOMPARE(dialog->Info().files.first().name, safe);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->IsCompleted(), 10000);
        QCOMPARE(dialog->FileName(), safe);
        // Hidden and System are included so that a name starting with a dot, or any special file,
        // would also show up in the listing.
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QCOMPARE(QDir(folder).entryList(all), QStringList{safe});
        QCOMPARE(QDir(folder_->path()).entryList(all), QStringList{QStringLiteral("in")});
        QCOMPARE(Read(folder + QLatin1Char('/') + safe), QByteArray("named"));
    }

    void threeFilesTheFirstMissing()
    {
        // a fails with 404, b is held by the service until released, and c is answered at once.
        Serve(QStringLiteral("a"), Response::Error(404, "not_found"));
        Answer held(Response::Text("bee", 200, "application/octet-stream"));
        held.mode = Response::Hold;
        service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/b"), held);
        Serve(QStringLiteral("c"), Response::Text("sea", 200, "application/octet-stream"));
        MsgBoxRecorder boxes;
        FileDownloadDlg* dialog = Start({File(QStringLiteral("a"), QStringLiteral("a.txt")),
                                         File(QStringLiteral("b"), QStringLiteral("b.txt")),
                                         File(QStringLiteral("c"), QStringLiteral("c.txt"))});
        // By the time b's request is held, a has already failed and been reported. The box and the
        // counter can therefore be checked while b is still in flight.
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        QCOMPARE(boxes.Texts(),
                 QStringList{QStringLiteral("File download/Failed to download file.\nYou do not have permission or the "
                                            "file is deleted.\n[ a.txt ]")});
        // Three files less the one that failed leave two to count, and b is the first of them, so
        // the counter reads (1/2). After c it reads (2/2).
        QCOMPARE(dialog->CounterText(), QStringLiteral("(1/2)"));
        QCOMPARE(dialog->FileName(), QStringLiteral("b.txt"));
        service_.ReleaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->IsCompleted(), 10000);
        QCOMPARE(dialog->CounterText(), QStringLiteral("(2/2)"));
        // Still one box: b and c finish without another, and a.txt is never created on disk.
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(Read(Path(QStringLiteral("b.txt"))), QByteArray("bee"));
        QCOMPARE(Read(Path(QStringLiteral("c.txt"))), QByteArray("sea"));
        QVERIFY(!QFile::exists(Path(QStringLiteral("a.txt"))));
        QCOMPARE(Button(dialog, "cancelButton_")->text(), QStringLiteral("Complete"));
        // Several files: "Open folder" opens the folder itself.
        Button(dialog, "openDirButton_")->click();
        QCOMPARE(shell_->urls, QList<QUrl>{QUrl::fromLocalFile(folder_->path())});
    }

    void anExistingFileIsNeverOverwritten()
    {
        // b.txt already exists with "old" before the download starts.
        QFile existing(Path(QStringLiteral("b.txt")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        Serve(QStringLiteral("b"), Response::Text("new", 200, "application/octet-stream"));
        FileDownloadDlg* dialog = Start({File(QStringLiteral("b"), QStringLiteral("b.txt"))});
        QTRY_VERIFY_WITH_TIMEOUT(dialog->IsCompleted(), 10000);
        // The number goes before the extension, so b.txt becomes b(1).txt, and the file already
        // there keeps its content.
        QCOMPARE(dialog->FileName(), QStringLiteral("b(1).txt"));
        QCOMPARE(Read(Path(QStringLiteral("b.txt"))), QByteArray("old"));
        QCOMPARE(Read(Path(QStringLiteral("b(1).txt"))), QByteArray("new"));
        // One file: "Open folder" shows it selected.
        Button(dialog, "openDirButton_")->click();
        QCOMPARE(shell_->items, QStringList{Path(QStringLiteral("b(1).txt"))});
    }

    void cancelDuringATrickle()
    {
        // 400 bytes in 4-byte pieces every 30 ms make 100 pieces, about 3 seconds in all. That
        // leaves room to cancel after the first progress and long before the end.
        Answer trickle(Response::Text(QByteArray(400, 'x'), 200, "application/octet-stream"));
        trickle.mode = Response::Trickle;
        trickle.trickleChunk = 4;
        trickle.trickleIntervalMs = 30;
        service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/t"), trickle);
        MsgBoxRecorder boxes;
        const QPointer<FileDownloadDlg> dialog = Start({File(QStringLiteral("t"), QStringLiteral("t.txt"))});
        QTRY_VERIFY_WITH_TIMEOUT(dialog->ProgressValue() > 0, 10000);
        Button(dialog, "cancelButton_")->click();
        // The button reads OK straight after the click, before the box about the cancel has
        // appeared.
        QCOMPARE(Button(dialog, "cancelButton_")->text(), QStringLiteral("OK"));
        QVERIFY(dialog->IsCancelRequested());
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("File download/File download has been canceled.")},
                                  10000);
        // Start sets WA_DeleteOnClose, so after the box the window deletes itself and the QPointer
        // turns null.
        QTRY_VERIFY(!dialog);
        // No partial file is left in the folder, hidden ones included.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void closingDuringADownloadActsAsCancel()
    {
        Answer held(Response::Text("x", 200, "application/octet-stream"));
        held.mode = Response::Hold;
        service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/h"), held);
        // A box of a failed download is recorded: shown for real it would wait for a click forever.
        MsgBoxRecorder boxes;
        const QPointer<FileDownloadDlg> dialog = Start({File(QStringLiteral("h"), QStringLiteral("h.txt"))});
        // This wait is scaled by TimeFactor, unlike the fixed waits of the other tests.
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000 * TimeFactor());
        QVERIFY2(boxes.Texts().isEmpty(), qPrintable(boxes.Texts().join(QLatin1Char('|'))));
        QVERIFY(dialog);
        // While the download is held, close() neither hides nor deletes the window. The button
        // turns to OK, just as a cancel makes it.
        dialog->close();
        QVERIFY(dialog->isVisible());
        QCOMPARE(Button(dialog, "cancelButton_")->text(), QStringLiteral("OK"));
    }

    void openModeOpensAReadOnlyCopy()
    {
        Serve(QStringLiteral("r"), Response::Text("notes", 200, "application/octet-stream"));
        // With open set, the window is titled Open and hides both the folder and the file button.
        const QPointer<FileDownloadDlg> dialog = Start({File(QStringLiteral("r"), QStringLiteral("notes.txt"))}, true);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Open"));
        QVERIFY(Button(dialog, "openDirButton_")->isHidden());
        QVERIFY(Button(dialog, "openFileButton_")->isHidden());
        // The shell gets the file's URL once the file is on disk.
        QTRY_COMPARE_WITH_TIMEOUT(shell_->urls.size(), 1, 10000);
        const QString path = Path(QStringLiteral("notes.txt"));
        QCOMPARE(shell_->urls.first(), QUrl::fromLocalFile(path));
        // The owner's, group's and others' bits (the "user" ones say what this process may do).
        QCOMPARE(QFile::permissions(path) & 0x7077, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // After handing the file over, the window closes and deletes itself.
        QTRY_VERIFY(!dialog);
    }

    void runnableContentAsksFirst_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<int>("answer");
        // The row name calls this content ELF. Fifty-six zero bytes follow the eight shown, for 64
        // in all.
        QByteArray elf("\x7f" "ELF\x02\x01\x01\x00", 8);
        elf.append(QByteArray(56, '\0'));
        // The ELF and shell-script rows carry names that suggest a picture or text, so a question
        // there comes from the content, not from the name. Plain text asks nothing.
        QTest::newRow("ELF, refused") << elf << "photo.png" << true << int(QMessageBox::No);
        QTest::newRow("ELF, agreed") << elf << "photo.png" << true << int(QMessageBox::Yes);
        QTest::newRow("shell script") << QByteArray("#!/bin/sh\necho hello\n") << "readme.txt" << true
                                      << int(QMessageBox::No);
        QTest::newRow("desktop launcher") << QByteArray("[Desktop Entry]\nType=Application\nExec=xterm\n")
                                          << "doc.desktop" << true << int(QMessageBox::No);
        QTest::newRow("plain text") << QByteArray("just words\n") << "notes.txt" << false << int(QMessageBox::No);
    }
    void runnableContentAsksFirst()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(bool, asks);
        QFETCH(int, answer);
        Serve(QStringLiteral("x"), Response::Text(content, 200, "application/octet-stream"));
        MsgBoxRecorder boxes;
        // The recorder answers the question, if one is asked, with this row's button.
        boxes.answers << QMessageBox::StandardButton(answer);
        const QPointer<FileDownloadDlg> dialog = Start({File(QStringLiteral("x"), name)}, true);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
        const QStringList question{
            QStringLiteral("Notice/This file can run programs on your computer. Open it anyway?")};
        QCOMPARE(boxes.Texts(), asks ? question : QStringList());
        // A file opens when nothing was asked or the answer was Yes. A No leaves the shell without
        // any URL.
        const bool opened = !asks || answer == QMessageBox::Yes;
        QCOMPARE(shell_->urls.size(), opened ? 1 : 0);
        // Whatever the answer, the saved file has no execute bit for owner, group or others.
        QVERIFY(!(QFile::permissions(Path(name)) & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
    }

    void closesAfterCompletionWhenAsked()
    {
        // With both settings on, the single finished file is shown selected as one item, and the
        // window then deletes itself.
        UserConfig::GetInstance()->SetCloseDownWnd(true);
        UserConfig::GetInstance()->SetDownFolderOpen(true);
        Serve(QStringLiteral("d"), Response::Text("done", 200, "application/octet-stream"));
        const QPointer<FileDownloadDlg> dialog = Start({File(QStringLiteral("d"), QStringLiteral("d.txt"))});
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
        QCOMPARE(shell_->items, QStringList{Path(QStringLiteral("d.txt"))});
    }

    void unwritableTargetCountsOnce()
    {
        // The folder is gone when the first file starts (a check of the folder's mode would not
        // stop the root user): one message, and the next file goes on once it is back.
        Serve(QStringLiteral("a"), Response::Text("aaa", 200, "application/octet-stream"));
        Serve(QStringLiteral("b"), Response::Text("bbb", 200, "application/octet-stream"));
        const QString folder = folder_->path() + QStringLiteral("/sub");
        QVERIFY(QDir().mkpath(folder));
        QStringList texts;
        // The hook records each box as title/text and recreates the folder while the box is up,
        // which is why b can be written after a has failed. Returning Ok closes the box.
        MsgBox::SetHookForTest([&](const msgbox_call& call) {
            texts << call.title + QLatin1Char('/') + call.text;
            QDir().mkpath(folder);
            return QMessageBox::Ok;
        });
        // The window is built by hand, not through Start, because the folder must be removed after
        // SetDownloadPath has accepted it and before show().
        auto* dialog = new FileDownloadDlg(nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        file_download_info request;
        request.team = kTeam;
        request.files = {File(QStringLiteral("a"), QStringLiteral("a.txt")), File(QStringLiteral("b"), QStringLiteral("b.txt"))};
        dialog->SetDownloadInfo(request);
        QVERIFY(dialog->SetDownloadPath(folder));
        QVERIFY(QDir(folder).removeRecursively());
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->IsCompleted(), 10000);
        // The hook captures locals by reference, so it is removed before the checks, any of which
        // may return from this function.
        MsgBox::SetHookForTest(nullptr);
        QCOMPARE(texts, QStringList{QStringLiteral("File download/Failed to open the file.\nPlease try again.\n[ a.txt ]")});
        QCOMPARE(Read(folder + QStringLiteral("/b.txt")), QByteArray("bbb"));
        QCOMPARE(dialog->CounterText(), QString());  // one file left to count
    }

    void aResultWhileAnotherWindowShowsABox()
    {
        // a fails at once, while b is answered only after 300 ms.
        Serve(QStringLiteral("a"), Response::Error(404, "not_found"));
        Answer slow(Response::Text("bbb", 200, "application/octet-stream"));
        slow.delayMs = 300;
        service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/b"), slow);
        QPointer<FileDownloadDlg> second;
        int boxes = 0;
        bool secondDoneInsideBox = false;
        // The hook blocks inside the first window's box for up to 10 s, waiting for the second
        // window to finish. It thereby records whether a result is taken in while a box is open.
        MsgBox::SetHookForTest([&](const msgbox_call&) {
            ++boxes;
            // The first window's box stays open until the second window's result has come.
            secondDoneInsideBox = QTest::qWaitFor([&] { return second && second->IsCompleted(); }, 10000);
            return QMessageBox::Ok;
        });
        // The second window starts first, so its slow request is already under way when the first
        // window's failure opens the box.
        second = Start({File(QStringLiteral("b"), QStringLiteral("b.txt"))});
        FileDownloadDlg* first = Start({File(QStringLiteral("a"), QStringLiteral("a.txt"))});
        QTRY_COMPARE_WITH_TIMEOUT(boxes, 1, 10000);
        MsgBox::SetHookForTest(nullptr);
        // This holds only if the second window completed while the first window's box was still
        // open.
        QVERIFY(secondDoneInsideBox);
        QCOMPARE(Read(Path(QStringLiteral("b.txt"))), QByteArray("bbb"));
        // The first window, its only file failed, waits for its button.
        QVERIFY(first->isVisible());
        QCOMPARE(Button(first, "cancelButton_")->text(), QStringLiteral("OK"));
    }

    void fileWithoutOwner()
    {
        MsgBoxRecorder boxes;
        // With kAllOnesId as owner, a box appears, the window closes itself, and no request
        // reaches the file service at all.
        const QPointer<FileDownloadDlg> dialog = Start({File(QStringLiteral("g"), QStringLiteral("g.txt"), kAllOnesId)});
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("File download/The original file is deleted or unavailable.")});
        QCOMPARE(service_.RequestCount(Role::File), 0);
    }

private:
    // Scripts a GET of "/v3/file/1/<id>", where the 1 is the team kTeam that every request uses.
    void Serve(const QString& id, const Response& response)
    {
        service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/") + id, Answer(response));
    }

    // Returns nullptr, having deleted the window, when SetDownloadPath refuses the folder. An
    // empty folder argument means the test's temporary folder. WA_DeleteOnClose makes a closed
    // window delete itself, which the QPointer checks rely on.
    FileDownloadDlg* Start(const QVector<file_info>& files, bool open = false, const QString& folder = QString())
    {
        auto* dialog = new FileDownloadDlg(nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        file_download_info request;
        request.team = kTeam;
        request.open = open;
        request.files = files;
        dialog->SetDownloadInfo(request);
        if (!dialog->SetDownloadPath(folder.isEmpty() ? folder_->path() : folder)) {
            delete dialog;
            return nullptr;
        }
        dialog->show();
        return dialog;
    }

    // A path inside the temporary folder, where Start saves by default.
    QString Path(const QString& name) const { return folder_->path() + QLatin1Char('/') + name; }

    // Finds a button by its object name. findChild gives nullptr when no child has that name.
    static QAbstractButton* Button(QWidget* window, const char* name)
    {
        return window->findChild<QAbstractButton*>(QLatin1String(name));
    }

    QTranslator english_;
    LocalService service_;
    RecordingShell* shell_ = nullptr;
    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_MAIN(TestFileDownloadDlg)
#include "tst_filedownloaddlg.moc"
