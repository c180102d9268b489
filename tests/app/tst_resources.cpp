#include "resources/HolvikResources.h"

#include <QtCore/QFile>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { HolvikInitResources(); }
    void catalogues_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char* lang : {"en", "ko", "ja", "zh", "zh-TW"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void catalogues()
    {
        QFETCH(QString, lang);
        const QString path = QStringLiteral(":/Holvik/Holvik_%1.qm").arg(lang);
        QVERIFY(QFile::exists(path));
        QTranslator translator;
        QVERIFY(translator.load(path));
    }
    void pictures() { QVERIFY(QFile::exists(QStringLiteral(":/Holvik/image/app_icon.png"))); }
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
