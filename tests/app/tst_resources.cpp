#include "resources/HolvikResources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTranslator>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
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
    // Source texts that read as identifiers or word-for-word renderings, as the English catalogue
    // words them.
    void englishRenderings_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("english");
        const char* const rows[][3] = {
            {"HeadWidget", "%0Y %1M %2D %3", "%2 / %1 / %0 %3"},
            {"HeadWidget", "%0Y %1M %2D", "%2 / %1 / %0"},
            {"HeadWidget", "%0M %1D", "%1 / %0"},
            {"HeadWidget", "%0M %1D %2", "%1 / %0 %2"},
            {"HeadWidget", "%0 before Min", "%0 min ago"},
            {"ChattingDlg", "Total %0Count", "%0 members"},
            {"ChattingDlg", "Select JoinPeoples", "Invite people"},
            {"JoinOtherDlg", "(%0users)", "(%0users)"},
            {"RoomListDlg", "Confirm", "OK"},
            {"RoomMenuWidget", "Confirm", "OK"},
            {"MainWindow", "notice", "Notice"},
            {"HeadWidget", "make team", "Make team"},
            {"HeadWidget", "logout", "Logout"},
            {"HeadWidget", "quit", "Exit"},
            {"HeadWidget", "switch to lock mode", "Switch to lock"},
            {"HeadWidget", "link", "Shortcuts"},
            {"TrayManager", "Log out", "Logout"},
            {"TrayManager", "Quit", "Exit"},
            {"ChangeViewWidget", "Colleagues&Conversations", "Colleagues & Conversations"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row[1]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1])
                                  << QString::fromLatin1(row[2]);
        }
    }
    void englishRenderings()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, english);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
        QCOMPARE(translator.translate(context.toLatin1().constData(), source.toLatin1().constData()), english);
    }
    void pictures() { QVERIFY(QFile::exists(QStringLiteral(":/Holvik/image/app_icon.png"))); }
    // Two resource files naming one path for two files: one of them silently hides the other.
    void everyPathOneFile()
    {
        const QDir folder(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/resources"));
        const QStringList files = folder.entryList({QStringLiteral("*.qrc")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        QHash<QString, QString> source;
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            QString prefix;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("qresource")) {
                    prefix = xml.attributes().value(QLatin1String("prefix")).toString();
                } else if (xml.name() == QLatin1String("file")) {
                    const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                    const QString text = xml.readElementText();
                    const QString path = QDir::cleanPath(QStringLiteral(":/%1/%2").arg(prefix, alias.isEmpty() ? text : alias));
                    const QString from = QDir::cleanPath(folder.filePath(text));
                    QVERIFY2(source.value(path, from) == from,
                             qPrintable(QStringLiteral("%1: %2 and %3").arg(path, source.value(path), from)));
                    source.insert(path, from);
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(name));
        }
    }
    // The tray's pictures are the icon files, with their transparent parts.
    void trayPictures_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* folder : {"", "customer/vrelholvik/"}) {
            for (const char* name : {"icon_main.ico", "icon_logout.ico", "icon_new.ico", "icon_empty.ico", "icon_new_empty.ico"})
                QTest::newRow(qPrintable(QLatin1String(folder) + QLatin1String(name)))
                    << QStringLiteral(":/Holvik/image/%1%2").arg(QLatin1String(folder), QLatin1String(name));
        }
        QTest::newRow("icon_lock.ico") << QStringLiteral(":/Holvik/image/icon_lock.ico");
    }
    void trayPictures()
    {
        QFETCH(QString, path);
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("ico"));
        const QImage picture = reader.read();
        QVERIFY(!picture.isNull());
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    }
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
