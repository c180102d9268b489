// The parts of the own profile editor against the local service: the per-team page (its load, the
// save of what changed, the photo, the busy state, failures and the reset with its question), the
// rows of the team list, and the job title and position chooser.

#include "tests/profile/ProfileFixture.h"

#include "image/ImageCropDlg.h"
#include "image/PixPool.h"
#include "profile/ProfileEditTeamList.h"
#include "profile/ProfileEditTeamListItemWidget.h"
#include "profile/ProfileTeamEditWidget.h"
#include "profile/RankSelectDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"
#include "widgets/SimpleCheckListWidget.h"
#include "widgets/SimpleCheckListWidgetItem.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace ProfileFixture;

// Lets LocalService::Response be stored in a QVariant, which Qt requires of any custom type that
// passes through QVariant-based machinery.
Q_DECLARE_METATYPE(LocalService::Response)

namespace {

// The sample entries in team 1 belong to organisation units: saves carry them.
const QString kTeamPath = QStringLiteral("/v1/user/team/1(?:/\\d+)?");

// Builds the entry that the per-team page is opened with: the fixture's Member entry for the user,
// with an empty name and organisation index 0. The page does not keep that index:
// changedMessageIsSaved expects user 104's change signal to report organisation 4.
user_info OwnEntry(quint64 user)
{
    user_info entry = Member(user, QString());
    // Set to 0 whatever Member sets, so every page in this file starts from the same organisation
    // index.
    entry.organization_index = 0;
    return entry;
}

// Turns (index, name) pairs into a JSON array of objects with index, name and a seq numbered from
// 1 in the order given. For example, {{7, "b"}, {8, "A"}} yields [{index 7, name "b", seq 1},
// {index 8, name "A", seq 2}].
QJsonArray Named(std::initializer_list<std::pair<int, const char*>> entries)
{
    QJsonArray array;
    // Pre-incremented below, so the first element gets seq 1, not 0.
    int seq = 0;
    for (const auto& [index, name] : entries)
        array.append(QJsonObject{{QStringLiteral("index"), index}, {QStringLiteral("name"), QLatin1String(name)},
                                 {QStringLiteral("seq"), ++seq}});
    return array;
}

// Pixels of the widget whose blue clearly outweighs their red: the brand colour's text.
int BrandPixels(QWidget* widget)
{
    // grab() renders the widget as it currently paints, and converting to QImage gives per-pixel
    // colour access.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A signed difference of 0–255 channels, so reddish pixels go negative and never
            // count. For example, (30, 80, 200) counts with 170, while (200, 200, 255) gives 55
            // and does not; no grey or white pixel counts either.
            count += c.blue() - c.red() > 100 ? 1 : 0;
        }
    return count;
}

}  // namespace

// Fixture for the per-team page, the team-list rows and the job title chooser. Its members live
// for the whole run. init() resets the service state before each test, and cleanup() deletes any
// page or chooser window a test left open, so one test never sees another's windows.
class TestProfileEdit : public QObject
{
    Q_OBJECT

    LocalService service_;
    // Installed once by InstallEnglish; every message-box text compared below is the English one.
    QTranslator english_;
    // Handed to the OrgSession singleton in initTestCase and taken back in cleanupTestCase, so the
    // singleton does not keep pointers to members of the destroyed test object.
    Host host_;
    // Its picture path is what the photo chooser is given: tests set it before clicking the
    // change-photo area, and init() clears it.
    PictureSession session_;
    // Temporary folder for the picture files that the photo tests write; it is removed with the
    // test object.
    QTemporaryDir folder_;

    // Number of Auth requests recorded with this method whose path matches the pattern, counted
    // since the service's record was last cleared or reset.
    int Sent(const QByteArray& method, const QString& path) const
    {
        return service_.RequestsMatching(Role::Auth, method, path).size();
    }

    // The page of the signed-in user's entry, shown and loaded.
    ProfileTeamEditWidget* OpenPage(quint64 user, QStringList* signals_ = nullptr)
    {
        // Deletes itself on close; failedLoadClosesThePage relies on this to see the page vanish.
        auto* page = new ProfileTeamEditWidget(OwnEntry(user));
        page->setAttribute(Qt::WA_DeleteOnClose);
        // Each signal appends a tag to the caller's list, so tests compare the exact order, for
        // example "changed:1,4,Out today" followed by "back". The page is the context object, so
        // the lambdas are disconnected when the page is deleted.
        if (signals_) {
            connect(page, &ProfileTeamEditWidget::sig_teamProfileChanged, page,
                    [signals_](qulonglong team, qulonglong organization, QString, QString message, QString, QString) {
                        *signals_ << QStringLiteral("changed:%1,%2,%3").arg(team).arg(organization).arg(message);
                    });
            connect(page, &ProfileTeamEditWidget::sig_teamProfileDeleted, page,
                    [signals_] { *signals_ << QStringLiteral("deleted"); });
            connect(page, &ProfileTeamEditWidget::sig_prevButtonClicked, page,
                    [signals_] { *signals_ << QStringLiteral("back"); });
        }
        page->show();
        // The page counts as loaded once nameLabel_ shows the name the service state holds for the
        // user, polled for up to 10 seconds.
        const QString name = service_.State().User(user).value(QStringLiteral("name")).toString();
        const bool loaded = LocalService::SpinUntil(
            [page, name] { return page->findChild<QLabel*>(QStringLiteral("nameLabel_"))->text() == name; }, 10000);
        // On timeout the page stays shown and nullptr is returned, so the caller's QVERIFY fails
        // and cleanup() deletes the window.
        return loaded ? page : nullptr;
    }

    // These helpers look children up by object name and return nullptr when there is none, so
    // renaming a child in the widgets breaks every test that uses it.
    static ContentsEdit* StatusEdit(QWidget* page) { return page->findChild<ContentsEdit*>(QStringLiteral("statusEdit_")); }
    static QSkinButton* Button(QWidget* page, const char* name) { return page->findChild<QSkinButton*>(QLatin1String(name)); }
    static QWidget* PhotoArea(QWidget* page) { return page->findChild<QWidget*>(QStringLiteral("imageWidget_")); }
    // A separate press and release at one point, used to hit the change and delete areas inside
    // the photo widget.
    static void ClickAt(QWidget* widget, const QPoint& at)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }

    // Body of the newest PUT under team 1, or an empty object when none was sent, so the key
    // checks fail cleanly instead of reading from an empty list.
    QJsonObject LastPutBody() const
    {
        const auto puts = service_.RequestsMatching(Role::Auth, "PUT", kTeamPath);
        return puts.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(puts.last().body).object();
    }

private slots:
    // Runs once before any test: the translator, the service, the temporary folder, and the
    // session's host and provider.
    void initTestCase()
    {
        QVERIFY(InstallEnglish(english_));
        QVERIFY(StartService(service_));
        QVERIFY(folder_.isValid());
        OrgSession::GetInstance()->SetHost(&host_);
        OrgSession::GetInstance()->SetProvider(&session_);
    }

    // Runs before each test. It resets the service, signs in user 104, installs edition type 4,
    // stores team 1, drops cached pictures and clears the chosen picture, so a file from an
    // earlier test is never picked up.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_, 104);
        InstallEdition(4);
        StoreTeamOne();
        PixPool::ClearAll();
        session_.picture.clear();
    }

    // topLevelWidgets() returns a copy of the list, so deleting windows inside the loop does not
    // disturb the iteration. Dialogs that tests create on the stack are already gone when this
    // runs.
    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<ProfileTeamEditWidget*>(window) || qobject_cast<RankSelectDlg*>(window))
                delete window;
        }
    }

    // Clears the singleton's pointers before host_ and session_ are destroyed with the test
    // object.
    void cleanupTestCase()
    {
        OrgSession::GetInstance()->SetHost(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
    }

    // ---- the per-team page

    void pageShowsTheLoadedEntry()
    {
        // Loading sends exactly one GET for user 104's entry in team 1. The birthday label shows
        // only month and day, and the phone field shows the service's value for the user.
        ProfileTeamEditWidget* page = OpenPage(104);
        QVERIFY(page);
        QCOMPARE(Sent("GET", QStringLiteral("/v1/user/104/team/1")), 1);
        QCOMPARE(Button(page, "prevButton_")->text(), QStringLiteral(" Edit profile - Vrel Works"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("label7_birthday_"))->text(), QStringLiteral("3month 7day"));
        QCOMPARE(page->findChild<QLineEdit*>(QStringLiteral("label4_phone_edit_"))->text(),
                 service_.State().User(104).value(QStringLiteral("phone")).toString());
    }

    // The own message is stored through the API first, so the page loads a team message. The
    // record is then cleared so that this PUT is not counted. Three typed spaces do not count as a
    // change: the save sends no PUT and emits only back.
    void unchangedSaveSendsNothing()
    {
        put_user_team_Arg own;
        own.team = 1;
        own.message = QStringLiteral("At the desk");
        QCOMPARE(CallOnce<put_user_team_Ret>(&Holvikapi::put_user_team, own).http_result, 0);
        service_.ClearRequests();
        QStringList seen;
        ProfileTeamEditWidget* page = OpenPage(104, &seen);
        QVERIFY(page);
        QCOMPARE(StatusEdit(page)->toPlainText(), QStringLiteral("At the desk"));
        QTest::keyClicks(StatusEdit(page), QStringLiteral("   "));
        QTest::mouseClick(Button(page, "saveButton_"), Qt::LeftButton);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Sent("PUT", kTeamPath), 0);
        QCOMPARE(seen, QStringList{QStringLiteral("back")});
    }

    // A message kept by the service above the typing limit is shown whole and counts as unchanged.
    void longLoadedMessageIsKeptWhole()
    {
        // 75 characters, longer than the edit lets a user type. The page shows the message
        // unshortened, and saving without edits sends nothing because the text still equals what
        // was loaded.
        const QString longMessage = QString(75, QLatin1Char('m'));
        put_user_team_Arg own;
        own.team = 1;
        own.message = longMessage;
        QCOMPARE(CallOnce<put_user_team_Ret>(&Holvikapi::put_user_team, own).http_result, 0);
        service_.ClearRequests();
        QStringList seen;
        ProfileTeamEditWidget* page = OpenPage(104, &seen);
        QVERIFY(page);
        QCOMPARE(StatusEdit(page)->toPlainText(), longMessage);
        QTest::mouseClick(Button(page, "saveButton_"), Qt::LeftButton);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Sent("PUT", kTeamPath), 0);
        QCOMPARE(seen, QStringList{QStringLiteral("back")});
    }

    void changedMessageIsSaved()
    {
        QStringList seen;
        ProfileTeamEditWidget* page = OpenPage(104, &seen);
        QVERIFY(page);
        // Focus is set first so the key events reach the edit.
        StatusEdit(page)->setFocus();
        QTest::keyClicks(StatusEdit(page), QStringLiteral("Out today"));
        QTest::mouseClick(Button(page, "saveButton_"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(seen, (QStringList{QStringLiteral("changed:1,4,Out today"), QStringLiteral("back")}), 10000);
        const QJsonObject body = LastPutBody();
        // The change signal precedes back, and the body holds exactly message, mobile and phone.
        // QJsonObject keeps its keys sorted, so the list is compared in alphabetical order. An
        // untouched photo adds no photo keys.
        QCOMPARE(body.keys(), (QStringList{QStringLiteral("message"), QStringLiteral("mobile"), QStringLiteral("phone")}));
        QCOMPARE(body.value(QStringLiteral("message")).toString(), QStringLiteral("Out today"));
    }

    // User 102 has a photo in the service. Storing the entry with that image address in TeamPool
    // lets the page show it before the delete area is clicked.
    void removedPhotoIsSentEmpty()
    {
        SignIn(service_, 102);
        user_info jonas = Member(102, QStringLiteral("Jonas Berg"));
        jonas.profile_image = service_.State().User(102).value(QStringLiteral("profile_image")).toString();
        TeamPool::InsertUser(jonas);
        ProfileTeamEditWidget* page = OpenPage(102);
        QVERIFY(page);
        // The photo arrives asynchronously, so the test waits for it before removing it.
        QTRY_VERIFY_WITH_TIMEOUT(!page->GetPhoto().isNull(), 10000);
        const QPoint corner = page->DeletePhotoRect().center();
        ClickAt(PhotoArea(page), corner);
        // Removal takes effect at once, without any request.
        QVERIFY(page->GetPhoto().isNull());
        QTest::mouseClick(Button(page, "saveButton_"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Sent("PUT", kTeamPath), 1, 10000);
        const QJsonObject body = LastPutBody();
        // An empty string under profile_image_base64 with no name key marks a removal;
        // changedMessageIsSaved shows that an untouched photo sends neither key.
        QCOMPARE(body.value(QStringLiteral("profile_image_base64")), QJsonValue(QString()));
        QVERIFY(!body.contains(QStringLiteral("profile_image_name")));
    }

    // A landscape picture larger than the upload side, and a square one smaller than it.
    void croppedPictureIsFittedForUpload_data()
    {
        QTest::addColumn<QSize>("chosen");
        QTest::newRow("2048x1536") << QSize(2048, 1536);
        QTest::newRow("800x800") << QSize(800, 800);
    }
    void croppedPictureIsFittedForUpload()
    {
        QFETCH(QSize, chosen);
        QImage picture(chosen, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The picture is written as PNG into the temporary folder, and that path is what the
        // chooser returns.
        session_.picture = folder_.filePath(QStringLiteral("chosen.png"));
        QVERIFY(picture.save(session_.picture));
        ProfileTeamEditWidget* page = OpenPage(104);
        QVERIFY(page);
        // The crop dialog runs modally: "crop" is pressed once it shows.
        bool cropped = false;
        // Polls every 10 ms and presses crop on the first visible crop dialog; the flag stops a
        // second press if the dialog is still visible on a later tick. The timer is started before
        // the click, and Qt timers also fire inside a modal dialog's event loop.
        QTimer press;
        connect(&press, &QTimer::timeout, this, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* crop = qobject_cast<ImageCropDlg*>(window);
                if (crop && crop->isVisible() && !cropped) {
                    cropped = true;
                    QTest::mouseClick(Button(crop, "cropButton_"), Qt::LeftButton);
                }
            }
        });
        press.start(10);
        ClickAt(PhotoArea(page), page->ChangePhotoRect().center());
        // The picture is decoded off the GUI thread: the dialog opens once it is read.
        QTRY_VERIFY_WITH_TIMEOUT(cropped, 10000);
        // Stopped so that no later dialog is pressed.
        press.stop();
        // A square cut-out of the picture at its own resolution (the two sides are mapped from the
        // view by their own factors, so they may differ by the rounding of one pixel).
        const QSize photo = page->GetPhoto().size();
        QVERIFY2(qAbs(photo.width() - photo.height()) <= 1, qPrintable(QStringLiteral("%1x%2").arg(photo.width()).arg(photo.height())));
        // For example, the 2048x1536 picture must give a side of at most 1536, and the 800x800 one
        // a side of at most 800.
        QVERIFY(photo.width() > 0 && photo.width() <= qMin(chosen.width(), chosen.height()));
        QTest::mouseClick(Button(page, "saveButton_"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Sent("PUT", kTeamPath), 1, 10000);
        const QJsonObject body = LastPutBody();
        // The image name must be four digits, then five numbers of one or two digits, all
        // separated by slashes, ending in .png.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2}/\\d{1,2}/\\d{1,2}/\\d{1,2}\\.png$"))
                    .match(body.value(QStringLiteral("profile_image_name")).toString())
                    .hasMatch());
        // The base64 payload is decoded as JPG data. For example, a 1536x1536 cut-out is fitted
        // into 1024x1024 and sent at that size, while an 800x800 one stays 800x800, because
        // boundedTo(photo) never makes the target larger than the photo.
        const QImage uploaded = QImage::fromData(
            QByteArray::fromBase64(body.value(QStringLiteral("profile_image_base64")).toString().toLatin1()), "JPG");
        // Sent no larger than the upload side.
        QCOMPARE(uploaded.size(), photo.scaled(QSize(1024, 1024).boundedTo(photo), Qt::KeepAspectRatio));
    }

    // A file that is no picture: the main editor's box, the photo kept, and no crop dialog (whose
    // empty cut-out would be saved as a deleted photo).
    void unreadablePictureIsRefused()
    {
        // A text file under a .png name, so reading it as a picture fails.
        session_.picture = folder_.filePath(QStringLiteral("broken.png"));
        QFile broken(session_.picture);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        SignIn(service_, 102);
        // User 102 has a stored photo, so the test can show that the photo is left exactly as it
        // was.
        user_info jonas = Member(102, QStringLiteral("Jonas Berg"));
        jonas.profile_image = service_.State().User(102).value(QStringLiteral("profile_image")).toString();
        TeamPool::InsertUser(jonas);
        QStringList seen;
        ProfileTeamEditWidget* page = OpenPage(102, &seen);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(!page->GetPhoto().isNull(), 10000);
        const QImage before = page->GetPhoto().toImage();
        int crops = 0;
        QTimer press;
        // Counts every visible crop dialog on each tick, with no once flag, so any dialog
        // appearing at all makes the count non-zero.
        connect(&press, &QTimer::timeout, this, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* crop = qobject_cast<ImageCropDlg*>(window);
                if (crop && crop->isVisible()) {
                    ++crops;
                    QTest::mouseClick(Button(crop, "cropButton_"), Qt::LeftButton);
                }
            }
        });
        press.start(10);
        // Created before the click so that the notice box is recorded.
        MsgBoxRecorder boxes;
        ClickAt(PhotoArea(page), page->ChangePhotoRect().center());
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Notice/The file could not be opened.")}, 10000);
        press.stop();
        QCOMPARE(crops, 0);
        // Pixel-equal to the image taken before the attempt.
        QCOMPARE(page->GetPhoto().toImage(), before);
        // With nothing changed, the save sends no PUT and only goes back.
        QTest::mouseClick(Button(page, "saveButton_"), Qt::LeftButton);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Sent("PUT", kTeamPath), 0);
        QCOMPARE(seen, QStringList{QStringLiteral("back")});
    }

    void busyPageIgnoresItsButtons()
    {
        QStringList seen;
        ProfileTeamEditWidget* page = OpenPage(104, &seen);
        QVERIFY(page);
        // A held answer leaves the save's PUT unanswered until ReleaseHeld, which keeps the page
        // busy.
        Response held = Response::Json(QJsonObject{{QStringLiteral("message"), QStringLiteral("x")}});
        held.mode = Response::Hold;
        service_.Script(Role::Auth, "PUT", kTeamPath, Answer(held));
        QTest::keyClicks(StatusEdit(page), QStringLiteral("x"));
        QTest::mouseClick(Button(page, "saveButton_"), Qt::LeftButton);
        // Two Auth requests in all: the page's load GET and the held save.
        QVERIFY(service_.WaitForRequests(Role::Auth, 2, 10000));
        QVERIFY(page->IsBusy());
        MsgBoxRecorder boxes;
        // While busy, back, save, reset and a photo change to a path with no file must all do
        // nothing. That means no box (neither the reset question nor the file notice), no signal,
        // no second PUT and no DELETE.
        QTest::mouseClick(Button(page, "prevButton_"), Qt::LeftButton);
        QTest::mouseClick(Button(page, "saveButton_"), Qt::LeftButton);
        QTest::mouseClick(Button(page, "initButton_"), Qt::LeftButton);
        session_.picture = QStringLiteral("/nonexistent.png");
        ClickAt(PhotoArea(page), page->ChangePhotoRect().center());
        QVERIFY(WaitForRequestsBack([] { return 1; }));  // the held save
        QVERIFY(boxes.calls.isEmpty());
        QVERIFY(seen.isEmpty());
        QCOMPARE(Sent("PUT", kTeamPath), 1);
        QCOMPARE(Sent("DELETE", kTeamPath), 0);
        // User 104 has no photo, so a null photo shows the change attempt was ignored.
        QVERIFY(page->GetPhoto().isNull());
        // Releasing the answer lets the save finish and the busy state end.
        service_.ReleaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(!page->IsBusy(), 10000);
    }

    void failedSaveKeepsThePageAndItsEdits()
    {
        MsgBoxRecorder boxes;
        QStringList seen;
        ProfileTeamEditWidget* page = OpenPage(104, &seen);
        QVERIFY(page);
        // The PUT is scripted to fail with status 500.
        service_.Script(Role::Auth, "PUT", kTeamPath, Answer(Response::Error(500, "server_error")));
        QTest::keyClicks(StatusEdit(page), QStringLiteral("Lunch"));
        QTest::mouseClick(Button(page, "saveButton_"), Qt::LeftButton);
        // The failure is reported in a box and emits no signal. The page stays visible and not
        // busy, with the typed text still in its edit.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Error/Unknown error occurred.")}, 10000);
        QVERIFY(seen.isEmpty());
        QVERIFY(page->isVisible());
        QVERIFY(!page->IsBusy());
        QCOMPARE(StatusEdit(page)->toPlainText(), QStringLiteral("Lunch"));
    }

    void resetAsksFirst_data()
    {
        // The recorder answers the reset question with No or with Yes.
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void resetAsksFirst()
    {
        QFETCH(bool, yes);
        // A team message is stored first, so the entry has a profile of its own to reset.
        put_user_team_Arg own;
        own.team = 1;
        own.message = QStringLiteral("Team only");
        QCOMPARE(CallOnce<put_user_team_Ret>(&Holvikapi::put_user_team, own).http_result, 0);
        QStringList seen;
        ProfileTeamEditWidget* page = OpenPage(104, &seen);
        QVERIFY(page);
        MsgBoxRecorder boxes;
        boxes.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
        QTest::mouseClick(Button(page, "initButton_"), Qt::LeftButton);
        // Compared straight after the click, without waiting, so the question is asked from the
        // click handler itself, and the recorder supplies the answer.
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Reset this team's profile to the default profile?")});
        // Answered No: no DELETE and no signal.
        if (!yes) {
            QVERIFY(WaitForRequestsBack());
            QCOMPARE(Sent("DELETE", kTeamPath), 0);
            QVERIFY(seen.isEmpty());
            return;
        }
        // Answered Yes: deleted comes before back, and exactly one DELETE is sent.
        QTRY_COMPARE_WITH_TIMEOUT(seen, (QStringList{QStringLiteral("deleted"), QStringLiteral("back")}), 10000);
        QCOMPARE(Sent("DELETE", kTeamPath), 1);
        // Read back through the API: the entry again carries the account's own message, status
        // approval and is_profile false.
        get_user_team_Arg arg;
        arg.team = 1;
        arg.user = 104;
        const get_user_team_Ret after = CallOnce<get_user_team_Ret>(&Holvikapi::get_user_team, arg);
        QCOMPARE(after.user.message, service_.State().User(104).value(QStringLiteral("message")).toString());
        QCOMPARE(after.user.status, QStringLiteral("approval"));
        QVERIFY(!after.user.is_profile);
    }

    void failedLoadClosesThePage()
    {
        MsgBoxRecorder boxes;
        // The load is scripted to answer 403.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user/104/team/1"), Answer(Response::Error(403, "forbidden")));
        // Built directly rather than through OpenPage, which would wait for a name that never
        // loads.
        QPointer<ProfileTeamEditWidget> page = new ProfileTeamEditWidget(OwnEntry(104));
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->show();
        // The QPointer becomes null once the page closes itself and WA_DeleteOnClose deletes it.
        QTRY_VERIFY_WITH_TIMEOUT(!page, 10000);
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/You do not have permission.")});
    }

    // ---- the team rows

    void rowLabels_data()
    {
        // A primary entry shows only the team name. A secondary one appends the department in
        // parentheses, and with no department the team name is repeated, as in Sales(Sales).
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("label");
        QTest::newRow("primary") << true << QStringLiteral("East") << QStringLiteral("Sales");
        QTest::newRow("secondary") << false << QStringLiteral("East") << QStringLiteral("Sales(East)");
        QTest::newRow("secondary without department") << false << QString() << QStringLiteral("Sales(Sales)");
    }
    void rowLabels()
    {
        QFETCH(bool, primary);
        QFETCH(QString, department);
        QFETCH(QString, label);
        // Never shown: SetProfile fills the label on a hidden widget.
        ProfileEditTeamListItemWidget row;
        user_info entry = Member(104, QString());
        entry.team_name = QStringLiteral("Sales");
        entry.is_primary = primary;
        entry.department.name = department;
        row.SetProfile(entry);
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("teamNameLabel_"))->text(), label);
    }

    void moreButtonSaysWhichProfile_data()
    {
        // An entry with its own profile shows Extra settings in brand-coloured text; one on the
        // default profile shows Default with no such pixels.
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("text");
        QTest::newRow("own profile") << true << QStringLiteral("Extra settings");
        QTest::newRow("default profile") << false << QStringLiteral("Default");
    }
    void moreButtonSaysWhichProfile()
    {
        QFETCH(bool, own);
        QFETCH(QString, text);
        ProfileEditTeamListItemWidget row;
        user_info entry = Member(104, QString());
        entry.is_profile = own;
        row.SetProfile(entry);
        QSkinButton* more = Button(&row, "moreButton_");
        QCOMPARE(more->text(), text);
        row.show();
        // The count of pixels whose blue exceeds red by more than 100 must be positive for the own
        // profile and zero for the default one.
        QCOMPARE(BrandPixels(more) > 0, own);
    }

    void statusIndexFollowsTheStatuses_data()
    {
        // Busy is listed under index 4, so it is chosen. A name absent from the list and an empty
        // name both give index 0.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<qint64>("index");
        QTest::newRow("a listed status") << QStringLiteral("Busy") << qint64(4);
        QTest::newRow("an unknown status") << QStringLiteral("Gone") << qint64(0);
        QTest::newRow("none") << QString() << qint64(0);
    }
    void statusIndexFollowsTheStatuses()
    {
        QFETCH(QString, chosen);
        QFETCH(qint64, index);
        ProfileEditTeamList list;
        user_info entry = Member(104, QString());
        entry.user_status = chosen;
        list.AddTeam(entry);
        // Two rows of one team: both must follow the team's list, yet GetUserStatuses reports the
        // team only once.
        list.AddTeam(entry);  // a second organisation entry of the same team
        // -1 before any status list has been set.
        QCOMPARE(list.RowWidget(0)->GetUserStatusIndex(), qint64(-1));
        team_userstatus_info away;
        away.index = 3;
        away.name = QStringLiteral("Away");
        team_userstatus_info busy;
        busy.index = 4;
        busy.name = QStringLiteral("Busy");
        list.SetUserStatusList(1, {away, busy});
        // No row belongs to team 9, so this list changes nothing.
        list.SetUserStatusList(9, {away});
        for (int row = 0; row < 2; ++row)
            QCOMPARE(list.RowWidget(row)->GetUserStatusIndex(), index);
        // The first combo item is No status.
        QCOMPARE(list.RowWidget(0)->findChild<QSkinComboBox*>()->itemText(0), QStringLiteral("No status"));
        const QVector<user_teams_userstatus_info> statuses = list.GetUserStatuses();
        QCOMPARE(statuses.size(), 1);
        // Team 1, with the rows' chosen index.
        QCOMPARE(statuses.first().team_index, quint64(1));
        QCOMPARE(statuses.first().user_status_index, index);
    }

    void plainRowsActAsTheMoreButton()
    {
        // InstallEdition returns the installed edition, so statuses are switched off before the
        // list is built.
        InstallEdition(4)->userStatusEnabled_ = false;
        ProfileEditTeamList list;
        user_info entry = Member(104, QString());
        entry.organization_index = 4;
        list.AddTeam(entry);
        ProfileEditTeamListItemWidget* row = list.RowWidget(0);
        // Without statuses a row is 30 pixels high, and a click anywhere on it emits the
        // more-button signal with team 1 and organisation 4.
        QCOMPARE(row->height(), 30);
        QSignalSpy clicked(&list, &ProfileEditTeamList::sig_teamMoreButtonClicked);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(0).toULongLong(), 1ull);
        QCOMPARE(clicked.first().at(1).toULongLong(), 4ull);
        team_userstatus_info away;
        away.index = 3;
        // A status list given to such a row is ignored, and the index stays -1.
        row->SetUserStatusList({away});
        QCOMPARE(row->GetUserStatusIndex(), qint64(-1));
    }

    // ---- the job title and position chooser

    void chooserLoadsTitlesThenPositions()
    {
        // The titles are answered as b, A, a with seq 1, 2, 3. The list must show A, a, b, which
        // matches neither the seq order nor the order sent.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/1/jobtitle"),
                        Answer(Response::Json(Named({{7, "b"}, {8, "A"}, {9, "a"}}))));
        // Team 1, with titles 9 and 77 and position 2 checked beforehand; 77 is not among the
        // loaded titles.
        RankSelectDlg dialog(1, {9, 77}, {2});
        dialog.show();
        auto* titles = dialog.findChild<SimpleCheckListWidget*>(QStringLiteral("jobtitleListWidget_"));
        auto* positions = dialog.findChild<SimpleCheckListWidget*>(QStringLiteral("positionListWidget_"));
        // Positions come from the sample team, three of them; their arrival means both loads are
        // done.
        QTRY_COMPARE_WITH_TIMEOUT(positions->count(), 3, 10000);
        QStringList order;
        for (int row = 0; row < titles->count(); ++row)
            order << static_cast<SimpleCheckListWidgetItem*>(titles->item(row))->text_;
        QCOMPARE(order, (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
        // Exactly two requests, titles before positions.
        const auto sent = service_.Requests(Role::Auth);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).target, QByteArray("/v1/team/1/jobtitle"));
        QCOMPARE(sent.at(1).target, QByteArray("/v1/team/1/position"));
        // Invoked by name through the meta-object system, so OnOkButtonClicked must stay a slot or
        // invokable under that name; otherwise the call does nothing and the checks below fail.
        QMetaObject::invokeMethod(&dialog, "OnOkButtonClicked");
        QCOMPARE(dialog.result(), int(QMessageBox::Ok));
        // Only title 9 survives, because the unlisted 77 is dropped; position 2 is kept.
        QCOMPARE(dialog.GetJobTitleList(), QVector<quint64>{9});
        QCOMPARE(dialog.GetPositionList(), QVector<quint64>{2});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add job title/appointment"));
    }

    void chooserOfTeamZeroAsksNothing()
    {
        // Team 0 sends no request at all.
        RankSelectDlg dialog(0, {}, {});
        dialog.show();
        QVERIFY(NothingReached(service_, Role::Auth));
    }

    void failedTitlesAskNoPositions()
    {
        MsgBoxRecorder boxes;
        // A failed title load shows the error box and never asks for positions.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/1/jobtitle"), Answer(Response::Error(500, "server_error")));
        RankSelectDlg dialog(1, {}, {});
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Error/Unknown error occurred.")}, 10000);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Sent("GET", QStringLiteral("/v1/team/1/position")), 0);
    }

    void nothingCheckedIsRefused()
    {
        MsgBoxRecorder boxes;
        RankSelectDlg dialog(1, {}, {});
        dialog.show();
        auto* positions = dialog.findChild<SimpleCheckListWidget*>(QStringLiteral("positionListWidget_"));
        // Waiting for the positions keeps OK from being pressed while the lists are still loading.
        QTRY_VERIFY_WITH_TIMEOUT(positions->count() > 0, 10000);
        QMetaObject::invokeMethod(&dialog, "OnOkButtonClicked");
        // With nothing checked, OK is refused with a notice and the dialog stays open.
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/No item selected. Please try again.")});
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TestProfileEdit)
#include "tst_profileedit.moc"
