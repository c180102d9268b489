/*
 * Checks EditionConfig: the product name is constant, the default edition has fixed built-in
 * values, image paths fall back when the resource folder is empty, an INI file can override
 * settings, and the global instance can be swapped. The tests write to the config's fields
 * directly to set up each case.
 */
#include "app/EditionConfig.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

class TestEdition : public QObject
{
    Q_OBJECT

private slots:
    void productNameIgnoresApplicationName();
    void builtInValues();
    void emptyResourceFolderUsesDefaultIcons();
    void editionSettingsReplaceCredentials();
    void instanceIsReplaced();
};

// GetProductName is static, and it must return the same constant even when both the instance's
// applicationName_ and the QCoreApplication name are changed.
void TestEdition::productNameIgnoresApplicationName()
{
    EditionConfig edition;
    edition.applicationName_ = QStringLiteral("SomethingElse");
    QCoreApplication::setApplicationName(QStringLiteral("Another"));
    QCOMPARE(EditionConfig::GetProductName(), QStringLiteral("Holvik"));
}

// Checks the compiled-in values of a freshly built config. The dispatcher host must equal the auth
// host, the version-info URL must use https and end in the fixed file path, and there must be no
// custom data and no launchers.
void TestEdition::builtInValues()
{
    EditionConfig edition;
    QCOMPARE(edition.editionType_, 4);
    QCOMPARE(edition.GetApplicationName(), QStringLiteral("VrelHolvik"));
    QCOMPARE(edition.GetAppGuid(), QStringLiteral("{6A1E0C47-3B9D-4F28-8E55-2D7C90B4A613}"));
    QCOMPARE(edition.GetClientId(), QStringLiteral("vrelcli-pc"));
    QCOMPARE(edition.GetClientSecret(), QStringLiteral("h3cd2gc8au3io2hh"));
    QCOMPARE(edition.GetUrlScheme(), QStringLiteral("holvik-vrelholvik:"));
    QCOMPARE(edition.GetDispatcherHost(), edition.GetAuthHost());
    QVERIFY(edition.GetVersionInfoUrl().startsWith(QStringLiteral("https://")));
    QVERIFY(edition.GetVersionInfoUrl().endsWith(QStringLiteral("/app/VersionInfo.dat")));
    QCOMPARE(edition.p2pPort_, 1417);
    QCOMPARE(edition.GetCustomData(), nullptr);
    QVERIFY(edition.GetLaunchers().isEmpty());
}

// With a resource folder set, the image is looked up under that edition's customer sub-path. When
// the folder is empty, the path drops that part and points at the shared image folder.
void TestEdition::emptyResourceFolderUsesDefaultIcons()
{
    EditionConfig edition;
    QCOMPARE(edition.GetEditionImagePath(QStringLiteral("app_icon.png")),
             QStringLiteral(":/Holvik/image/customer/vrelholvik/app_icon.png"));
    edition.resourceFolder_.clear();
    QCOMPARE(edition.GetEditionImagePath(QStringLiteral("app_icon.png")),
             QStringLiteral(":/Holvik/image/app_icon.png"));
}

// Only the keys present in the [Edition] section replace built-in values, so ClientId keeps its
// default. A relative ExtraCaFile is resolved against the folder that holds the INI file.
void TestEdition::editionSettingsReplaceCredentials()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edition.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Edition]\nClientSecret=other-secret\nExtraCaFile=ca.pem\n");
    file.close();
    EditionConfig edition;
    edition.LoadEditionSettings(path);
    QCOMPARE(edition.GetClientId(), QStringLiteral("vrelcli-pc"));
    QCOMPARE(edition.GetClientSecret(), QStringLiteral("other-secret"));
    QCOMPARE(edition.GetExtraCaFile(), dir.filePath(QStringLiteral("ca.pem")));
}

// InstallForTest makes GetInstance return the given object. CreateInstance must succeed and
// replace it with a fresh default config, which has editionType_ 4.
void TestEdition::instanceIsReplaced()
{
    auto* custom = new EditionConfig;
    custom->editionType_ = 3;
    EditionConfig::InstallForTest(custom);
    QCOMPARE(EditionConfig::GetInstance()->editionType_, 3);
    QVERIFY(EditionConfig::CreateInstance());
    QCOMPARE(EditionConfig::GetInstance()->editionType_, 4);
}

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestEdition)
#include "tst_edition.moc"
