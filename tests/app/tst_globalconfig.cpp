/*
 * Checks GlobalConfig, an INI-backed settings object, both through its accessors and by reading
 * the raw file with a separate QSettings. init installs a fresh EditionConfig, deletes the config
 * folder, and points CommonUtil's hardware-address source at the mac_ member through a lambda, so
 * a slot can change the address mid-run; only then does it create the config instance. cleanup
 * deletes that instance and clears both hooks, so every slot starts from an absent file. The slots
 * cover defaults, file permissions, the encoded login id, the token bound to address and login id,
 * the password tied to the login id, key removal on empty or false values, and the autostart
 * entry.
 */
#include "app/CipherUtil.h"
#include "app/CommonUtilSystem.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "platform/AutostartEntry.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QtTest>

#include <sys/stat.h>

class TestGlobalConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void freshFileDefaults();
    void fileIsOwnerOnly();
    void loginIdStoredAsHexOfBase64();
    void emptyValuesRemoveKeys();
    void tokenBoundToHardwareAddress();
    void tokenWithoutHardwareAddress();
    void tokenOfEarlierVersionsReadByLoginId();
    void passwordNeedsLoginIdAndFollowsIt();
    void textScaleStoredAsText();
    void prevExecuteFalseRemovesKey();
    void autoRunMirrorsAutostartEntry();

private:
    // Read at call time by the lambda installed in init, so assigning it mid-slot changes the
    // address the config sees; an empty value stands for no address.
    QString mac_;
    // Created in init and deleted in cleanup.
    GlobalConfig* config_ = nullptr;
};

void TestGlobalConfig::init()
{
    EditionConfig::InstallForTest(new EditionConfig);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Removing the whole folder keeps values written by an earlier slot out of this one, which
    // freshFileDefaults depends on.
    QDir(folder + QStringLiteral("/VrelHolvik")).removeRecursively();
    mac_ = QStringLiteral("52:54:00:12:34:56");
    // The lambda captures this and returns mac_ at each call, not a copy taken now.
    CommonUtil::SetMacAddressSourceForTest([this] { return mac_; });
    CommonUtil::SetModulePathForTest(QStringLiteral("/opt/holvik dir/Holvik"));
    // GetInstance later returns this same pointer, as freshFileDefaults checks.
    config_ = GlobalConfig::CreateInstance(nullptr);
}

void TestGlobalConfig::cleanup()
{
    delete config_;
    config_ = nullptr;
    // Both hooks are cleared before the object that the lambda captures can go away.
    CommonUtil::SetMacAddressSourceForTest({});
    CommonUtil::SetModulePathForTest(QString());
}

void TestGlobalConfig::freshFileDefaults()
{
    // The file sits two VrelHolvik folders deep under the generic config location whose top folder
    // init removes.
    QVERIFY(config_->fileName().endsWith(QStringLiteral("/VrelHolvik/VrelHolvik/VrelHolvik.ini")));
    QCOMPARE(GlobalConfig::GetInstance(), config_);
    QCOMPARE(config_->AutoLogin(), false);
    // Auto-run is the only flag here whose fresh value is true.
    QCOMPARE(config_->AutoRunOnBoot(), true);
    QCOMPARE(config_->TextScale(), 100);
    QCOMPARE(config_->Language(), QString());
    QCOMPARE(config_->Beta(), false);
    QCOMPARE(config_->PrevExecute(), false);
    QCOMPARE(config_->LoginId(), QString());
    QCOMPARE(config_->AutoLoginToken(), QString());
    QCOMPARE(config_->LoginPassword(), QString());
}

void TestGlobalConfig::fileIsOwnerOnly()
{
    config_->SetLoginId(QStringLiteral("someone"));
    // Flushing writes the file to disk so stat can see it.
    config_->sync();
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(config_->fileName()).constData(), &st), 0);
    // Masking with 0777 keeps only the permission bits: the file must be read/write for its owner
    // alone, and below its folder must be 0700.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    const QString dir = QFileInfo(config_->fileName()).absolutePath();
    QCOMPARE(stat(QFile::encodeName(dir).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
}

void TestGlobalConfig::loginIdStoredAsHexOfBase64()
{
    config_->SetLoginId(QStringLiteral("user1@example.com"));
    config_->sync();
    // A separate reader sees the stored text without GlobalConfig's decoding.
    QSettings raw(config_->fileName(), QSettings::IniFormat);
    const QString stored = raw.value(QStringLiteral("Option/Id")).toString();
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(stored).hasMatch());
    // Stored form is hex of base64 of the cipher; re-encoding the decoded bytes must give the same
    // base64, so the inner layer is canonical base64.
    const QByteArray base64 = QByteArray::fromHex(stored.toLatin1());
    const QByteArray cipher = QByteArray::fromBase64(base64);
    QCOMPARE(cipher.toBase64(), base64);
    // The 17-byte id becomes 32 cipher bytes.
    QCOMPARE(cipher.size(), 32);
    // The same built-in key with argument 3 wraps the token's outer layer in
    // tokenOfEarlierVersionsReadByLoginId.
    QCOMPARE(CipherUtil::DecryptWithBuiltInKey(cipher, 3), QByteArray("user1@example.com"));
    QCOMPARE(config_->LoginId(), QStringLiteral("user1@example.com"));
    QVERIFY(!stored.contains(QStringLiteral("user1")));
}

void TestGlobalConfig::emptyValuesRemoveKeys()
{
    // Each value is written before it is cleared, so the keys exist when the empty setters run;
    // Id, Token and Data hold login id, token and password.
    config_->SetLoginId(QStringLiteral("a"));
    config_->SetAutoLoginToken(QStringLiteral("t"));
    config_->SetLoginPassword(QStringLiteral("p"));
    config_->SetLoginPassword(QString());
    config_->SetAutoLoginToken(QString());
    config_->SetLoginId(QString());
    config_->sync();
    QSettings raw(config_->fileName(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("Option"));
    QVERIFY(!raw.contains(QStringLiteral("Id")));
    QVERIFY(!raw.contains(QStringLiteral("Token")));
    QVERIFY(!raw.contains(QStringLiteral("Data")));
}

void TestGlobalConfig::tokenBoundToHardwareAddress()
{
    config_->SetLoginId(QStringLiteral("user1"));
    config_->SetAutoLoginToken(QStringLiteral("refresh-token-123"));
    QCOMPARE(config_->AutoLoginToken(), QStringLiteral("refresh-token-123"));
    // Under another address the stored token reads as empty instead of failing.
    mac_ = QStringLiteral("52:54:00:aa:bb:cc");
    QCOMPARE(config_->AutoLoginToken(), QString());
    // The read under the wrong address did not wipe the stored value: the first address reads it
    // again.
    mac_ = QStringLiteral("52:54:00:12:34:56");
    QCOMPARE(config_->AutoLoginToken(), QStringLiteral("refresh-token-123"));
}

void TestGlobalConfig::tokenWithoutHardwareAddress()
{
    config_->SetAutoLoginToken(QStringLiteral("kept"));
    // With no address the setter writes nothing, so "kept" survives and returns once the address
    // does.
    mac_.clear();
    config_->SetAutoLoginToken(QStringLiteral("replacement"));  // nothing written
    QCOMPARE(config_->AutoLoginToken(), QString());
    mac_ = QStringLiteral("52:54:00:12:34:56");
    QCOMPARE(config_->AutoLoginToken(), QStringLiteral("kept"));
}

void TestGlobalConfig::tokenOfEarlierVersionsReadByLoginId()
{
    const QString id = QStringLiteral("old-user");
    config_->SetLoginId(id);
    // Two inner forms use this encrypted id as key (third argument 0 or 1); the third uses the raw
    // id bytes.
    const QByteArray idKey = CipherUtil::EncryptWithBuiltInKey(id.toUtf8(), 0);
    const QList<QByteArray> inners = {
        CipherUtil::Encrypt("tok-a", idKey, 0, 1),
        CipherUtil::Encrypt("tok-b", idKey, 1, 1),
        CipherUtil::Encrypt("tok-c", id.toUtf8(), 1, 1),
    };
    const QStringList expected = {QStringLiteral("tok-a"), QStringLiteral("tok-b"),
                                  QStringLiteral("tok-c")};
    for (int i = 0; i < inners.size(); ++i) {
        // Each inner form gets the current outer wrapping: built-in key with argument 3, then
        // base64, then hex.
        const QByteArray stored = CipherUtil::EncryptWithBuiltInKey(inners.at(i), 3).toBase64().toHex();
        // QSettings' own setter stores the text raw, bypassing SetAutoLoginToken.
        config_->setValue(QStringLiteral("Option/Token"), QString::fromLatin1(stored));
        QCOMPARE(config_->AutoLoginToken(), expected.at(i));
    }
    // Without a login id none of these forms can be read back.
    config_->SetLoginId(QString());
    QCOMPARE(config_->AutoLoginToken(), QString());
}

void TestGlobalConfig::passwordNeedsLoginIdAndFollowsIt()
{
    // With no login id the password is neither readable nor stored.
    config_->SetLoginPassword(QStringLiteral("secret"));
    QCOMPARE(config_->LoginPassword(), QString());
    QVERIFY(!config_->contains(QStringLiteral("Option/Data")));

    config_->SetLoginId(QStringLiteral("first"));
    config_->SetLoginPassword(QStringLiteral("secret"));
    QCOMPARE(config_->LoginPassword(), QStringLiteral("secret"));
    // A password stored under one login id reads as empty once the id changes.
    config_->SetLoginId(QStringLiteral("second"));
    QCOMPARE(config_->LoginPassword(), QString());
}

void TestGlobalConfig::textScaleStoredAsText()
{
    // Text that does not parse as an integer reads as 0, not the fresh default of 100.
    config_->setValue(QStringLiteral("Option/TextScale"), QStringLiteral("big"));
    QCOMPARE(config_->TextScale(), 0);
    config_->SetTextScale(125);
    QCOMPARE(config_->TextScale(), 125);
}

void TestGlobalConfig::prevExecuteFalseRemovesKey()
{
    config_->SetPrevExecute(true);
    QCOMPARE(config_->PrevExecute(), true);
    config_->SetPrevExecute(false);
    // false removes the key instead of storing false.
    QVERIFY(!config_->contains(QStringLiteral("Option/PrevExecute")));
    QCOMPARE(config_->PrevExecute(), false);
}

void TestGlobalConfig::autoRunMirrorsAutostartEntry()
{
    const QString entry = AutostartEntry::FilePath(QStringLiteral("VrelHolvik"));
    QVERIFY(entry.endsWith(QStringLiteral("/autostart/VrelHolvik.desktop")));
    config_->SetAutoRunOnBoot(true);
    QCOMPARE(config_->AutoRunOnBoot(), true);
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The module path set in init contains a space, so Exec must quote it to keep it one argument.
    QVERIFY2(text.contains(QStringLiteral("\nExec=\"/opt/holvik dir/Holvik\"\n")), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));

    config_->SetAutoRunOnBoot(false);
    QCOMPARE(config_->AutoRunOnBoot(), false);
    // Turning auto-run off deletes the entry file.
    QVERIFY(!QFileInfo::exists(entry));
}

QTEST_GUILESS_MAIN(TestGlobalConfig)
#include "tst_globalconfig.moc"
