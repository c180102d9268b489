/*
 * Tests UserConfig, the per-login settings object that CreateUserConfig builds and
 * UserConfig::GetInstance returns. The tests cover where its INI file lives, the defaults of an
 * empty file, how stored values read back, enciphered and list entries, lock files, and switching
 * logins. init wipes the settings folder and creates a config for one fixed login before every
 * test, so each test starts from an empty file. WriteRaw puts arbitrary values into the file
 * through the instance's QSettings calls. Calling CreateUserConfig again with the same login
 * reloads the file from disk.
 */
#include "app/CipherUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>

// Test functions run in declaration order. init runs before each one.
class TestUserConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fileLiesBesideGlobalFile();
    void loginIdStaysOneFileName_data();
    void loginIdStaysOneFileName();
    void freshFileGivesDefaults();
    void storedValues_data();
    void storedValues();
    void loadOverwritesCallersValue();
    void groupListCollapseIsEnciphered();
    void groupListSplitSizes();
    void typedRoundTrips();
    void lockFileIsRemovedBeforeWrite();
    void emptyGroupOrKeyWritesNothing();
    void newLoginSwitchesFile();

private:
    QString GlobalFolder() const;
    void WriteRaw(const QString& group, const QString& key, const QVariant& value);
};

QString TestUserConfig::GlobalFolder() const
{
    // The global settings object is used only for its file name, whose folder is where every
    // per-login file must sit.
    const QSettings global(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("VrelHolvik/VrelHolvik"), QStringLiteral("VrelHolvik"));
    return QFileInfo(global.fileName()).absolutePath();
}

// Writes a value behind the object's back, as another version of the program would have.
void TestUserConfig::WriteRaw(const QString& group, const QString& key, const QVariant& value)
{
    // The typed setters are bypassed so any value type can be stored under any key. sync flushes
    // the value so the next CreateUserConfig reads it from disk.
    UserConfig* config = UserConfig::GetInstance();
    config->beginGroup(group);
    config->setValue(key, value);
    config->endGroup();
    config->sync();
}

void TestUserConfig::init()
{
    // The whole settings folder is removed, including other logins' files and lock files, so no
    // test sees another test's leftovers.
    QDir(GlobalFolder()).removeRecursively();
    CreateUserConfig(QStringLiteral("a.b@c.d"));
}

void TestUserConfig::fileLiesBesideGlobalFile()
{
    UserConfig* config = UserConfig::GetInstance();
    QVERIFY(config);
    // userId_ is a static member that holds the login last passed to CreateUserConfig.
    QCOMPARE(UserConfig::userId_, QStringLiteral("a.b@c.d"));
    const QFileInfo file(config->fileName());
    // The file name is the fixed prefix, then the login, then ".ini".
    QCOMPARE(file.fileName(), QStringLiteral("VrelHolvik_a.b@c.d.ini"));
    QCOMPARE(file.absolutePath(), GlobalFolder());
    // The instance is parented to the application object that QTEST_MAIN creates.
    QCOMPARE(config->parent(), QCoreApplication::instance());

    // A setting is written and synced first, because the file is checked for existence only
    // afterwards.
    config->SetAutoLockTime(5);
    config->sync();
    QVERIFY(file.exists());
    const QFileDevice::Permissions groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // All group and other permission bits must be clear, leaving access to the owner only.
    QCOMPARE(QFile(file.absoluteFilePath()).permissions() & groupOrOther, QFileDevice::Permissions());
    QSettings reread(file.absoluteFilePath(), QSettings::IniFormat);
    // Typed setters write under the MainConfig group, here as the integer 5.
    QCOMPARE(reread.value(QStringLiteral("MainConfig/AutoLockTime")).toInt(), 5);
}

void TestUserConfig::loginIdStaysOneFileName_data()
{
    QTest::addColumn<QString>("loginId");
    // Each login holds a path separator, a parent reference or a line break, yet must still give a
    // single file.
    QTest::newRow("parent") << "../../evil";
    QTest::newRow("slash") << "team/user";
    QTest::newRow("backslash") << "team\\user";
    QTest::newRow("dots") << "..";
    QTest::newRow("newline") << "a\nb";
}

void TestUserConfig::loginIdStaysOneFileName()
{
    QFETCH(QString, loginId);
    CreateUserConfig(loginId);
    UserConfig* config = UserConfig::GetInstance();
    config->SetMaintainLayout(false);
    config->sync();
    const QFileInfo file(config->fileName());
    // The file stays directly in the global folder, keeps the prefix, and no subfolder is created.
    // userId_ still holds the raw login.
    QCOMPARE(file.absolutePath(), GlobalFolder());
    QVERIFY(file.fileName().startsWith(QStringLiteral("VrelHolvik_")));
    QVERIFY(file.exists());
    QCOMPARE(QDir(GlobalFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(UserConfig::userId_, loginId);
}

void TestUserConfig::freshFileGivesDefaults()
{
    UserConfig* c = UserConfig::GetInstance();
    const EditionConfig* e = EditionConfig::GetInstance();
    // The default lock time comes from EditionConfig, and in this setup it is 0.
    QCOMPARE(c->AutoLockTime(), e->defaultAutoLockTime_);
    QCOMPARE(c->AutoLockTime(), 0);
    QCOMPARE(c->EnableQuickChat(), false);
    QCOMPARE(c->OrgSuggestChatting(), false);
    QCOMPARE(c->UserFavorites(), true);
    QCOMPARE(c->TrayOpenType(), 3);
    QCOMPARE(c->PushAnimation(), 1);
    QCOMPARE(c->SystemIdleCheckMin(), 3);
    QCOMPARE(c->DownPathRouting(), true);
    // The download folder default is derived from the home path, not read from the file.
    QCOMPARE(c->DownPathTarget(), QDir::homePath() + QStringLiteral("/Downloads"));
    // Getters that take an argument return it when nothing is stored: "fallback", 2 and true here.
    QCOMPARE(c->VornPathTarget(QStringLiteral("fallback")), QStringLiteral("fallback"));
    QCOMPARE(c->MaintainLayout(), true);
    QCOMPARE(c->MessageSoundOn(), true);
    QCOMPARE(c->ShowExitRoom(), false);
    QCOMPARE(c->FileViewAscentType(2), 2);
    QCOMPARE(c->FileViewFilterOwner(true), true);
    QCOMPARE(c->FileViewListMode(), true);
    QCOMPARE(c->PreviewPaintColor(), QColor(Qt::red));
    QCOMPARE(c->PreviewPaintShape(), 1);
    QCOMPARE(c->ChangeViewPosX(), 0);
    QVERIFY(c->MainWindowGeometry().isEmpty());
    QCOMPARE(c->BalloonNewGroupFeed(), false);
    QCOMPARE(c->FirstFileDownload(), true);
    QCOMPARE(c->FirstWatchSetting(), true);
    QVERIFY(c->GroupListCollapse().isEmpty());
    QVERIFY(c->GroupListSplitSizes().isEmpty());
    // Reading writes nothing: the stored download folder stays empty.
    QVERIFY(!c->contains(QStringLiteral("MainConfig/DownPathTarget")));
    // No getter leaves a settings group open.
    QCOMPARE(c->group(), QString());
}

void TestUserConfig::storedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");
    // A stored 0 or non-numeric text for SystemIdleCheckMin reads as 3, while 7 reads back
    // unchanged.
    QTest::newRow("idle 0 reads 3") << "SystemIdleCheckMin" << QVariant(0) << QVariant(3);
    QTest::newRow("idle 7") << "SystemIdleCheckMin" << QVariant(7) << QVariant(7);
    QTest::newRow("idle text reads 3") << "SystemIdleCheckMin" << QVariant("x") << QVariant(3);
    QTest::newRow("animation 0") << "PushAnimation" << QVariant(0) << QVariant(0);
    QTest::newRow("animation 5") << "PushAnimation" << QVariant(5) << QVariant(5);
    // Non-numeric text reads as 0 for PushAnimation and TrayOpenType, even though TrayOpenType's
    // default is 3.
    QTest::newRow("animation text") << "PushAnimation" << QVariant("abc") << QVariant(0);
    QTest::newRow("lock 2") << "AutoLockTime" << QVariant(2) << QVariant(2);
    QTest::newRow("tray text") << "TrayOpenType" << QVariant("abc") << QVariant(0);
    // The text "false" converts to the boolean false.
    QTest::newRow("bool text false") << "MaintainLayout" << QVariant("false") << QVariant(false);
    QTest::newRow("bool true") << "ShowExitRoom" << QVariant(true) << QVariant(true);
    QTest::newRow("order 7") << "FileViewFilterOrderType" << QVariant(7) << QVariant(7);
    QTest::newRow("download folder") << "DownPathTarget" << QVariant("/srv/in") << QVariant("/srv/in");
}

void TestUserConfig::storedValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    WriteRaw(QStringLiteral("MainConfig"), key, stored);
    CreateUserConfig(QStringLiteral("a.b@c.d"));  // read back from the file
    UserConfig* c = UserConfig::GetInstance();
    QVariant got;
    if (key == QLatin1String("SystemIdleCheckMin"))
        got = c->SystemIdleCheckMin();
    else if (key == QLatin1String("PushAnimation"))
        got = c->PushAnimation();
    else if (key == QLatin1String("AutoLockTime"))
        got = c->AutoLockTime();
    else if (key == QLatin1String("TrayOpenType"))
        got = c->TrayOpenType();
    else if (key == QLatin1String("MaintainLayout"))
        got = c->MaintainLayout();
    else if (key == QLatin1String("ShowExitRoom"))
        got = c->ShowExitRoom();
    else if (key == QLatin1String("FileViewFilterOrderType"))
        got = c->FileViewFilterOrderType(2);
    else if (key == QLatin1String("DownPathTarget"))
        got = c->DownPathTarget();
    // Each branch calls the getter for the row's key. A key with no branch would leave got invalid
    // and fail the comparison.
    QCOMPARE(got, expected);
}

void TestUserConfig::loadOverwritesCallersValue()
{
    UserConfig* c = UserConfig::GetInstance();
    int value = 42;
    // A missing key overwrites the caller's 42 with 0, and "old" with an empty string.
    c->Load_ConfigVal(QStringLiteral("MainConfig"), QStringLiteral("Missing"), value);
    QCOMPARE(value, 0);
    QString text = QStringLiteral("old");
    c->Load_ConfigVal(QStringLiteral("MainConfig"), QStringLiteral("Missing"), text);
    QVERIFY(text.isEmpty());
    WriteRaw(QStringLiteral("MainConfig"), QStringLiteral("Number"), QStringLiteral("12"));
    // A number stored as the text "12" is converted to the integer 12.
    c->Load_ConfigVal(QStringLiteral("MainConfig"), QStringLiteral("Number"), value);
    QCOMPARE(value, 12);
}

void TestUserConfig::groupListCollapseIsEnciphered()
{
    UserConfig* c = UserConfig::GetInstance();
    c->SetGroupListCollapse({12, 5});
    c->sync();

    // Stored as lower-case hex of base64 of the ciphertext of "12|5|" under key variant 3.
    QSettings raw(c->fileName(), QSettings::IniFormat);
    const QByteArray stored = raw.value(QStringLiteral("MainConfig/GroupListCollapse")).toByteArray();
    // Encryption under the built-in key is compared byte for byte, so the same input must always
    // give the same stored value.
    QCOMPARE(stored, CipherUtil::EncryptWithBuiltInKey("12|5|", 3).toBase64().toHex());
    // The hex digits must be lower case.
    QCOMPARE(stored, stored.toLower());
    QCOMPARE(CipherUtil::DecryptWithBuiltInKey(QByteArray::fromBase64(QByteArray::fromHex(stored)), 3),
             QByteArray("12|5|"));

    CreateUserConfig(QStringLiteral("a.b@c.d"));
    // Reloading decodes the stored value back to the same IDs in the same order.
    QCOMPARE(UserConfig::GetInstance()->GroupListCollapse(), (QVector<quint64>{12, 5}));

    // Setting an empty list removes the key instead of storing an empty value.
    UserConfig::GetInstance()->SetGroupListCollapse({});
    UserConfig::GetInstance()->sync();
    QVERIFY(!UserConfig::GetInstance()->contains(QStringLiteral("MainConfig/GroupListCollapse")));
    QVERIFY(UserConfig::GetInstance()->GroupListCollapse().isEmpty());
}

void TestUserConfig::groupListSplitSizes()
{
    UserConfig* c = UserConfig::GetInstance();
    c->SetGroupListSplitSizes({100, 300});
    // No sync is called. Replacing the instance is enough to write the sizes to disk.
    CreateUserConfig(QStringLiteral("a.b@c.d"));
    QCOMPARE(UserConfig::GetInstance()->GroupListSplitSizes(), (QList<int>{100, 300}));
    UserConfig::GetInstance()->SetGroupListSplitSizes({7});
    CreateUserConfig(QStringLiteral("a.b@c.d"));
    QCOMPARE(UserConfig::GetInstance()->GroupListSplitSizes(), (QList<int>{7}));
    // Unreadable text makes the getter return an empty list right away, without a reload.
    WriteRaw(QStringLiteral("MainConfig"), QStringLiteral("GroupListSplitSizes"), QStringLiteral("abc"));
    QVERIFY(UserConfig::GetInstance()->GroupListSplitSizes().isEmpty());
}

void TestUserConfig::typedRoundTrips()
{
    UserConfig* c = UserConfig::GetInstance();
    // The explicit length of 4 keeps the embedded zero byte and 0xff in the value.
    const QByteArray geometry("\x01\x02\x00\xff", 4);
    c->SetMainWindowGeometry(geometry);
    c->SetPreviewPaintColor(QColor(10, 20, 30));
    // The largest quint64 must survive the round trip unchanged.
    c->SetFileViewSelectedTeam(Q_UINT64_C(18446744073709551615));
    c->SetNoticeCheckedTime(QStringLiteral("2026-03-07T15:04:05"));
    c->SetLastOpenDirPath(QStringLiteral("/home/u/Bilder"));
    c->SetChangeViewPosX(-20);
    c->SetFirstWatchSetting(false);
    c->SetBalloonNewGroupFeed(true);
    CreateUserConfig(QStringLiteral("a.b@c.d"));
    c = UserConfig::GetInstance();
    QCOMPARE(c->MainWindowGeometry(), geometry);
    QCOMPARE(c->PreviewPaintColor(), QColor(10, 20, 30));
    QCOMPARE(c->FileViewSelectedTeam(), Q_UINT64_C(18446744073709551615));
    QCOMPARE(c->NoticeCheckedTime(), QStringLiteral("2026-03-07T15:04:05"));
    QCOMPARE(c->LastOpenDirPath(), QStringLiteral("/home/u/Bilder"));
    QCOMPARE(c->ChangeViewPosX(), -20);
    QCOMPARE(c->FirstWatchSetting(), false);
    QCOMPARE(c->BalloonNewGroupFeed(), true);
    QSettings raw(c->fileName(), QSettings::IniFormat);
    // These two flags are stored in the OnceConfig and Information groups, not in MainConfig.
    QVERIFY(raw.contains(QStringLiteral("OnceConfig/BalloonNewGroupFeed")));
    QVERIFY(raw.contains(QStringLiteral("Information/FirstWatchSetting")));
}

void TestUserConfig::lockFileIsRemovedBeforeWrite()
{
    UserConfig* c = UserConfig::GetInstance();
    // The lock file path is the settings file name plus ".lock".
    const QString lockPath = c->fileName() + QStringLiteral(".lock");
    // Other files that merely look like locks are never touched.
    const QString otherLock = GlobalFolder() + QStringLiteral("/VrelHolvik_other.ini.lock");
    // Both lock files are created with some content before any setting is written.
    for (const QString& path : {lockPath, otherLock}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12345\n");
    }
    c->SetShowExitRoom(true);
    // The setter removes this login's lock file right away, before sync, while the other lock file
    // stays.
    QVERIFY(!QFileInfo::exists(lockPath));
    QVERIFY(QFileInfo::exists(otherLock));
    c->sync();
    // After sync, a separate QSettings reads the value from the file.
    QCOMPARE(QSettings(c->fileName(), QSettings::IniFormat).value(QStringLiteral("MainConfig/ShowExitRoom")).toBool(), true);
}

void TestUserConfig::emptyGroupOrKeyWritesNothing()
{
    UserConfig* c = UserConfig::GetInstance();
    const QString lockPath = c->fileName() + QStringLiteral(".lock");
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    // An empty group or an empty key writes no value and leaves the lock file in place.
    c->Save_ConfigVal(QString(), QStringLiteral("Key"), 1);
    c->Save_ConfigVal(QStringLiteral("MainConfig"), QString(), 1);
    QVERIFY(QFileInfo::exists(lockPath));
    QCOMPARE(c->allKeys(), QStringList());
    QFile::remove(lockPath);
}

void TestUserConfig::newLoginSwitchesFile()
{
    CreateUserConfig(QStringLiteral("one"));
    // The value is not synced. It reaches the file for login "one" only when the next
    // CreateUserConfig replaces the instance.
    UserConfig::GetInstance()->SetAutoLockTime(5);  // left pending: written when replaced
    CreateUserConfig(QStringLiteral("two"));
    UserConfig* c = UserConfig::GetInstance();
    QVERIFY(c->fileName().endsWith(QStringLiteral("/VrelHolvik_two.ini")));
    // The new login starts from its own empty file, so the lock time is the default 0.
    QCOMPARE(c->AutoLockTime(), 0);
    c->SetAutoLockTime(10);
    // Reading the file of login "one" directly shows the 5 written when that instance was
    // replaced.
    QCOMPARE(QSettings(GlobalFolder() + QStringLiteral("/VrelHolvik_one.ini"), QSettings::IniFormat)
                 .value(QStringLiteral("MainConfig/AutoLockTime")).toInt(), 5);
    CreateUserConfig(QStringLiteral("one"));
    QCOMPARE(UserConfig::GetInstance()->AutoLockTime(), 5);
    CreateUserConfig(QStringLiteral("two"));
    // The 10 set for login "two" was written when login "one" was created again, so each login
    // keeps its own value.
    QCOMPARE(UserConfig::GetInstance()->AutoLockTime(), 10);
}

// An application object is created, which the config instance takes as its parent.
QTEST_MAIN(TestUserConfig)
#include "tst_userconfig.moc"
