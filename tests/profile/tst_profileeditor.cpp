// The own profile editor against the local service: loading and ordering of the own entries,
// edition rows, the birthday lists, the save chain (account, thumbnail, statuses), the photo,
// failures, and how it works with the per-team page.

#include "tests/profile/ProfileFixture.h"

#include "image/PixPool.h"
#include "profile/ProfileEditTeamList.h"
#include "profile/ProfileEditWidget.h"
#include "profile/ProfileTeamEditWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>

using namespace ProfileFixture;

namespace {

// Path of the account load and save. kStatusPath accepts any version number before
// /user/teams/userstatus.
const QString kUserPath = QStringLiteral("/v1/user");
const QString kStatusPath = QStringLiteral("/v\\d+/user/teams/userstatus");

// One element of the teams array in an account answer, always with status approval. Elements with
// ownProfile carry their own message and phone but no mobile of their own.
QJsonObject TeamElement(quint64 team, const char* name, quint64 organization, bool ownProfile = false)
{
    QJsonObject element{{QStringLiteral("index"), qint64(team)},
                        {QStringLiteral("name"), QLatin1String(name)},
                        {QStringLiteral("status"), QStringLiteral("approval")},
                        {QStringLiteral("organization_index"), qint64(organization)},
                        {QStringLiteral("is_profile"), ownProfile}};
    if (ownProfile) {
        element.insert(QStringLiteral("message"), QStringLiteral("team message"));
        element.insert(QStringLiteral("phone"), QStringLiteral("team phone"));
    }
    return element;
}

// A get_user answer for Mina Park with these team elements.
LocalService::Response Account(const QJsonArray& teams, const QString& birthday = QStringLiteral("1990-05-14"))
{
    // The account answer for user 101, with fixed base message, phone and mobile, an empty profile
    // image, the given teams, and the birthday the caller passes or the default.
    return LocalService::Response::Json(QJsonObject{{QStringLiteral("index"), 101},
                                                   {QStringLiteral("name"), QStringLiteral("Mina Park")},
                                                   {QStringLiteral("email"), QStringLiteral("mina.park@vrel.example")},
                                                   {QStringLiteral("birthday"), birthday},
                                                   {QStringLiteral("message"), QStringLiteral("base message")},
                                                   {QStringLiteral("phone"), QStringLiteral("base phone")},
                                                   {QStringLiteral("mobile"), QStringLiteral("base mobile")},
                                                   {QStringLiteral("profile_image"), QString()},
                                                   {QStringLiteral("teams"), teams}});
}

}  // namespace

// Fixture for the own profile editor. The service is reset before each test, and every
// sig_ProfileChanged of the session singleton is collected in announced_. cleanup() deletes any
// editor left open together with the windows it owns.
class TestProfileEditor : public QObject
{
    Q_OBJECT

    LocalService service_;
    QTranslator english_;
    Host host_;
    PictureSession session_;
    QTemporaryDir folder_;
    // Set by SetEdition; OpenEditorWithStatuses reads its status flags to decide whether to wait
    // for the shared list.
    EditionConfig* edition_ = nullptr;
    // One vector per sig_ProfileChanged emission, in order; cleared before each test.
    QList<QVector<user_info>> announced_;

    // Number of Auth requests recorded with this method whose path matches the pattern, since the
    // record was last cleared or reset.
    int Sent(const QByteArray& method, const QString& path) const
    {
        return service_.RequestsMatching(Role::Auth, method, path).size();
    }
    // Only the requests made with this test's token: an editor of the previous test, already
    // deleted, may have a request still on its way.
    int SentNow(const QByteArray& method, const QString& path) const
    {
        // An empty token counts nothing, rather than matching every header that ends in a space.
        const QByteArray token = Holvikapi::GetAccessToken().toLatin1();
        const auto requests = service_.RequestsMatching(Role::Auth, method, path);
        return int(std::count_if(requests.cbegin(), requests.cend(), [&token](const LocalService::RecordedRequest& request) {
            return !token.isEmpty() && request.Header("authorization").endsWith(" " + token);
        }));
    }
    // Parsed body of the newest matching request, or an empty document when there is none, whose
    // object() and array() are empty.
    QJsonDocument LastBody(const QByteArray& method, const QString& path) const
    {
        const auto requests = service_.RequestsMatching(Role::Auth, method, path);
        return requests.isEmpty() ? QJsonDocument() : QJsonDocument::fromJson(requests.last().body);
    }

    // The editor, shown and loaded.
    ProfileEditWidget* OpenEditor()
    {
        // Loaded means GetProfiles() is non-empty. On a 10-second timeout the editor is deleted
        // and nullptr is returned.
        auto* editor = new ProfileEditWidget;
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->show();
        if (!LocalService::SpinUntil([editor] { return !editor->GetProfiles().isEmpty(); }, 10000)) {
            delete editor;
            return nullptr;
        }
        return editor;
    }
    // The editor once the statuses of its teams arrived.
    ProfileEditWidget* OpenEditorWithStatuses()
    {
        ProfileEditWidget* editor = OpenEditor();
        // First, a GET of some team's status list must have been sent.
        if (editor && !LocalService::SpinUntil([this] { return Sent("GET", QStringLiteral("/v\\d+/team/\\d+/userstatus")) > 0; }, 10000))
            return nullptr;
        // A shared status list is filled once its answer is in (a loaded machine may take long).
        if (editor && edition_->userStatusEnabled_ && edition_->sharedUserStatus_) {
            QComboBox* statuses = Combo(editor, "statusCombo_");
            if (!LocalService::SpinUntil([statuses] { return statuses->count() > 0; }, 10000))
                return nullptr;
        }
        // WaitForRequestsBack must succeed as well. On any timeout nullptr is returned and the
        // open editor is left to cleanup().
        return editor && WaitForRequestsBack() ? editor : nullptr;
    }

    // The first entry of team 1, or a default user_info when the editor has none.
    static user_info TeamOneEntry(ProfileEditWidget* editor)
    {
        for (const user_info& entry : editor->GetProfiles()) {
            if (entry.team == 1)
                return entry;
        }
        return user_info();
    }
    static ContentsEdit* StatusEdit(QWidget* editor) { return editor->findChild<ContentsEdit*>(QStringLiteral("statusEdit_")); }
    static QComboBox* Combo(QWidget* editor, const char* name) { return editor->findChild<QComboBox*>(QLatin1String(name)); }
    static QWidget* Child(QWidget* editor, const char* name) { return editor->findChild<QWidget*>(QLatin1String(name)); }
    static void Save(QWidget* editor)
    {
        QTest::mouseClick(editor->findChild<QSkinButton*>(QStringLiteral("saveButton_")), Qt::LeftButton);
    }
    // Focus and a cursor at the end make typed text append: " now" after the loaded "Planning the
    // Q3 launch" gives "Planning the Q3 launch now".
    static void Type(QWidget* editor, const QString& text)
    {
        StatusEdit(editor)->setFocus();
        StatusEdit(editor)->moveCursor(QTextCursor::End);
        QTest::keyClicks(StatusEdit(editor), text);
    }
    static void ClickAt(QWidget* widget, const QPoint& at)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }

    // birthdayStyle goes to profileDateMode_. In these tests, 0 shows year, month and day, 1 shows
    // month and day, and 2 hides the birthday row.
    void SetEdition(int type, bool userStatus, bool sharedStatus, int birthdayStyle)
    {
        edition_ = InstallEdition(type);
        edition_->userStatusEnabled_ = userStatus;
        edition_->sharedUserStatus_ = sharedStatus;
        edition_->profileDateMode_ = birthdayStyle;
    }
    // Rewrites one key of every stored user whose index matches. QJsonArray and QJsonObject hand
    // out copies, so each object is edited, put back with replace, and the array is written back
    // under users.
    void SetAccount(quint64 user, const QString& key, const QJsonValue& value)
    {
        service_.State().Update([&](QJsonObject& data) {
            QJsonArray users = data.value(QStringLiteral("users")).toArray();
            for (int i = 0; i < users.size(); ++i) {
                QJsonObject object = users.at(i).toObject();
                // JSON numbers are read as doubles, then converted for the comparison.
                if (quint64(object.value(QStringLiteral("index")).toDouble()) == user) {
                    object.insert(key, value);
                    users.replace(i, object);
                }
            }
            data.insert(QStringLiteral("users"), users);
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(InstallEnglish(english_));
        QVERIFY(StartService(service_));
        QVERIFY(folder_.isValid());
        OrgSession::GetInstance()->SetHost(&host_);
        OrgSession::GetInstance()->SetProvider(&session_);
        // Connected once with this as context, so the lambda is dropped along with the test
        // object.
        connect(OrgSession::GetInstance(), &OrgSession::sig_ProfileChanged, this,
                [this](const QVector<user_info>& users) { announced_ << users; });
    }

    // Before each test: user 101 is signed in; edition type 4 is installed with statuses on and
    // shared and the birthday row hidden; team 1 is stored. Cached pictures, the chosen picture,
    // recorded session calls and announcements are cleared, and the default crop step is restored,
    // since a test's replacement would otherwise stay installed.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_, 101);
        SetEdition(4, true, true, 2);
        StoreTeamOne();
        PixPool::ClearAll();
        session_.picture.clear();
        session_.calls.clear();
        announced_.clear();
        ProfileEditWidget::SetCropStepForTest(nullptr);
    }

    void cleanup()
    {
        // Reset again, so that no crop lambda capturing a finished test's locals stays installed.
        ProfileEditWidget::SetCropStepForTest(nullptr);
        // Deleting an editor deletes its own top-level children (list popups) too.
        QList<QPointer<ProfileEditWidget>> editors;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<ProfileEditWidget*>(window))
                editors << editor;
        }
        qDeleteAll(editors);
    }

    void cleanupTestCase()
    {
        OrgSession::GetInstance()->SetHost(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
    }

    // ---- loading

    void entriesAreOrderedStoredAndAnnounced()
    {
        // Team 2 "B" in organisation 0, and team 3 "A" in organisations 7 and 3, the latter with
        // its own profile.
        service_.Script(Role::Auth, "GET", kUserPath,
                        Account({TeamElement(2, "B", 0), TeamElement(3, "A", 7), TeamElement(3, "A", 3, true)}));
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        QStringList order;
        for (const user_info& entry : editor->GetProfiles())
            order << QStringLiteral("%1/%2").arg(entry.team_name).arg(entry.organization_index);
        // The expected order puts the entry with no team name in organisation 0 first, then A
        // before B, and within team 3 organisation 3 before 7.
        QCOMPARE(order, (QStringList{QStringLiteral("/0"), QStringLiteral("A/3"), QStringLiteral("A/7"), QStringLiteral("B/0")}));
        // Entries without a profile of their own show the account's texts in the store.
        QCOMPARE(TeamPool::GetUser(2, 101, 0)->message, QStringLiteral("base message"));
        QCOMPARE(TeamPool::GetUser(0, 101, 0)->phone, QStringLiteral("base phone"));
        QCOMPARE(TeamPool::GetUser(3, 101, 3)->message, QStringLiteral("team message"));
        QCOMPARE(TeamPool::GetUser(3, 101, 7)->mobile, QStringLiteral("base mobile"));
        // Announced once, with all four entries in that same order.
        QCOMPARE(announced_.size(), 1);
        QCOMPARE(announced_.first().size(), 4);
        QCOMPARE(announced_.first().at(1).organization_index, quint64(3));
        // The main edits show the account's own texts.
        QCOMPARE(StatusEdit(editor)->toPlainText(), QStringLiteral("base message"));
        QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("label1_phone_edit_"))->text(), QStringLiteral("base phone"));
    }

    void attendanceRow_data()
    {
        QTest::addColumn<bool>("teamOne");
        QTest::newRow("team 1 entry") << true;
        QTest::newRow("no team 1 entry") << false;
    }
    void attendanceRow()
    {
        QFETCH(bool, teamOne);
        // The only element is team 1 or team 2, with a user_status. Row 9 is shown, with that
        // status as its text, only for a team 1 entry.
        QJsonObject element = TeamElement(teamOne ? 1 : 2, "Vrel Works", 0);
        element.insert(QStringLiteral("user_status"), QStringLiteral("Vacation"));
        service_.Script(Role::Auth, "GET", kUserPath, Account({element}));
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        QCOMPARE(Child(editor, "infoWidget_9")->isVisible(), teamOne);
        if (teamOne)
            QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("label9_text_"))->text(), QStringLiteral("Vacation"));
    }

    void consigneeRowNeedsTeamOne()
    {
        // Only team 5 is stored, so row 8 stays hidden and no consignee request is sent under this
        // test's token.
        TeamPool::Clear();
        team_info five;
        five.index = 5;
        five.name = QStringLiteral("Five");
        TeamPool::InsertTeam(five);
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        QVERIFY(WaitForRequestsBack());
        QVERIFY(!Child(editor, "infoWidget_8")->isVisible());
        QCOMPARE(SentNow("GET", QStringLiteral("/internal/user/alternative/.*")), 0);
    }

    void consigneeIsAskedOnce()
    {
        // The service maps user 101 to 105. The label then shows that user's name, and exactly one
        // request goes to /internal/user/alternative/1/101.
        service_.State().SetValue(QStringLiteral("alternatives"), QJsonObject{{QStringLiteral("101"), 105}});
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        QTRY_COMPARE_WITH_TIMEOUT(editor->findChild<QLabel*>(QStringLiteral("label8_text_"))->text(),
                                  QStringLiteral("Wei Chen"), 10000);
        QCOMPARE(SentNow("GET", QStringLiteral("/internal/user/alternative/1/101")), 1);
    }

    // ---- birthday

    void birthdayLists_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("shown");
        // For example, 1985-03-07 with the year shows 1985year, 3month and 7day with leading zeros
        // dropped. 03-07 under month-and-day leaves the year empty, and the unreadable 1985-3
        // leaves all three lists empty.
        QTest::newRow("with year") << 0 << QStringLiteral("1985-03-07")
                                   << QStringList{QStringLiteral("1985year"), QStringLiteral("3month"), QStringLiteral("7day")};
        QTest::newRow("month and day") << 1 << QStringLiteral("03-07")
                                       << QStringList{QString(), QStringLiteral("3month"), QStringLiteral("7day")};
        QTest::newRow("unreadable") << 0 << QStringLiteral("1985-3") << QStringList{QString(), QString(), QString()};
    }
    void birthdayLists()
    {
        QFETCH(int, style);
        QFETCH(QString, stored);
        QFETCH(QStringList, shown);
        SetEdition(4, true, true, style);
        SetAccount(101, QStringLiteral("birthday"), stored);
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        QCOMPARE((QStringList{Combo(editor, "combo_year_")->currentText(), Combo(editor, "combo_month_")->currentText(),
                              Combo(editor, "combo_day_")->currentText()}),
                 shown);
        // The year list is visible only in style 0.
        QCOMPARE(Combo(editor, "combo_year_")->isVisible(), style == 0);
    }

    void incompleteBirthdayIsRefused()
    {
        SetEdition(4, true, true, 0);
        SetAccount(101, QStringLiteral("birthday"), QString());
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        // With no stored birthday, month and day are chosen by list index. Indexes 3 and 7 end up
        // sent as 03 and 07, so index 0 of each list is an empty item.
        Combo(editor, "combo_month_")->setCurrentIndex(3);
        Combo(editor, "combo_day_")->setCurrentIndex(7);
        MsgBoxRecorder boxes;
        Save(editor);
        // Compared right after Save, without waiting: nothing is sent and the editor stays open.
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Please complete your Birthday.")});
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Sent("PUT", kUserPath), 0);
        QVERIFY(editor->isVisible());
        // Completed, it is sent padded.
        Combo(editor, "combo_year_")->setCurrentText(QStringLiteral("1985year"));
        // Once complete, the birthday is sent with two-digit month and day.
        Save(editor);
        QTRY_COMPARE_WITH_TIMEOUT(Sent("PUT", kUserPath), 1, 10000);
        QCOMPARE(LastBody("PUT", kUserPath).object().value(QStringLiteral("birthday")).toString(), QStringLiteral("1985-03-07"));
    }

    // What the lists cannot show, or a hidden birthday row, goes back as it was stored.
    void storedBirthdayIsKept_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("stored");
        // A hidden row keeps even month 13 and day 40. The month-and-day lists cannot show the
        // year, and day 32 is not in the day list.
        QTest::newRow("hidden row") << 2 << QStringLiteral("1985-03-07");
        QTest::newRow("hidden row, month 13") << 2 << QStringLiteral("1985-13-40");
        QTest::newRow("year under month-and-day") << 1 << QStringLiteral("1985-03-07");
        QTest::newRow("day 32") << 0 << QStringLiteral("1985-03-32");
    }
    void storedBirthdayIsKept()
    {
        QFETCH(int, style);
        QFETCH(QString, stored);
        SetEdition(4, true, true, style);
        SetAccount(101, QStringLiteral("birthday"), stored);
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        // "!" makes the message differ, so the account PUT goes out and carries the birthday.
        Type(editor, QStringLiteral("!"));
        Save(editor);
        QTRY_COMPARE_WITH_TIMEOUT(Sent("PUT", kUserPath), 1, 10000);
        QCOMPARE(LastBody("PUT", kUserPath).object().value(QStringLiteral("birthday")).toString(), stored);
    }

    // ---- the save chain

    void changedMessageRunsTheChain()
    {
        // Edition type 0, where the status list is enabled rather than shown disabled as in type
        // 4.
        SetEdition(0, true, true, 2);
        ProfileEditWidget* editor = OpenEditorWithStatuses();
        QVERIFY(editor);
        QSkinComboBox* status = editor->findChild<QSkinComboBox*>(QStringLiteral("statusCombo_"));
        // Waits until the status combo is enabled before choosing from it.
        QTRY_VERIFY_WITH_TIMEOUT(status->isEnabled(), 10000);
        status->setCurrentIndex(status->findText(QStringLiteral("In a meeting")));
        // A QPointer follows the editor, which deletes itself once the chain succeeds.
        const QPointer<ProfileEditWidget> guard(editor);
        Type(editor, QStringLiteral(" now"));
        Save(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
        // QJsonObject keys come sorted. The birthday goes along with the changed message even
        // though the row is hidden.
        const QJsonObject account = LastBody("PUT", kUserPath).object();
        QCOMPARE(account.keys(), (QStringList{QStringLiteral("birthday"), QStringLiteral("message"),
                                              QStringLiteral("mobile"), QStringLiteral("phone")}));
        QCOMPARE(account.value(QStringLiteral("message")).toString(), QStringLiteral("Planning the Q3 launch now"));
        QCOMPARE(TeamPool::GetUser(0, 101, 0)->message, QStringLiteral("Planning the Q3 launch now"));
        // Mina's entry of team 1 belongs to organisation unit 1 in the sample.
        QCOMPARE(TeamPool::GetUser(1, 101, 1)->message, QStringLiteral("Planning the Q3 launch now"));
        // One status object: team 1, index 2 for In a meeting, and an empty memo.
        const QJsonArray statuses = LastBody("PUT", kStatusPath).array();
        QCOMPARE(statuses.size(), 1);
        QCOMPARE(statuses.at(0).toObject(), (QJsonObject{{QStringLiteral("team_index"), 1},
                                                         {QStringLiteral("user_status_index"), 2},
                                                         {QStringLiteral("memo"), QString()}}));
        QCOMPARE(TeamPool::GetUser(1, 101, 0)->user_status, QStringLiteral("In a meeting"));
        // The session provider was asked for the own profile again.
        QVERIFY(session_.calls.contains(QStringLiteral("RequestMyProfile")));
        // The announcement carries the stored team entry with the new message.
        QVERIFY(std::any_of(announced_.cbegin(), announced_.cend(), [](const QVector<user_info>& users) {
            return std::any_of(users.cbegin(), users.cend(), [](const user_info& user) {
                return user.team == 1 && user.message == QStringLiteral("Planning the Q3 launch now");
            });
        }));
    }

    // In edition type 4 the status list is shown disabled: no status index is sent.
    void disabledStatusSendsNoIndex()
    {
        ProfileEditWidget* editor = OpenEditorWithStatuses();
        QVERIFY(editor);
        const QPointer<ProfileEditWidget> guard(editor);
        Save(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
        // Nothing was typed, so no account PUT; the status list is still saved, without an index.
        QCOMPARE(Sent("PUT", kUserPath), 0);
        const QJsonArray statuses = LastBody("PUT", kStatusPath).array();
        QCOMPARE(statuses.size(), 1);
        QVERIFY(!statuses.at(0).toObject().contains(QStringLiteral("user_status_index")));
    }

    void unchangedSave_data()
    {
        QTest::addColumn<bool>("userStatus");
        QTest::addColumn<bool>("storedTeams");
        QTest::addColumn<int>("statusPuts");
        // A status PUT follows an unchanged save only when statuses are on and teams are stored.
        QTest::newRow("statuses follow") << true << true << 1;
        QTest::newRow("statuses off") << false << true << 0;
        QTest::newRow("no status team") << true << false << 0;
    }
    void unchangedSave()
    {
        QFETCH(bool, userStatus);
        QFETCH(bool, storedTeams);
        QFETCH(int, statusPuts);
        SetEdition(0, userStatus, true, 2);
        if (!storedTeams)
            TeamPool::Clear();
        ProfileEditWidget* editor = OpenEditorWithStatuses();
        // With the teams cleared, the editor is reopened with OpenEditor, which waits only for the
        // loaded entries.
        if (!storedTeams)
            editor = OpenEditor();
        QVERIFY(editor);
        const QPointer<ProfileEditWidget> guard(editor);
        // Two spaces are not a change, so no account PUT is sent.
        Type(editor, QStringLiteral("  "));
        Save(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
        QCOMPARE(Sent("PUT", kUserPath), 0);
        QCOMPARE(Sent("PUT", kStatusPath), statusPuts);
    }

    void longLoadedMessageIsUnchanged()
    {
        const QString longMessage = QString(75, QLatin1Char('m'));
        // 75 characters, longer than the edit lets a user type; shown whole and treated as
        // unchanged.
        SetAccount(101, QStringLiteral("message"), longMessage);
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        QCOMPARE(StatusEdit(editor)->toPlainText(), longMessage);
        const QPointer<ProfileEditWidget> guard(editor);
        Save(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
        QCOMPARE(Sent("PUT", kUserPath), 0);
    }

    // ---- editions whose users may not edit their own profile

    void editSwitch_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("not editable") << false;
    }
    // Edition type 1 with per-team statuses and the birthday's year shows every edit row.
    void editSwitch()
    {
        QFETCH(bool, editable);
        SetEdition(1, true, false, 0);
        // The flag under test: whether users of this edition may edit their own profile.
        edition_->profileEditable_ = editable;
        ProfileEditWidget* editor = OpenEditorWithStatuses();
        QVERIFY(editor);
        // These rows are visible only when the profile is editable.
        for (const char* name : {"statusEdit_", "emojiButton_", "infoWidget_6", "infoWidget_1", "infoWidget_2",
                                 "infoWidget_4", "infoWidget_7", "widget3_teamprofile_"})
            QVERIFY2(Child(editor, name)->isVisible() == editable, name);
        // These stay visible either way.
        for (const char* name : {"nameLabel_", "imageWidget_", "infoWidget_3", "saveButton_"})
            QVERIFY2(Child(editor, name)->isVisible(), name);
        // The photo's change and delete areas are empty when not editable, so no click inside the
        // photo can change it.
        QCOMPARE(editor->ChangePhotoRect().isEmpty(), !editable);
        QCOMPARE(editor->DeletePhotoRect().isEmpty(), !editable);
        if (!editable) {
            const user_info entry = TeamOneEntry(editor);
            // Not editable: the more button of a team opens no team page.
            editor->findChild<ProfileEditTeamList*>(QStringLiteral("teamList_"))
                ->OnItemTeamMoreButtonClicked(entry.team, entry.organization_index);
            QVERIFY(!editor->TeamEditWidget());
        }
        const QPointer<ProfileEditWidget> guard(editor);
        if (editable)
            Type(editor, QStringLiteral(" now"));
        Save(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
        // SentNow ignores requests made under an earlier test's token. Not editable, the save
        // sends neither the account nor the statuses.
        QCOMPARE(SentNow("PUT", kUserPath), editable ? 1 : 0);
        QCOMPARE(SentNow("PUT", kStatusPath), editable ? 1 : 0);
    }

    // ---- the photo

    void removedPhotoIsSentEmpty()
    {
        // User 102 has a photo in the service.
        SignIn(service_, 102);
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!editor->GetPhoto().isNull(), 10000);
        ClickAt(Child(editor, "imageWidget_"), editor->DeletePhotoRect().center());
        QVERIFY(editor->GetPhoto().isNull());
        Save(editor);
        QTRY_COMPARE_WITH_TIMEOUT(Sent("PUT", kUserPath), 1, 10000);
        const QJsonObject body = LastBody("PUT", kUserPath).object();
        QCOMPARE(body.value(QStringLiteral("profile_image_base64")), QJsonValue(QString()));
        QVERIFY(!body.contains(QStringLiteral("profile_image_name")));
    }

    void removingNoPhotoIsNoChange()
    {
        // Account 101 has no photo, so clicking the delete area changes nothing and the save sends
        // no account PUT.
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        ClickAt(Child(editor, "imageWidget_"), editor->DeletePhotoRect().center());
        const QPointer<ProfileEditWidget> guard(editor);
        Save(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
        QCOMPARE(Sent("PUT", kUserPath), 0);
    }

    void chosenPictureIsUploadedAndItsThumbFetched()
    {
        // A 2048x1536 picture, larger than the photo uses.
        QImage picture(2048, 1536, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        session_.picture = folder_.filePath(QStringLiteral("chosen.png"));
        QVERIFY(picture.save(session_.picture));
        QSize cropped;
        // The crop step hands the picture back as it was given.
        ProfileEditWidget::SetCropStepForTest([&cropped](QWidget*, const QPixmap& given, QPixmap* result) {
            cropped = given.size();
            *result = given;
            // Returning true accepts the result.
            return true;
        });
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        ClickAt(Child(editor, "imageWidget_"), editor->ChangePhotoRect().center());
        // Reading is done once IsReadingPicture() is false.
        QTRY_VERIFY_WITH_TIMEOUT(!editor->IsReadingPicture(), 10000);
        // Decoded no larger than the photo can use.
        QCOMPARE(cropped, QSize(1024, 768));
        // 2048x1536 is halved to fit 1024 wide while keeping 4:3, giving 1024x768.
        QCOMPARE(editor->GetPhoto().size(), QSize(1024, 768));
        const QPointer<ProfileEditWidget> guard(editor);
        // Cleared so only the save's own requests are counted.
        service_.ClearRequests();
        Save(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
        const QJsonObject body = LastBody("PUT", kUserPath).object();
        const QString name = body.value(QStringLiteral("profile_image_name")).toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2}/\\d{1,2}/\\d{1,2}/\\d{1,2}\\.png$"))
                     .match(name)
                     .hasMatch(),
                 qPrintable(name));
        // The base64 payload is decoded as JPG data at the decoded size.
        const QImage uploaded = QImage::fromData(
            QByteArray::fromBase64(body.value(QStringLiteral("profile_image_base64")).toString().toLatin1()), "JPG");
        QCOMPARE(uploaded.size(), QSize(1024, 768));
        // The small thumbnail of the new picture was fetched once, before the statuses.
        const QString address = TeamPool::GetUser(0, 101, 0)->profile_image;
        // The stored address ends with the uploaded name. Exactly one File-role GET carries that
        // name, and the 80-pixel thumbnail of team 0, user 101 is now cached.
        QVERIFY(address.endsWith(name));
        QCOMPARE(service_.RequestsMatching(Role::File, "GET", QStringLiteral(".*") + QRegularExpression::escape(name) + QStringLiteral(".*")).size(), 1);
        QVERIFY(PixPool::HasThumb(PixPool::GetProfileThumbUrl(0, 101, 80)));
        QCOMPARE(Sent("PUT", kStatusPath), 1);
    }

    void unreadablePictureIsRefused()
    {
        // A text file under a .png name, so reading it as a picture fails.
        session_.picture = folder_.filePath(QStringLiteral("broken.png"));
        QFile broken(session_.picture);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        MsgBoxRecorder boxes;
        ClickAt(Child(editor, "imageWidget_"), editor->ChangePhotoRect().center());
        QTRY_VERIFY_WITH_TIMEOUT(!editor->IsReadingPicture(), 10000);
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/The file could not be opened.")});
        // Account 101 had no photo, and it still has none.
        QVERIFY(editor->GetPhoto().isNull());
    }

    // ---- failures

    void failedStepKeepsTheEditor_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("account") << kUserPath;
        // Either step of the chain is scripted to fail with status 500.
        QTest::newRow("statuses") << kStatusPath;
    }
    void failedStepKeepsTheEditor()
    {
        QFETCH(QString, failing);
        // Stays in place until ClearScripts below, so the failing step fails on each try.
        service_.Script(Role::Auth, "PUT", failing, LocalService::Response::Error(500, "server_error"));
        ProfileEditWidget* editor = OpenEditorWithStatuses();
        QVERIFY(editor);
        MsgBoxRecorder boxes;
        Type(editor, QStringLiteral(" x"));
        Save(editor);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Error/Unknown error has occurred.")}, 10000);
        QVERIFY(editor->isVisible());
        QVERIFY(!editor->IsBusy());
        // No busy cursor is left behind after the failure.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The typed text is kept in the edit.
        QCOMPARE(StatusEdit(editor)->toPlainText(), QStringLiteral("Planning the Q3 launch x"));
        // Pressed again, the account goes again whenever the message differs from what was loaded.
        service_.ClearScripts();
        // For example, in the statuses row the first account PUT succeeded; because the message
        // still differs from what was loaded, the second save sends it again, giving 2.
        const QPointer<ProfileEditWidget> guard(editor);
        Save(editor);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 10000);
        QCOMPARE(Sent("PUT", kUserPath), 2);
    }

    // ---- the team page

    void teamPageOpensOnceAndNotWhileBusy()
    {
        // Edition type 0 with per-team statuses.
        SetEdition(0, true, false, 2);
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        auto* list = editor->findChild<ProfileEditTeamList*>(QStringLiteral("teamList_"));
        const user_info entry = TeamOneEntry(editor);
        // The save is held, and then fails: the editor stays.
        LocalService::Response held = LocalService::Response::Error(500, "server_error");
        // The account save is held, then answered with 500.
        held.mode = LocalService::Response::Hold;
        service_.Script(Role::Auth, "PUT", kUserPath, LocalService::ScriptedAnswer(held));
        MsgBoxRecorder boxes;
        Type(editor, QStringLiteral("x"));
        Save(editor);
        // Busy while the save is held.
        QTRY_VERIFY_WITH_TIMEOUT(editor->IsBusy(), 10000);
        // A team page cannot open while the editor is busy.
        list->OnItemTeamMoreButtonClicked(entry.team, entry.organization_index);
        QVERIFY(!editor->TeamEditWidget());
        // The library asks again after a server error: every attempt is held and then released.
        QVERIFY(LocalService::SpinUntil(
            [&] {
                // Each round releases whatever is held, until the editor is no longer busy and the
                // error box has been shown.
                service_.ReleaseHeld();
                return !editor->IsBusy() && !boxes.calls.isEmpty();
            },
            20000));
        list->OnItemTeamMoreButtonClicked(entry.team, entry.organization_index);
        // Once idle, the more button opens the team page.
        ProfileTeamEditWidget* page = editor->TeamEditWidget();
        QVERIFY(page);
        // A second click does not add another page.
        list->OnItemTeamMoreButtonClicked(entry.team, entry.organization_index);
        QCOMPARE(editor->findChildren<ProfileTeamEditWidget*>().size(), 1);
    }

    void teamSaveKeepsMainEdits()
    {
        SetEdition(0, true, false, 2);
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        // Unsaved text in the main edit, which the team save must not touch.
        Type(editor, QStringLiteral(" unsaved"));
        const user_info entry = TeamOneEntry(editor);
        editor->findChild<ProfileEditTeamList*>(QStringLiteral("teamList_"))
            ->OnItemTeamMoreButtonClicked(entry.team, entry.organization_index);
        ProfileTeamEditWidget* page = editor->TeamEditWidget();
        QVERIFY(page);
        // The page must have loaded the account name, with exactly one GET for team 1's entry.
        QTRY_VERIFY_WITH_TIMEOUT(page->GetProfile().name == QStringLiteral("Mina Park") &&
                                     Sent("GET", QStringLiteral("/v1/user/101/team/1.*")) == 1, 10000);
        QVERIFY(WaitForRequestsBack());
        // Cleared so that only the team save's announcements are seen.
        announced_.clear();
        ContentsEdit* pageEdit = page->findChild<ContentsEdit*>(QStringLiteral("statusEdit_"));
        pageEdit->setFocus();
        QTest::keyClicks(pageEdit, QStringLiteral(" team"));
        QTest::mouseClick(page->findChild<QSkinButton*>(QStringLiteral("saveButton_")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!announced_.isEmpty(), 10000);
        // One entry, team 1, whose message ends with the typed text.
        QCOMPARE(announced_.first().size(), 1);
        QCOMPARE(announced_.first().first().team, quint64(1));
        QVERIFY(announced_.first().first().message.endsWith(QStringLiteral(" team")));
        // After the team save, the editor's own list and the store mark team 1 as having its own
        // profile.
        for (const user_info& profile : editor->GetProfiles()) {
            if (profile.team == 1)
                QVERIFY(profile.is_profile);
        }
        QVERIFY(TeamPool::GetUser(1, 101, entry.organization_index)->is_profile);
        // The main edit keeps its unsaved text.
        QCOMPARE(StatusEdit(editor)->toPlainText(), QStringLiteral("Planning the Q3 launch unsaved"));
        // The page goes away after its save.
        QTRY_VERIFY_WITH_TIMEOUT(!editor->TeamEditWidget(), 10000);
    }

    void escapeDuringSlideInClosesTheEditor()
    {
        SetEdition(0, true, false, 2);
        ProfileEditWidget* editor = OpenEditor();
        QVERIFY(editor);
        const user_info entry = TeamOneEntry(editor);
        editor->findChild<ProfileEditTeamList*>(QStringLiteral("teamList_"))
            ->OnItemTeamMoreButtonClicked(entry.team, entry.organization_index);
        QVERIFY(editor->TeamEditWidget());
        // Closed while the slide runs (it deletes itself once it stops): it goes with the window and
        // cannot move a page that is gone.
        const QPointer<QPropertyAnimation> slide = editor->TeamEditWidget()->findChild<QPropertyAnimation*>();
        // The slide is a child of the page and must still be running when the editor is closed.
        QVERIFY(slide);
        QCOMPARE(slide->state(), QAbstractAnimation::Running);
        const QPointer<ProfileEditWidget> guard(editor);
        editor->activateWindow();
        editor->close();
        // Closing deletes the editor, through WA_DeleteOnClose, within 5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 5000);
        // The animation is destroyed along with the window.
        QVERIFY(!slide);
        // Lets the page's load request finish before the next test starts.
        QVERIFY(WaitForRequestsBack());
    }
};

QTEST_MAIN(TestProfileEditor)
#include "tst_profileeditor.moc"
