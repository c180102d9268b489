// The preference pages against real settings files in the test's own home: what each control
// stores, what it tells the main window, and what a page reads when.

#include "ConfigFixture.h"
#include "support/ServiceFixture.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilSystem.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "config/MCPageChat.h"
#include "config/MCPageFile.h"
#include "config/MainConfigDlg.h"
#include "config/FeedGroupsAlertListItemDelegate.h"
#include "config/FeedGroupsAlertListWidget.h"
#include "config/FeedGroupsAlertModel.h"
#include "config/MCPageGeneral.h"
#include "config/MCPageGroup.h"
#include "config/MCPageNotice.h"
#include "events/AlertStore.h"
#include "feed/groupsettings/FGConfigTabButton.h"
#include "platform/AutostartEntry.h"
#include "resources/HolvikResources.h"
#include "support/MsgBoxRecorder.h"
#include "widgets/FileChooser.h"
#include "support/PaintRecorder.h"
#include "support/TimeFactor.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include "widgets/QSkinCheckButton.h"

#include <algorithm>
#include <memory>

namespace {

// The refresh token the auto-login test hands to the API; afterwards its plain text must not
// appear in the settings file.
const QString kToken = QStringLiteral("refresh-6f1d2c-plain");

// Reads the current account's raw stored value under MainConfig/. An invalid QVariant means the
// key was never written, which is how tests prove that a page stored nothing.
QVariant UserValue(const QString& key)
{
    return UserConfig::GetInstance()->value(QStringLiteral("MainConfig/") + key);
}

// The same for the machine-wide settings under Option/, where text scale, auto login and language
// live.
QVariant GlobalValue(const QString& key)
{
    return GlobalConfig::GetInstance()->value(QStringLiteral("Option/") + key);
}

// True once a timer of `ms` started after `since` has fired (or was never started): its time is
// past, and a zero-timer started after that fires behind every timer already due.
bool PastTimerOf(const QElapsedTimer& since, int ms)
{
    // Waits until more than ms have elapsed, allowing ms plus ten seconds scaled by TimeFactor. It
    // then posts a zero timer and waits for that one to run. For example, with ms 300, once the
    // zero timer runs, any 300 ms timer started before since has already delivered.
    if (!QTest::qWaitFor([&] { return since.elapsed() > ms; }, ms + 10000 * TimeFactor()))
        return false;
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    return QTest::qWaitFor([&turned] { return turned; });
}

// Looks the control up by object name anywhere below page. A missing one logs its name and returns
// null, so the test log names the control before the caller dereferences the result.
template <typename T>
T* Child(QWidget* page, const QString& name)
{
    T* child = page->findChild<T*>(name);
    if (!child)
        qWarning("no %s", qPrintable(name));
    return child;
}

}  // namespace

// Each slot is one Qt test; a slot with a _data twin runs once per row its twin adds. init and
// cleanup wrap every slot, so each starts from empty settings files, a fresh host and a fresh
// parent widget.
class TestConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageReadsOnceAtFirstShow();
    void generalStoredLockTime_data();
    void generalStoredLockTime();
    void generalComboPick_data();
    void generalComboPick();
    void generalButtons_data();
    void generalButtons();
    void generalAutoLogin();
    void generalAutoRun();
    void generalLanguage();
    void generalEditionHidesStartup();
    void chatDefaults();
    void chatOptions_data();
    void chatOptions();
    void chatEditionTexts_data();
    void chatEditionTexts();
    void chatFavoritesOffSavesFirst();
    void chatFavoritesLateAnswer();
    void chatFavoritesPageGone();
    void noticeDefaults();
    void noticeStoredIdleOutside();
    void noticeIdlePick();
    void noticeOptions_data();
    void noticeOptions();
    void noticeNoteAlert_data();
    void noticeNoteAlert();
    void noticeNoteAlertOneAtATime();
    void noticeNoteAlertNotIssued();
    void noticeWithoutNotes();
    void fileDefaults();
    void fileTargetPath();
    void filePickFolder_data();
    void filePickFolder();
    void fileClearCache();
    void fileEditions_data();
    void fileEditions();
    void fileDocumentStoreFolder();
    void groupRows();
    void groupChoice_data();
    void groupChoice();
    void groupChoiceFails_data();
    void groupChoiceFails();
    void groupHeaderFolds();
    void groupWheelOverDropDown();
    void groupNewsFeedOption();
    void dialogOpensOnGeneral();
    void dialogTextsFit_data();
    void dialogTextsFit();
    void dialogEscapeDestroys();
    void dialogLanguageSwitch();
    void cleanupTestCase();

private:
    // Installs an edition with only its type set; every test starts with type 2 from init.
    void UseEdition(int type);
    MCPageGroup* ShowGroupPage();
    // Valid only because main constructs a LanguageApp before running the tests.
    LanguageApp* App() { return static_cast<LanguageApp*>(qApp); }

    // The English catalogue stays installed for the whole run, so every expected page text in
    // English comes from it; the marking catalogue is installed above it only while a language
    // code is set.
    std::unique_ptr<QTranslator> english_;
    std::unique_ptr<RecordingConfigHost> host_;
    // Parent of every page a test builds. Resetting it deletes those pages, which is how tests
    // close a window while work is pending.
    std::unique_ptr<QWidget> area_;
    LocalService service_;
};

// The hardware-address source and module path are pinned so that values derived from them are the
// same on every machine. The resources are registered before the English catalogue is loaded from
// the resource path, and the load must succeed before the service starts.
void TestConfig::initTestCase()
{
    CommonUtil::SetMacAddressSourceForTest([] { return QStringLiteral("52:54:00:12:34:56"); });
    CommonUtil::SetModulePathForTest(QStringLiteral("/opt/holvik dir/Holvik"));
    HolvikInitResources();
    english_.reset(new QTranslator);
    QVERIFY(english_->load(QStringLiteral(":/Holvik/Holvik_en.qm")));
    QCoreApplication::installTranslator(english_.get());
    QVERIFY(StartService(service_));
}

void TestConfig::cleanupTestCase()
{
    service_.Stop();
}

// The fields not set here keep their defaults; noticeWithoutNotes builds its own edition because
// it also needs noteEnabled_ changed.
void TestConfig::UseEdition(int type)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    EditionConfig::InstallForTest(edition);
}

// The edition is installed first because AutostartEntry::Remove below asks it for the application
// name. Global settings are rebuilt as a new instance and cleared. The account's settings are
// created and cleared, the service is reset and signed in as user 101, and the marking catalogue
// is removed with its code and load count reset, so every test starts in plain English.
void TestConfig::init()
{
    UseEdition(2);
    // Deleting before CreateInstance gives each test a new GlobalConfig instance over its file
    // instead of one carried over from the last test.
    delete GlobalConfig::GetInstance();
    GlobalConfig::CreateInstance(nullptr)->clear();
    CreateUserConfig(QStringLiteral("mina@vrel.example"));
    UserConfig::GetInstance()->clear();
    AutostartEntry::Remove(EditionConfig::GetInstance()->GetApplicationName());
    QVERIFY(ResetService(service_));
    SignIn(service_, 101);
    // Note alerts start switched on, which is why noticeNoteAlert finds useNoteCheck_ ticked;
    // noticeDefaults sets -1 to see the state before it is read.
    AlertStore::GetInstance()->noteAlert_ = 1;
    App()->removeTranslator(&App()->catalogue);
    App()->catalogue.code.clear();
    App()->loads = 0;
    host_.reset(new RecordingConfigHost);
    area_.reset(new QWidget);
    area_->resize(560, 400);
    // Shortens the page's wait for the favourites' save answer to 300 ms, scaled by TimeFactor;
    // the favourites tests derive their timings from FavoritesWaitMs.
    MCPageChat::SetFavoritesWaitMsForTest(300 * TimeFactor());
}

// area_ goes first, so the pages are deleted while this test's host is still registered.
void TestConfig::cleanup()
{
    area_.reset();
    host_.reset();
}

// Quick chat is stored as on before the page exists. The box stays unticked until the first show,
// then follows the stored value. It keeps that state after the value changes and the page is shown
// again.
void TestConfig::pageReadsOnceAtFirstShow()
{
    UserConfig::GetInstance()->SetEnableQuickChat(true);
    auto* page = new MCPageChat(area_.get());
    auto* quick = Child<QAbstractButton>(page, QStringLiteral("chattQuickCheck_"));
    // The page is embedded in area_ despite carrying the frameless flag, so it is not its own
    // window.
    QVERIFY(!page->isWindow());
    QVERIFY(page->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!quick->isChecked());  // nothing read before the first show
    area_->show();
    page->show();
    QVERIFY(quick->isChecked());
    UserConfig::GetInstance()->SetEnableQuickChat(false);
    page->hide();
    page->show();
    QVERIFY(quick->isChecked());  // not read again
    // Hiding and showing again also wrote nothing back: the stored false survives although the box
    // is still ticked.
    QCOMPARE(UserValue(QStringLiteral("EnableQuickChat")).toBool(), false);
}

// A stored time missing from the list falls back to entry 0, as 7 does; 5 and 10 map to entries 3
// and 4, and entries 1 and 2 are not covered here.
void TestConfig::generalStoredLockTime_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("outside the list") << 7 << 0 << QStringLiteral("Don't use");
    QTest::newRow("none") << 0 << 0 << QStringLiteral("Don't use");
    QTest::newRow("five") << 5 << 3 << QStringLiteral("5 min");
    QTest::newRow("ten") << 10 << 4 << QStringLiteral("10 min");
}

// A text scale of 110 matches no entry, so that combo has no selection (-1). Neither stored value
// is rewritten by reading them.
void TestConfig::generalStoredLockTime()
{
    QFETCH(int, stored);
    QFETCH(int, index);
    QFETCH(QString, text);
    UserConfig::GetInstance()->SetAutoLockTime(stored);
    GlobalConfig::GetInstance()->SetTextScale(110);
    auto* page = new MCPageGeneral(area_.get());
    area_->show();
    page->show();
    auto* combo = Child<QComboBox>(page, QStringLiteral("autoLockTimeCombo_"));
    QCOMPARE(combo->currentIndex(), index);
    QCOMPARE(combo->currentText(), text);
    QCOMPARE(UserValue(QStringLiteral("AutoLockTime")).toInt(), stored);
    QCOMPARE(Child<QComboBox>(page, QStringLiteral("textScaleCombo_"))->currentIndex(), -1);
    QCOMPARE(GlobalValue(QStringLiteral("TextScale")).toInt(), 110);
}

// Each row's stored lock time differs from the entry picked, so setCurrentIndex really changes the
// index and the page reacts. For example, stored 7 shows entry 0, and picking 3 stores 5, while
// stored 5 shows entry 3, and picking 0 stores 0. Each expected box is written as title and text
// joined by a slash.
void TestConfig::generalComboPick_data()
{
    QTest::addColumn<int>("storedLock");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("boxes");
    const QStringList none;
    QTest::newRow("lock 5 min") << 7 << QStringLiteral("autoLockTimeCombo_") << 3 << QStringLiteral("AutoLockTime") << 5
                                << none;
    QTest::newRow("lock not used") << 5 << QStringLiteral("autoLockTimeCombo_") << 0 << QStringLiteral("AutoLockTime")
                                   << 0 << none;
    QTest::newRow("text 125%") << 7 << QStringLiteral("textScaleCombo_") << 1 << QStringLiteral("TextScale") << 125
                               << QStringList{QStringLiteral("Notice/Text size will be applied if you exit and "
                                                             "restart Holvik.")};
    QTest::newRow("text 150%") << 7 << QStringLiteral("textScaleCombo_") << 2 << QStringLiteral("TextScale") << 150
                               << QStringList{QStringLiteral("Notice/Text size will be applied if you exit and "
                                                             "restart Holvik.")};
}

// No notice may appear just from showing the page; only a text-scale pick raises one, and no pick
// reaches the host.
void TestConfig::generalComboPick()
{
    QFETCH(int, storedLock);
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(QStringList, boxes);
    UserConfig::GetInstance()->SetAutoLockTime(storedLock);
    MsgBoxRecorder boxesShown;
    auto* page = new MCPageGeneral(area_.get());
    area_->show();
    page->show();
    QVERIFY(boxesShown.calls.isEmpty());
    Child<QComboBox>(page, combo)->setCurrentIndex(index);
    // The text scale is stored for the whole machine, the lock time per account.
    const QVariant stored = key == QLatin1String("TextScale") ? GlobalValue(key) : UserValue(key);
    QCOMPARE(stored.toInt(), value);
    QCOMPARE(boxesShown.Texts(), boxes);
    QVERIFY(host_->calls.isEmpty());
}

// The three tray buttons store TrayOpenType as 1, 2 and 3. Only the list-side buttons also tell
// the host, with "side:0" for right and "side:1" for left.
void TestConfig::generalButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("layout off") << QStringLiteral("layoutMaintainCheck_") << QStringLiteral("MaintainLayout")
                                << QVariant(false) << QStringList();
    QTest::newRow("tray all") << QStringLiteral("trayAllCheck_") << QStringLiteral("TrayOpenType") << QVariant(1)
                              << QStringList();
    QTest::newRow("tray main") << QStringLiteral("trayMainCheck_") << QStringLiteral("TrayOpenType") << QVariant(2)
                               << QStringList();
    QTest::newRow("tray both") << QStringLiteral("trayChangeViewCheck_") << QStringLiteral("TrayOpenType")
                               << QVariant(3) << QStringList();
    QTest::newRow("quick window") << QStringLiteral("quickMainCheck_") << QStringLiteral("EnableQuickMain")
                                  << QVariant(true) << QStringList();
    QTest::newRow("list right") << QStringLiteral("groupListRightButton_") << QStringLiteral("GroupListSplitLeft")
                                << QVariant(false) << QStringList{QStringLiteral("side:0")};
    QTest::newRow("list left") << QStringLiteral("groupListLeftButton_") << QStringLiteral("GroupListSplitLeft")
                               << QVariant(true) << QStringList{QStringLiteral("side:1")};
}

void TestConfig::generalButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QStringList, calls);
    auto* page = new MCPageGeneral(area_.get());
    area_->show();
    page->show();
    QVERIFY(!UserValue(key).isValid());  // showing stores nothing
    Child<QAbstractButton>(page, button)->click();
    // Comparing as strings lets the bool and int rows share one check: "false" and "1" compare the
    // same way for both.
    QCOMPARE(UserValue(key).toString(), value.toString());
    QCOMPARE(host_->calls, calls);
}

void TestConfig::generalAutoLogin()
{
    Holvikapi::SetRefreshToken(kToken);
    MsgBoxRecorder boxes;
    auto* page = new MCPageGeneral(area_.get());
    area_->show();
    page->show();
    auto* box = Child<QAbstractButton>(page, QStringLiteral("autoLoginCheck_"));
    QVERIFY(!box->isChecked());
    bool storedWhileShown = true;
    // The hook takes over from the recorder's own, still records the box into boxes, and samples
    // the stored flag at the moment the notice is shown.
    MsgBox::SetHookForTest([&](const msgbox_call& call) {
        boxes.calls << call;
        storedWhileShown = GlobalConfig::GetInstance()->AutoLogin();
        return QMessageBox::Ok;
    });
    box->click();
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Automatic login/For your privacy, please use only "
                                                       "your personal PC, not a public PC.")});
    QVERIFY(!storedWhileShown);  // the notice comes first
    GlobalConfig* global = GlobalConfig::GetInstance();
    QCOMPARE(global->AutoLogin(), true);
    QCOMPARE(global->AutoLoginToken(), kToken);
    // Syncing writes the file so its raw text can be searched: a Token key is there, but never the
    // token in plain text.
    global->sync();
    QFile file(global->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("Token"));
    QVERIFY(!text.contains(kToken.toUtf8()));

    // Unticking clears the flag and the token and removes the Token key altogether, instead of
    // leaving it empty.
    box->click();
    QCOMPARE(boxes.calls.size(), 1);  // unticking asks nothing
    QCOMPARE(global->AutoLogin(), false);
    QCOMPARE(global->AutoLoginToken(), QString());
    QVERIFY(!GlobalValue(QStringLiteral("Token")).isValid());
}

// Ticking creates the autostart entry named after the edition's application and stores the flag;
// unticking deletes the file and clears it again. init removes the entry, so the test starts
// without one.
void TestConfig::generalAutoRun()
{
    GlobalConfig::GetInstance()->SetAutoRunOnBoot(false);
    const QString path = AutostartEntry::FilePath(EditionConfig::GetInstance()->GetApplicationName());
    QVERIFY(!QFile::exists(path));
    auto* page = new MCPageGeneral(area_.get());
    area_->show();
    page->show();
    auto* box = Child<QAbstractButton>(page, QStringLiteral("autoRunCheck_"));
    box->click();
    QVERIFY(QFile::exists(path));
    QCOMPARE(GlobalConfig::GetInstance()->AutoRunOnBoot(), true);
    box->click();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(GlobalConfig::GetInstance()->AutoRunOnBoot(), false);
}

// "en" is entry 1, and entry 2 shows the Japanese name. Picking it stores "ja", loads the
// catalogue once, asks the host to retranslate the tray only, and emits the application's signal
// once. The page's labels and combo entries then come back marked "ja:".
void TestConfig::generalLanguage()
{
    GlobalConfig::GetInstance()->SetLanguage(QStringLiteral("en"));
    auto* page = new MCPageGeneral(area_.get());
    area_->show();
    page->show();
    auto* languages = Child<QComboBox>(page, QStringLiteral("languageCombo_"));
    QCOMPARE(languages->currentIndex(), 1);
    QCOMPARE(languages->itemText(2), QStringLiteral("日本語"));
    QSignalSpy changed(App(), SIGNAL(sig_languageChanged()));
    languages->setCurrentIndex(2);
    QCOMPARE(GlobalConfig::GetInstance()->Language(), QStringLiteral("ja"));
    QCOMPARE(App()->loads, 1);
    QCOMPARE(host_->calls, QStringList{QStringLiteral("tray")});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Child<QLabel>(page, QStringLiteral("layoutLabel_"))->text(), QStringLiteral("ja:Window Layout"));
    QCOMPARE(Child<QComboBox>(page, QStringLiteral("autoLockTimeCombo_"))->itemText(0), QStringLiteral("ja:Not used"));
    // Language names and scale percentages keep no prefix after the switch: the names because the
    // catalogue skips them, the percentages as this check requires.
    QCOMPARE(languages->itemText(0), QStringLiteral("한국어"));
    QCOMPARE(Child<QComboBox>(page, QStringLiteral("textScaleCombo_"))->itemText(1), QStringLiteral("125%"));
}

// Edition 4 hides the start-up row and both its boxes; even a stored auto login shows unticked,
// while the layout row stays.
void TestConfig::generalEditionHidesStartup()
{
    UseEdition(4);
    GlobalConfig::GetInstance()->SetAutoLogin(true);
    auto* page = new MCPageGeneral(area_.get());
    area_->show();
    page->show();
    for (const char* name : {"autoLabel_", "autoRunCheck_", "autoLoginCheck_"})
        QVERIFY2(Child<QWidget>(page, QLatin1String(name))->isHidden(), name);
    QVERIFY(!Child<QAbstractButton>(page, QStringLiteral("autoLoginCheck_"))->isChecked());
    QVERIFY(!Child<QWidget>(page, QStringLiteral("layoutMaintainCheck_"))->isHidden());
    // The layout row is the first row shown: only the empty indent of the second start-up row and
    // one layout spacing stand above it, no start-up gap.
    QCOMPARE(Child<QWidget>(page, QStringLiteral("layoutLabel_"))->y(), 20 + 6);
}

// With empty settings these are the shown defaults, and showing them writes no key at all.
void TestConfig::chatDefaults()
{
    auto* page = new MCPageChat(area_.get());
    area_->show();
    page->show();
    const QList<QPair<const char*, bool>> expected = {
        {"chattQuickCheck_", false},       {"roomShowExitCheck_", false},
        {"showDutyCheck_", true},          {"showRankCheck_", true},
        {"showStatusMsgCheck_", true},     {"showUserFavoritesCheck_", true},
        {"orgSuggestChatting_", false}};
    for (const auto& box : expected)
        QVERIFY2(Child<QAbstractButton>(page, QLatin1String(box.first))->isChecked() == box.second, box.first);
    QCOMPARE(UserConfig::GetInstance()->allKeys(), QStringList());
}

// Each click flips the default from chatDefaults, so value is the opposite of that default. Only
// some options tell the host: left rooms refresh the room list, the three tree options repaint it,
// and favourites reload it.
void TestConfig::chatOptions_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("quick chat") << QStringLiteral("chattQuickCheck_") << QStringLiteral("EnableQuickChat") << true
                                << QStringList();
    QTest::newRow("left rooms") << QStringLiteral("roomShowExitCheck_") << QStringLiteral("ShowExitRoom") << true
                                << QStringList{QStringLiteral("rooms")};
    QTest::newRow("job title") << QStringLiteral("showDutyCheck_") << QStringLiteral("ShowDutyDepartmentTree")
                               << false << QStringList{QStringLiteral("repaint")};
    QTest::newRow("position") << QStringLiteral("showRankCheck_") << QStringLiteral("ShowRankDepartmentTree")
                              << false << QStringList{QStringLiteral("repaint")};
    QTest::newRow("status") << QStringLiteral("showStatusMsgCheck_")
                            << QStringLiteral("ShowStatusMsgDepartmentTree") << false
                            << QStringList{QStringLiteral("repaint")};
    QTest::newRow("favourites on") << QStringLiteral("showUserFavoritesCheck_") << QStringLiteral("UserFavorites")
                                   << true << QStringList{QStringLiteral("reload")};
    QTest::newRow("chat from search") << QStringLiteral("orgSuggestChatting_")
                                      << QStringLiteral("OrgSuggestChatting") << true << QStringList();
}

void TestConfig::chatOptions()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(bool, value);
    QFETCH(QStringList, calls);
    // Favourites default to on, and switching them off goes through the save step; storing off
    // first makes the click switch them on, which reloads without a save.
    if (key == QLatin1String("UserFavorites"))
        UserConfig::GetInstance()->SetUserFavorites(false);
    auto* page = new MCPageChat(area_.get());
    area_->show();
    page->show();
    Child<QAbstractButton>(page, box)->click();
    QCOMPARE(UserValue(key).toBool(), value);
    QCOMPARE(host_->calls, calls);
}

// Editions 3 and 4 hide the left-rooms row, and 3 also hides the title and rank boxes; the rank
// and status texts differ per edition.
void TestConfig::chatEditionTexts_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<bool>("roomsShown");
    QTest::addColumn<bool>("titlesShown");
    QTest::addColumn<QString>("rank");
    QTest::addColumn<QString>("status");
    QTest::newRow("1") << 1 << true << true << QStringLiteral("Show position") << QStringLiteral("Show main business");
    QTest::newRow("2") << 2 << true << true << QStringLiteral("Show position")
                       << QStringLiteral("Show status message");
    QTest::newRow("3") << 3 << false << false << QStringLiteral("Show position")
                       << QStringLiteral("Show business role");
    QTest::newRow("4") << 4 << false << true << QStringLiteral("Show appointment")
                       << QStringLiteral("Show job and status");
}

void TestConfig::chatEditionTexts()
{
    QFETCH(int, edition);
    QFETCH(bool, roomsShown);
    QFETCH(bool, titlesShown);
    QFETCH(QString, rank);
    QFETCH(QString, status);
    UseEdition(edition);
    auto* page = new MCPageChat(area_.get());
    area_->show();
    page->show();
    // The second pass, after OnLanguageChanged, shows that retranslating applies the edition's
    // texts and visibility again instead of the defaults.
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(Child<QWidget>(page, QStringLiteral("widget_2"))->isHidden(), !roomsShown);
        QCOMPARE(Child<QWidget>(page, QStringLiteral("showDutyCheck_"))->isHidden(), !titlesShown);
        QCOMPARE(Child<QWidget>(page, QStringLiteral("showRankCheck_"))->isHidden(), !titlesShown);
        QCOMPARE(Child<QAbstractButton>(page, QStringLiteral("showRankCheck_"))->text(), rank);
        QCOMPARE(Child<QAbstractButton>(page, QStringLiteral("showStatusMsgCheck_"))->text(), status);
        page->OnLanguageChanged();  // the same language again: nothing else changes
    }
}

// The answer comes after 20 ms, well inside the page's wait. Until it does, the box is disabled
// and nothing is stored; then the tree reloads, off is stored and the box is enabled again.
void TestConfig::chatFavoritesOffSavesFirst()
{
    host_->saveAnswerMs = 20;
    auto* page = new MCPageChat(area_.get());
    area_->show();
    page->show();
    auto* box = Child<QAbstractButton>(page, QStringLiteral("showUserFavoritesCheck_"));
    box->click();
    QCOMPARE(host_->calls, QStringList{QStringLiteral("save")});
    QVERIFY(!box->isEnabled());
    QVERIFY(!UserValue(QStringLiteral("UserFavorites")).isValid());  // not before the answer
    QTRY_COMPARE(host_->calls, (QStringList{QStringLiteral("save"), QStringLiteral("reload")}));
    QCOMPARE(UserValue(QStringLiteral("UserFavorites")).toBool(), false);
    QVERIFY(box->isEnabled());
}

void TestConfig::chatFavoritesLateAnswer()
{
    // With TimeFactor 1 the wait is 300 ms and the answer comes at 400 ms, so the page's wait runs
    // out first.
    const int wait = MCPageChat::FavoritesWaitMs();
    host_->saveAnswerMs = wait * 4 / 3;  // as 4000 ms against the 3000 ms wait
    // Whether the setting was stored when the save answered: heard before the page hears it. (A busy
    // machine can hold both timers back until they are both due: the order, not the time, shows
    // which one stored it.)
    bool answered = false;
    bool storedBeforeAnswer = false;
    QObject listener;
    // Connected before the page exists, so this listener runs before any slot the page connects
    // later on the same signal.
    connect(host_.get(), &ConfigHost::sig_favoritesSaved, &listener, [&] {
        answered = true;
        storedBeforeAnswer = UserValue(QStringLiteral("UserFavorites")).isValid();
    });
    auto* page = new MCPageChat(area_.get());
    area_->show();
    page->show();
    QElapsedTimer clock;
    clock.start();
    Child<QAbstractButton>(page, QStringLiteral("showUserFavoritesCheck_"))->click();
    QTRY_VERIFY(UserValue(QStringLiteral("UserFavorites")).isValid());
    const qint64 took = clock.elapsed();
    // A 10 % margin, e.g. 270 ms against a 300 ms wait, allows for coarse timers, which Qt may
    // fire slightly early.
    QVERIFY2(took >= wait * 9 / 10, qPrintable(QString::number(took)));
    QCOMPARE(UserValue(QStringLiteral("UserFavorites")).toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 5000 * TimeFactor());
    QVERIFY(storedBeforeAnswer);
    // The late answer, heard above, changed nothing: the page heard it then or never.
    QCOMPARE(host_->calls, (QStringList{QStringLiteral("save"), QStringLiteral("reload")}));
}

// Deleting area_ deletes the page right after the click. Once both the 50 ms answer and the page's
// wait are past, nothing has been stored and only the save was requested.
void TestConfig::chatFavoritesPageGone()
{
    host_->saveAnswerMs = 50;
    auto* page = new MCPageChat(area_.get());
    area_->show();
    page->show();
    // Both ways the option could be stored are past: the save's answer and the page's wait.
    QElapsedTimer sinceClick;
    sinceClick.start();
    Child<QAbstractButton>(page, QStringLiteral("showUserFavoritesCheck_"))->click();
    area_.reset();  // the window closes while the save is on its way
    QVERIFY(PastTimerOf(sinceClick, qMax(MCPageChat::FavoritesWaitMs(), host_->saveAnswerMs)));
    QVERIFY(!UserValue(QStringLiteral("UserFavorites")).isValid());
    QCOMPARE(host_->calls, QStringList{QStringLiteral("save")});

    // Log-out and in as another account in between: the new account's settings stay untouched.
    area_.reset(new QWidget);
    page = new MCPageChat(area_.get());
    area_->show();
    page->show();
    sinceClick.restart();
    Child<QAbstractButton>(page, QStringLiteral("showUserFavoritesCheck_"))->click();
    // The click is still waiting when the account changes; once both timers are past, the new
    // account's settings must still lack the key.
    CreateUserConfig(QStringLiteral("aiko@vrel.example"));
    UserConfig::GetInstance()->clear();
    QVERIFY(PastTimerOf(sinceClick, qMax(MCPageChat::FavoritesWaitMs(), host_->saveAnswerMs)));
    QVERIFY(!UserValue(QStringLiteral("UserFavorites")).isValid());
}

// Idle defaults to "3 min". Note alerts not read yet show unticked, with the note-text box
// disabled, and nothing is stored.
void TestConfig::noticeDefaults()
{
    AlertStore::GetInstance()->noteAlert_ = -1;  // not read yet
    auto* page = new MCPageNotice(area_.get());
    area_->show();
    page->show();
    QCOMPARE(Child<QComboBox>(page, QStringLiteral("alertSystemIdleCombo_"))->currentText(), QStringLiteral("3 min"));
    const QList<QPair<const char*, bool>> expected = {
        {"notiPCStatusCheck_", false}, {"soundMsgCheck_", true},    {"animation2Button_", true},
        {"showFeedCheck_", true},      {"showChattingCheck_", true}, {"useNoteCheck_", false},
        {"showNoteCheck_", true}};
    for (const auto& box : expected)
        QVERIFY2(Child<QAbstractButton>(page, QLatin1String(box.first))->isChecked() == box.second, box.first);
    QVERIFY(!Child<QWidget>(page, QStringLiteral("showNoteCheck_"))->isEnabled());
    QCOMPARE(Child<QLabel>(page, QStringLiteral("pushWidgetLabel_"))->text(), QStringLiteral("Notification window"));
    QCOMPARE(UserConfig::GetInstance()->allKeys(), QStringList());
}

void TestConfig::noticeStoredIdleOutside()
{
    UserConfig::GetInstance()->SetSystemIdleCheckMin(7);
    UserConfig::GetInstance()->SetPushAnimation(2);
    auto* page = new MCPageNotice(area_.get());
    area_->show();
    page->show();
    // Stored 7 matches no entry and shows "1 min", yet the stored 7 stays, and showing tells the
    // host nothing.
    QCOMPARE(Child<QComboBox>(page, QStringLiteral("alertSystemIdleCombo_"))->currentText(), QStringLiteral("1 min"));
    QCOMPARE(UserValue(QStringLiteral("SystemIdleCheckMin")).toInt(), 7);
    // Only 1 makes the popups move in, so only 1 shows "Action".
    QVERIFY(Child<QAbstractButton>(page, QStringLiteral("animation1Button_"))->isChecked());
    QVERIFY(host_->calls.isEmpty());
}

void TestConfig::noticeIdlePick()
{
    auto* page = new MCPageNotice(area_.get());
    area_->show();
    page->show();
    // Entry 3 stores 10 minutes, and the host is asked to apply the new idle threshold.
    Child<QComboBox>(page, QStringLiteral("alertSystemIdleCombo_"))->setCurrentIndex(3);
    QCOMPARE(UserValue(QStringLiteral("SystemIdleCheckMin")).toInt(), 10);
    QCOMPARE(host_->calls, QStringList{QStringLiteral("idle")});
}

// Expected values are the stored strings; picking the basic animation stores 0.
void TestConfig::noticeOptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("sound") << QStringLiteral("soundMsgCheck_") << QStringLiteral("MessageSoundOn")
                           << QStringLiteral("false");
    QTest::newRow("state notice") << QStringLiteral("notiPCStatusCheck_") << QStringLiteral("NotifyPCStatus")
                                  << QStringLiteral("true");
    QTest::newRow("basic") << QStringLiteral("animation1Button_") << QStringLiteral("PushAnimation")
                           << QStringLiteral("0");
    QTest::newRow("feed text") << QStringLiteral("showFeedCheck_") << QStringLiteral("PushFeedContents")
                               << QStringLiteral("false");
    QTest::newRow("chat text") << QStringLiteral("showChattingCheck_") << QStringLiteral("PushChattingContents")
                               << QStringLiteral("false");
    QTest::newRow("note text") << QStringLiteral("showNoteCheck_") << QStringLiteral("PushNoteContents")
                               << QStringLiteral("false");
}

void TestConfig::noticeOptions()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(QString, value);
    auto* page = new MCPageNotice(area_.get());
    area_->show();
    page->show();
    Child<QAbstractButton>(page, control)->click();
    QCOMPARE(UserValue(key).toString(), value);
    // None of these options is sent to the service.
    QVERIFY(NothingReached(service_, Role::Edge, 0));
}

// The 204 row leaves the service unscripted and takes its normal answer as success. The 500 row
// shows the unknown-error notice, puts the tick back and tells the host nothing.
void TestConfig::noticeNoteAlert_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("204") << 204 << false << QStringList() << QStringList{QStringLiteral("alert")};
    QTest::newRow("500") << 500 << true << QStringList{QStringLiteral("Notice/Unknown error occurred.")}
                         << QStringList();
}

// The click unticks note alerts and disables the note-text box at once. Exactly one PUT with note
// 0 goes out. The box is enabled again only after the answer: a success keeps the new state and
// tells the host "alert", while a failure restores the tick and enables the note-text box again.
void TestConfig::noticeNoteAlert()
{
    QFETCH(int, status);
    QFETCH(bool, ticked);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, calls);
    if (status != 204) {
        Answer answer;
        answer.status = status;
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v\\d+/user/alert"), answer);
    }
    MsgBoxRecorder shown;
    auto* page = new MCPageNotice(area_.get());
    area_->show();
    page->show();
    auto* receive = Child<QAbstractButton>(page, QStringLiteral("useNoteCheck_"));
    auto* view = Child<QWidget>(page, QStringLiteral("showNoteCheck_"));
    QVERIFY(receive->isChecked());
    receive->click();
    QVERIFY(!view->isEnabled());
    QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000 * TimeFactor()));
    const auto requests = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v\\d+/user/alert"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(requests.first().body).object(),
             QJsonObject({{QStringLiteral("alert"), QJsonObject({{QStringLiteral("note"), 0}})}}));
    QTRY_VERIFY(receive->isEnabled());
    QCOMPARE(receive->isChecked(), ticked);
    QCOMPARE(view->isEnabled(), ticked);
    QTRY_COMPARE(shown.Texts(), boxes);
    QCOMPARE(host_->calls, calls);
}

// The first answer is held by the service. While it is out, the box is disabled, so the second
// click does nothing and only one PUT exists. After release with 204, the box stays unticked.
void TestConfig::noticeNoteAlertOneAtATime()
{
    Answer held;
    held.mode = Response::Hold;
    held.status = 204;
    service_.Script(Role::Edge, "PUT", QStringLiteral("/v\\d+/user/alert"), held);
    auto* page = new MCPageNotice(area_.get());
    area_->show();
    page->show();
    auto* receive = Child<QAbstractButton>(page, QStringLiteral("useNoteCheck_"));
    receive->click();
    QTRY_COMPARE(service_.HeldCount(), 1);
    receive->click();  // while the first is held
    QVERIFY(!receive->isEnabled());
    QVERIFY(WaitForRequestsBack([] { return 1; }));  // only the held one is out
    QCOMPARE(service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v\\d+/user/alert")).size(), 1);
    QVERIFY(!receive->isChecked());
    service_.ReleaseHeld();
    QTRY_VERIFY(receive->isEnabled());
    QVERIFY(!receive->isChecked());
}

// With no access token no request is made at all: the unknown-error notice shows, and both boxes
// stay ticked and enabled.
void TestConfig::noticeNoteAlertNotIssued()
{
    Holvikapi::SetAccessToken(QString());
    MsgBoxRecorder shown;
    auto* page = new MCPageNotice(area_.get());
    area_->show();
    page->show();
    auto* receive = Child<QAbstractButton>(page, QStringLiteral("useNoteCheck_"));
    receive->click();
    QVERIFY(receive->isChecked());
    QVERIFY(receive->isEnabled());
    QVERIFY(Child<QWidget>(page, QStringLiteral("showNoteCheck_"))->isEnabled());
    QTRY_COMPARE(shown.Texts(), QStringList{QStringLiteral("Notice/Unknown error occurred.")});
    QVERIFY(NothingReached(service_, Role::Edge));
}

void TestConfig::noticeWithoutNotes()
{
    // An edition without notes hides the note label and both note boxes, while the chat-text box
    // stays.
    auto* edition = new EditionConfig;
    edition->editionType_ = 2;
    edition->noteEnabled_ = false;
    EditionConfig::InstallForTest(edition);
    auto* page = new MCPageNotice(area_.get());
    area_->show();
    page->show();
    for (const char* name : {"showNoteLabel_", "useNoteCheck_", "showNoteCheck_"})
        QVERIFY2(!Child<QWidget>(page, QLatin1String(name))->isVisible(), name);
    QVERIFY(Child<QWidget>(page, QStringLiteral("showChattingCheck_"))->isVisible());
}

// Routed downloads are the default, so the folder field shows the downloads folder and stays
// disabled; nothing is stored from showing.
void TestConfig::fileDefaults()
{
    auto* page = new MCPageFile(area_.get());
    area_->show();
    page->show();
    QVERIFY(Child<QAbstractButton>(page, QStringLiteral("routingPathButton_"))->isChecked());
    auto* folder = Child<QLineEdit>(page, QStringLiteral("downPathEdit_"));
    QCOMPARE(folder->text(), CommonUtil::GetDownloadsFolder());
    QVERIFY(!folder->isEnabled());
    const QList<QPair<const char*, bool>> expected = {{"closeDownWndCheck_", false},
                                                      {"downFolderOpenCheck_", false},
                                                      {"autoAcceptCheck_", false},
                                                      {"previewImageCheck_", true}};
    for (const auto& box : expected)
        QVERIFY2(Child<QAbstractButton>(page, QLatin1String(box.first))->isChecked() == box.second, box.first);
    QCOMPARE(Child<QLabel>(page, QStringLiteral("cacheLabel_"))->text(), QStringLiteral("Manage storage"));
    QCOMPARE(UserConfig::GetInstance()->allKeys(), QStringList());
}

void TestConfig::fileTargetPath()
{
    auto* page = new MCPageFile(area_.get());
    area_->show();
    page->show();
    auto* folder = Child<QLineEdit>(page, QStringLiteral("downPathEdit_"));
    // Choosing a target folder stores routing off and enables the field; routing again stores on
    // and disables it.
    Child<QAbstractButton>(page, QStringLiteral("targetPathButton_"))->click();
    QCOMPARE(UserValue(QStringLiteral("DownPathRouting")).toBool(), false);
    QVERIFY(folder->isEnabled());
    Child<QAbstractButton>(page, QStringLiteral("routingPathButton_"))->click();
    QCOMPARE(UserValue(QStringLiteral("DownPathRouting")).toBool(), true);
    QVERIFY(!folder->isEnabled());
    const QList<QPair<const char*, const char*>> boxes = {{"closeDownWndCheck_", "CloseDownWnd"},
                                                          {"downFolderOpenCheck_", "DownFolderOpen"},
                                                          {"autoAcceptCheck_", "P2PAutoAccept"},
                                                          {"previewImageCheck_", "PreViewChattImage"}};
    // Each box stores its new checked state under its own key, whatever the default was.
    for (const auto& box : boxes) {
        auto* button = Child<QAbstractButton>(page, QLatin1String(box.first));
        button->click();
        QCOMPARE(UserValue(QLatin1String(box.second)).toBool(), button->isChecked());
    }
}

void TestConfig::filePickFolder_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("writable") << true << QStringList();
    // Not even the superuser writes into the process file system.
    QTest::newRow("read-only") << false
                               << QStringList{QStringLiteral("File/You do not have permission to write in this "
                                                             "folder.")};
}

// The chooser hook notes where the dialog starts and returns picked without showing anything. A
// writable pick fills the field and stores DownPathTarget. A read-only pick shows the permission
// notice, keeps the downloads folder and stores nothing. The routing choice is never written
// either way.
void TestConfig::filePickFolder()
{
    QFETCH(bool, writable);
    QFETCH(QStringList, boxes);
    const QString picked = writable ? QDir::homePath() + QStringLiteral("/picked") : QStringLiteral("/proc");
    // Both folders are created for every row: the dialog is expected to open at the downloads
    // folder, and the writable pick has to exist.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/picked"));
    QDir().mkpath(CommonUtil::GetDownloadsFolder());
    MsgBoxRecorder shown;
    QString startFolder;
    FileChooser::SetHookForTest([&](QFileDialog& dialog, QStringList& chosen) {
        startFolder = dialog.directory().absolutePath();
        chosen = QStringList{picked};
        return true;
    });
    auto* page = new MCPageFile(area_.get());
    area_->show();
    page->show();
    Child<QAbstractButton>(page, QStringLiteral("downPathButton_"))->click();
    // Cleared right after the click, so no later test gets this pick.
    FileChooser::SetHookForTest({});
    QCOMPARE(startFolder, QDir(CommonUtil::GetDownloadsFolder()).absolutePath());
    QCOMPARE(shown.Texts(), boxes);
    QCOMPARE(Child<QLineEdit>(page, QStringLiteral("downPathEdit_"))->text(),
             writable ? picked : CommonUtil::GetDownloadsFolder());
    QCOMPARE(UserValue(QStringLiteral("DownPathTarget")).toString(), writable ? picked : QString());
    QVERIFY(!UserValue(QStringLiteral("DownPathRouting")).isValid());
}

// Each of the four folders gets a 300 KiB file. Only the first three count and get cleared: 3 ×
// 300 × 1024 = 921600 bytes shows as "900.00KB". The file folder keeps its file, and the size then
// reads "0.00MB".
void TestConfig::fileClearCache()
{
    const QStringList cleared = {CommonUtil::GetThumbFolder(), CommonUtil::GetImageFolder(),
                                 CommonUtil::GetClipFolder()};
    for (const QString& folder : cleared + QStringList{CommonUtil::GetFileFolder()}) {
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/kept.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300 * 1024, 'x'));
    }
    auto* page = new MCPageFile(area_.get());
    area_->show();
    page->show();
    auto* button = Child<QAbstractButton>(page, QStringLiteral("cacheClearButton_"));
    // The size shows up only after a moment, so the comparison retries.
    QTRY_COMPARE(button->text(), QStringLiteral("Clear cache (900.00KB)"));
    button->click();
    for (const QString& folder : cleared)
        QVERIFY2(!QFile::exists(folder + QStringLiteral("/kept.bin")), qPrintable(folder));
    QVERIFY(QFile::exists(CommonUtil::GetFileFolder() + QStringLiteral("/kept.bin")));
    QTRY_COMPARE(button->text(), QStringLiteral("Clear cache (0.00MB)"));
}

// The auto-accept row shows in edition 2 and in 3 without the document store. The document-store
// folder shows only in 3 with the store, and edition 4 shows neither.
void TestConfig::fileEditions_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<bool>("documentStore");
    QTest::addColumn<bool>("acceptShown");
    QTest::addColumn<bool>("folderShown");
    QTest::newRow("2") << 2 << true << true << false;
    QTest::newRow("3 with the store") << 3 << true << false << true;
    QTest::newRow("3 without") << 3 << false << true << false;
    QTest::newRow("4") << 4 << true << false << false;
}

void TestConfig::fileEditions()
{
    QFETCH(int, edition);
    QFETCH(bool, documentStore);
    QFETCH(bool, acceptShown);
    QFETCH(bool, folderShown);
    UseEdition(edition);
    host_->documentStore = documentStore;
    auto* page = new MCPageFile(area_.get());
    area_->show();
    page->show();
    QCOMPARE(Child<QWidget>(page, QStringLiteral("widget_3"))->isVisible(), acceptShown);
    QCOMPARE(Child<QWidget>(page, QStringLiteral("vornPathEdit_"))->isVisible(), folderShown);
    QCOMPARE(Child<QWidget>(page, QStringLiteral("vornPathLabel_"))->isVisible(), folderShown);
}

// The folder field starts with its default text, and focusing it selects the whole text a moment
// later. Return is swallowed without storing, and only the keypad's Enter stores VornPathTarget.
// activateWindow lets the field take focus.
void TestConfig::fileDocumentStoreFolder()
{
    UseEdition(3);
    host_->documentStore = true;
    auto* page = new MCPageFile(area_.get());
    area_->show();
    area_->activateWindow();
    page->show();
    auto* folder = Child<QLineEdit>(page, QStringLiteral("vornPathEdit_"));
    QCOMPARE(folder->text(), QStringLiteral("VORN\\공용업무함"));
    folder->setFocus();
    QTRY_COMPARE(folder->selectedText(), folder->text());  // the whole text, after a moment
    folder->setText(QStringLiteral("VORN/team"));
    QVERIFY(!UserValue(QStringLiteral("VornPathTarget")).isValid());
    QTest::keyClick(folder, Qt::Key_Return);  // swallowed: nothing stored
    QVERIFY(!UserValue(QStringLiteral("VornPathTarget")).isValid());
    QTest::keyClick(folder, Qt::Key_Enter);  // the keypad's key finishes the editing
    QCOMPARE(UserValue(QStringLiteral("VornPathTarget")).toString(), QStringLiteral("VORN/team"));

    // Signed out with the field still being edited: the next account's settings stay untouched.
    folder->setText(QStringLiteral("VORN/other"));
    CreateUserConfig(QStringLiteral("aiko@vrel.example"));
    UserConfig::GetInstance()->clear();
    area_.reset();
    QVERIFY(!UserValue(QStringLiteral("VornPathTarget")).isValid());
}

namespace {

// An id of 0 makes a team header row, as at rows 0 and 3 of ShowGroupPage; the alert record is
// tagged with the same id as the group.
feedgroups_info Group(quint64 team, quint64 id, const char* name, int alertType, bool feed, bool reply, bool watch)
{
    feedgroups_info info;
    info.team = team;
    info.feedgroup = id;
    info.groupname = QString::fromUtf8(name);
    info.watchfeed = watch;
    info.alert.feedgroup = id;
    info.alert.alerttype = alertType;
    info.alert.alertfeed = feed;
    info.alert.alertreply = reply;
    return info;
}

}  // namespace

// Six sample rows: team 7's header and two groups, team 8's header and one group, then one more
// team 7 group. A test's own extra groups go after them.
MCPageGroup* TestConfig::ShowGroupPage()
{
    // Groups a test put there stand after the sample ones.
    const QVector<feedgroups_info> more = host_->groups;
    host_->groups = {Group(7, 0, "Vrel Labs", 0, false, false, false),
                     Group(7, 9000000000001, "Launch crew", 1, true, false, true),
                     Group(7, 9000000000002, "Announcements", 2, true, true, true),
                     Group(8, 0, "Harbor Works", 0, false, false, false),
                     Group(8, 9000000000003, "Dock talk", 1, false, false, false),
                     Group(7, 9000000000004, "Late joiners", 1, true, true, true)};
    host_->groups += more;
    auto* page = new MCPageGroup(area_.get());
    // Keeps the parent at the same size as init sets it, so the list's rows and scrolling match
    // across tests.
    area_->resize(560, 400);
    area_->show();
    page->show();
    return page;
}

void TestConfig::groupRows()
{
    MCPageGroup* page = ShowGroupPage();
    FeedGroupsAlertListWidget* list = page->List();
    // The tester checks the model's consistency for as long as it lives, i.e. this whole test.
    QAbstractItemModelTester tester(list->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(list->Model()->rowCount(), 6);
    QVERIFY(list->Model()->data(list->Model()->index(0), FeedGroupsAlertModel::FirstHeaderRole).toBool());
    QVERIFY(!list->Model()->data(list->Model()->index(3), FeedGroupsAlertModel::FirstHeaderRole).toBool());
    QVERIFY(list->Model()->data(list->Model()->index(5), FeedGroupsAlertModel::LastRowRole).toBool());
    // Type 2: only "Watch feed" opens.
    QVERIFY(!list->OpenChoice(2, FeedGroupsAlertModel::kFeed, false));
    QVERIFY(!list->OpenChoice(2, FeedGroupsAlertModel::kReply, false));
    QVERIFY(list->OpenChoice(2, FeedGroupsAlertModel::kWatch, false));
    QVERIFY(!list->OpenChoice(0, FeedGroupsAlertModel::kWatch, false));  // a header has none
    // The 64-bit id reaches the model whole.
    QCOMPARE(list->Model()->RowOf(9000000000003), 4);
    // The news-feed option stays hidden unless beta is on, as groupNewsFeedOption sets.
    QVERIFY(!page->findChild<QSkinCheckButton*>(QStringLiteral("hideGroupsCheck_"))->isVisible());
}

// Entry 0 is watch on. Row 2 watching and picking 1 sends watchfeed 0. Row 1's new-post choice,
// picking 1, sends both alerts off with watch on. Picking row 1's current entry sends nothing.
void TestConfig::groupChoice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("watch on a type-2 row") << 2 << int(FeedGroupsAlertModel::kWatch) << 1
                                          << QByteArray("{\"watchfeed\":0}");
    QTest::newRow("new post on a type-1 row") << 1 << int(FeedGroupsAlertModel::kFeed) << 1
                                             << QByteArray("{\"alertfeed\":0,\"alertreply\":0,\"watchfeed\":1}");
    QTest::newRow("the current entry") << 1 << int(FeedGroupsAlertModel::kWatch) << 0 << QByteArray();
}

void TestConfig::groupChoice()
{
    QFETCH(int, row);
    QFETCH(int, choice);
    QFETCH(int, picked);
    QFETCH(QByteArray, body);
    Answer done;
    done.status = 204;
    service_.Script(Role::Edge, "PUT", QStringLiteral("/v\\d+/feedgroup/\\d+"), done);
    MsgBoxRecorder shown;
    MCPageGroup* page = ShowGroupPage();
    FeedGroupsAlertListWidget* list = page->List();
    const quint64 id = list->Model()->Record(row).feedgroup;
    QVERIFY(list->OpenChoice(row, choice, false));
    QComboBox* editor = list->Editor();
    // Setting the index alone never emits activated, which only user picks send, so the test emits
    // it itself after the index is set.
    editor->setCurrentIndex(picked);
    emit editor->activated(picked);
    if (body.isEmpty()) {
        QVERIFY(NothingReached(service_, Role::Edge));
        return;
    }
    // The PUT goes to the row's own 64-bit id with the compact body from the row. Then the host
    // updates that group, the alert store has its record, and the host's record, the model row and
    // the store agree.
    QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000 * TimeFactor()));
    const auto sent = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v\\d+/feedgroup/\\d+"));
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().target.endsWith("/feedgroup/" + QByteArray::number(id)));
    QCOMPARE(QJsonDocument::fromJson(sent.first().body).toJson(QJsonDocument::Compact), body);
    QTRY_COMPARE(host_->calls, QStringList{QStringLiteral("update:%1").arg(id)});
    const FeedGroupAlert* stored = AlertStore::GetInstance()->FindFeedGroupAlert(id);
    QVERIFY(stored);
    feedgroups_info tab;
    QVERIFY(host_->GetFeedGroupInfo(id, &tab));
    QCOMPARE(tab.watchfeed, list->Model()->Record(row).watchfeed);
    QCOMPARE(tab.alert.alertfeed, list->Model()->Record(row).alert.alertfeed);
    QCOMPARE(stored->alertfeed, tab.alert.alertfeed);
    QVERIFY(shown.calls.isEmpty());
}

// 200 fails like 500 because only 204 counts as success for this call. The last row also removes
// the group from the host first.
void TestConfig::groupChoiceFails_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("tabKeepsTheGroup");
    QTest::newRow("500") << 500 << true;
    QTest::newRow("200") << 200 << true;  // the library takes only 204 for this call
    QTest::newRow("500, the feed tab without the group") << 500 << false;
}

void TestConfig::groupChoiceFails()
{
    QFETCH(int, status);
    QFETCH(bool, tabKeepsTheGroup);
    Answer refused;
    refused.status = status;
    service_.Script(Role::Edge, "PUT", QStringLiteral("/v\\d+/feedgroup/\\d+"), refused);
    MsgBoxRecorder shown;
    MCPageGroup* page = ShowGroupPage();
    FeedGroupsAlertListWidget* list = page->List();
    if (!tabKeepsTheGroup) {
        // The feed tab dropped its record meanwhile: the row goes back to what it showed before.
        host_->groups.erase(std::remove_if(host_->groups.begin(), host_->groups.end(),
                                           [](const feedgroups_info& group) { return group.feedgroup == 9000000000003; }),
                            host_->groups.end());
    }
    QSignalSpy changed(list->Model(), &QAbstractItemModel::dataChanged);
    // Row 4 is the team 8 group with watching off; picking entry 0 switches it on at once. After
    // the failure notice the row is back to off, the host was not updated and the store has no
    // record.
    QVERIFY(list->OpenChoice(4, FeedGroupsAlertModel::kWatch, false));
    list->Editor()->setCurrentIndex(0);
    emit list->Editor()->activated(0);
    QCOMPARE(list->Model()->Record(4).watchfeed, true);
    QTRY_COMPARE(shown.Texts(), QStringList{QStringLiteral("Notice/Unknown error occurred.")});
    QCOMPARE(list->Model()->Record(4).watchfeed, false);  // back as it was before the change
    QVERIFY(host_->calls.isEmpty());
    QVERIFY(!AlertStore::GetInstance()->FindFeedGroupAlert(9000000000003));
}

void TestConfig::groupHeaderFolds()
{
    MCPageGroup* page = ShowGroupPage();
    FeedGroupsAlertListWidget* list = page->List();
    const QRect header = list->visualRect(list->Model()->index(0));
    // A click 100 px left of the header's centre folds every team 7 group, including row 5 after
    // team 8's rows, while row 4 stays visible.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, header.center() - QPoint(100, 0));
    // Every group of team 7 folds, also the one after the other team's rows.
    QCOMPARE(QVector<bool>({list->isRowHidden(1), list->isRowHidden(2), list->isRowHidden(4), list->isRowHidden(5)}),
             QVector<bool>({true, true, false, true}));
    // A second click on the same spot shows the folded rows again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, header.center() - QPoint(100, 0));
    QVERIFY(!list->isRowHidden(1) && !list->isRowHidden(5));
    // A click on a group row's name changes nothing.
    const QRect group = list->visualRect(list->Model()->index(1));
    // A click on a group's name, 20 px in, opens no choice and sends nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(group.left() + 20, group.center().y()));
    QVERIFY(!list->Editor());
    QVERIFY(NothingReached(service_, Role::Edge, 0));
}

void TestConfig::groupWheelOverDropDown()
{
    // Thirty more rows make the list long enough to scroll.
    for (int i = 0; i < 30; ++i)
        host_->groups.append(Group(8, 9000000000100 + i, "More", 1, true, true, true));
    MCPageGroup* page = ShowGroupPage();
    FeedGroupsAlertListWidget* list = page->List();
    QVERIFY(list->OpenChoice(1, FeedGroupsAlertModel::kWatch, false));
    QPointer<QComboBox> editor = list->Editor();
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    const int before = list->verticalScrollBar()->value();
    // A delta of -120 is one wheel notch downward. Sent to the open choice, it scrolls the list
    // instead of changing the row's entry. The choice then closes, which the guarded pointer shows
    // by turning null.
    QWheelEvent wheel(QPointF(10, 10), editor->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(editor, &wheel);
    QVERIFY(list->verticalScrollBar()->value() > before);
    QCOMPARE(list->Model()->Record(1).watchfeed, true);
    QTRY_VERIFY(!editor);
}

void TestConfig::groupNewsFeedOption()
{
    // Beta shows the news-feed option. Ticking it stores the setting and asks the host to reload
    // the news feed.
    GlobalConfig::GetInstance()->SetBeta(true);
    MCPageGroup* page = ShowGroupPage();
    auto* box = page->findChild<QSkinCheckButton*>(QStringLiteral("hideGroupsCheck_"));
    QVERIFY(box->isVisible());
    box->click();
    QCOMPARE(UserValue(QStringLiteral("HideNoNotiGroupsOnNewsFeed")).toBool(), true);
    QCOMPARE(host_->calls, QStringList{QStringLiteral("news")});
}

// The dialog has a fixed 560 × 450 size and no help button, and opens on tab 0. Each selected page
// fills pageWidget_. The messages page reads its settings only when its tab is first picked. The
// loop saves one picture per tab, and the short wait lets each page settle before the grab.
void TestConfig::dialogOpensOnGeneral()
{
    host_->groups = {Group(7, 0, "Vrel Labs", 0, false, false, false),
                     Group(7, 9000000000001, "Launch crew", 1, true, false, true),
                     Group(7, 9000000000002, "Announcements", 2, true, true, true)};
    UserConfig::GetInstance()->SetEnableQuickChat(true);
    auto* dialog = new MainConfigDlg(area_.get());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->size(), QSize(560, 450));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Settings"));
    QVERIFY(dialog->findChild<QAbstractButton*>(QStringLiteral("selButton0_"))->isChecked());
    QVERIFY(dialog->findChild<MCPageGeneral*>()->isVisible());
    QVERIFY(!dialog->findChild<MCPageChat*>()->isVisible());
    QWidget* area = dialog->findChild<QWidget*>(QStringLiteral("pageWidget_"));
    QCOMPARE(dialog->findChild<MCPageGeneral*>()->size(), area->size());
    // The messages page reads its settings at its first selection only.
    auto* quick = dialog->findChild<QAbstractButton*>(QStringLiteral("chattQuickCheck_"));
    QVERIFY(!quick->isChecked());
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("selButton3_")), Qt::LeftButton);
    QVERIFY(dialog->findChild<MCPageChat*>()->isVisible());
    QVERIFY(!dialog->findChild<MCPageGeneral*>()->isVisible());
    QVERIFY(quick->isChecked());
    QCOMPARE(dialog->findChild<MCPageChat*>()->size(), area->size());
    // What each page looks like, for a person to check.
    const QString shots = QDir::homePath() + QStringLiteral("/shots");
    QDir().mkpath(shots);
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("selButton%1_").arg(i)), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(dialog->grab().save(shots + QStringLiteral("/settings-%1.png").arg(i)));
    }
}

void TestConfig::dialogTextsFit_data()
{
    QTest::addColumn<int>("tab");
    const char* const names[] = {"General", "Notifications", "Groups", "Messages", "File"};
    for (int tab = 0; tab < 5; ++tab)
        QTest::newRow(names[tab]) << tab;
}

// With the font in use every option of every tab shows its whole text inside the dialog: no box
// or choice narrower than its text or past the page's edge, no caption cut below its last line.
void TestConfig::dialogTextsFit()
{
    // The dialog is deleted at the end of each row. Hidden controls and controls without text are
    // skipped. For each button, painted text may pass its width by at most half a pixel, and the
    // button must be at least its size hint and end inside the page area. Word-wrapped labels must
    // be as tall as heightForWidth asks at their width.
    QFETCH(int, tab);
    std::unique_ptr<MainConfigDlg> dialog(new MainConfigDlg(area_.get()));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("selButton%1_").arg(tab)), Qt::LeftButton);
    // The layout requests the page's fitting posted, as before any painting.
    QTest::qWait(50);
    // The tab's own caption must also fit its button.
    auto* tabButton = dialog->findChild<FGConfigTabButton*>(QStringLiteral("selButton%1_").arg(tab));
    QVERIFY2(tabButton->CaptionWidth() <= tabButton->width(), qPrintable(tabButton->text()));
    QWidget* area = dialog->findChild<QWidget*>(QStringLiteral("pageWidget_"));
    for (QAbstractButton* button : area->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        const QRect place(button->mapTo(area, QPoint(0, 0)), button->size());
        // What it paints stays inside it.
        PaintRecorder painted(button->size());
        button->render(&painted);
        for (const Painted::Text& text : painted.painted.texts)
            QVERIFY2(text.box.right() <= button->width() + 0.5,
                     qPrintable(QStringLiteral("%1 paints \"%2\" to %3 of %4").arg(button->objectName(), text.text)
                                    .arg(text.box.right()).arg(button->width())));
        QVERIFY2(button->width() >= button->sizeHint().width() && place.right() < area->width() &&
                     button->height() >= button->sizeHint().height() && place.bottom() < area->height(),
                 qPrintable(QStringLiteral("%1 \"%2\": %3 x %4 at %5, %6, needs %7 x %8")
                                .arg(button->objectName(), button->text())
                                .arg(button->width()).arg(button->height()).arg(place.x()).arg(place.y())
                                .arg(button->sizeHint().width()).arg(button->sizeHint().height())));
    }
    for (QLabel* label : area->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->wordWrap())
            continue;
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QStringLiteral("%1 \"%2\": %3 high, needs %4").arg(label->objectName(), label->text())
                                .arg(label->height()).arg(label->heightForWidth(label->width()))));
    }
}

// With delete-on-close set, Escape deletes the dialog, which the guarded pointer shows by turning
// null. A new dialog opens on tab 0 again, although the last one was on tab 4.
void TestConfig::dialogEscapeDestroys()
{
    QPointer<MainConfigDlg> dialog = new MainConfigDlg(area_.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("selButton4_")), Qt::LeftButton);
    dialog->activateWindow();
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
    dialog = new MainConfigDlg(area_.get());
    QVERIFY(dialog->findChild<QAbstractButton*>(QStringLiteral("selButton0_"))->isChecked());
}

// Picking Japanese on the general page retranslates the whole dialog: title, tabs, and labels and
// boxes on pages that were never selected.
void TestConfig::dialogLanguageSwitch()
{
    auto* dialog = new MainConfigDlg(area_.get());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->findChild<QComboBox*>(QStringLiteral("languageCombo_"))->setCurrentIndex(2);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("ja:Settings"));
    const QStringList tabs = {QStringLiteral("General"), QStringLiteral("Notifications"), QStringLiteral("Groups"),
                              QStringLiteral("Messages"), QStringLiteral("File")};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(dialog->findChild<QAbstractButton*>(QStringLiteral("selButton%1_").arg(i))->text(),
                 QStringLiteral("ja:") + tabs.at(i));
    }
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("soundLabel_"))->text(), QStringLiteral("ja:Sound"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("groupAlertLabel_"))->text(),
             QStringLiteral("ja:Group feed Notifications"));
    QCOMPARE(dialog->findChild<QAbstractButton*>(QStringLiteral("chattQuickCheck_"))->text(),
             QStringLiteral("ja:On(Press CapsLock twice)"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("cacheLabel_"))->text(), QStringLiteral("ja:Cache"));
}

int main(int argc, char** argv)
{
    // The application is built as a LanguageApp before the tests run, which TestConfig::App relies
    // on.
    LanguageApp app(argc, argv);
    TestConfig test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_config.moc"
