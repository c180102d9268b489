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
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
