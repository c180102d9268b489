// The guide card of an empty feed page and the feed-group balloon: texts by kind and edition,
// escaping, the button's action, the card's height, a language change, the balloon's close.

#include "FeedFixture.h"

#include "app/UserConfig.h"
#include "feed/list/BalloonFeedGroupGuide.h"
#include "feed/list/FeedListGuideItemWidget.h"
#include "platform/DesktopShell.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QSettings>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace FeedFixture;

// Drives FeedListGuideItemWidget and BalloonFeedGroupGuide directly with the fixture's team and a
// RecordingHost. It checks the texts per edition and kind, button clicks routed to the host, the
// card's height snapping, and the balloon's stored dismissal.
class TestFeedGuides : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        // A user configuration is created once for the whole run, because the balloon test writes
        // its setting there.
        CreateUserConfig(QStringLiteral("feed-guides@vrel.example"));
    }

    void init()
    {
        // Restores the team name "Alpha" after the escaping test renames it, and a fresh host
        // empties calls so each test sees only its own requests.
        StoreOrganisation();
        host_ = RecordingHost();
    }

    void texts_data()
    {
        // Only edition 0 adds the "See more" link, and a non-zero team prefixes the team sentence.
        // Kind 7 matches neither guide, so everything stays empty.
        QTest::addColumn<int>("edition");
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint64>("team");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("link");
        QTest::newRow("kind 0, edition 0") << 0 << 0 << quint64(0)
                                           << QStringLiteral("Create a group feed,\nand make the most of your work. See more")
                                           << QStringLiteral("Create a group feed") << true;
        QTest::newRow("kind 0, another edition") << 4 << 0 << quint64(0)
                                                 << QStringLiteral("Create a group feed,\nand make the most of your work.")
                                                 << QStringLiteral("Create a group feed") << false;
        QTest::newRow("kind 0 with a team") << 4 << 0 << kTeam
                                            << QStringLiteral("You have created the Alpha team.\nCreate a group feed,\n"
                                                              "and make the most of your work.")
                                            << QStringLiteral("Create a group feed") << false;
        QTest::newRow("kind 1") << 0 << 1 << kTeam
                                << QStringLiteral("Now you can write a post.\nShare videos, images and files about your work,\n"
                                                  "and share your thoughts with likes and comments.")
                                << QStringLiteral("Write the first post") << false;
        QTest::newRow("other kind") << 0 << 7 << kTeam << QString() << QString() << false;
    }
    void texts()
    {
        QFETCH(int, edition);
        QFETCH(int, kind);
        QFETCH(quint64, team);
        auto* config = new EditionConfig;
        config->editionType_ = edition;
        EditionConfig::InstallForTest(config);
        FeedListGuideItemWidget card;
        card.SetKind(kind);
        card.SetTeam(team);
        // Before the card is first shown, neither the document nor the button holds any text.
        QVERIFY(card.Document().isEmpty());
        QVERIFY(card.CreateButton()->text().isEmpty());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QString plain = card.Document().toPlainText();
        // Line breaks come back from toPlainText as QChar::LineSeparator, and mapping them to '\n'
        // lets the expected texts use plain newlines.
        plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
        QTEST(plain, "text");
        QTEST(card.CreateButton()->text(), "button");
        QTEST(card.GuideText().contains(QStringLiteral("<a href=")), "link");
        // A default edition is put back so later tests don't inherit this row's edition.
        EditionConfig::InstallForTest(new EditionConfig);
    }

    void namesAreEscapedAndLinksGoThroughThePolicy()
    {
        // The team name mixes markup and a link; it must show literally in the document.
        StoreOrganisation(QStringLiteral("<b>x</b><a href=\"file:///etc/passwd\">y</a>"));
        FeedListGuideItemWidget card;
        card.SetKind(0);
        card.SetTeam(kTeam);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QVERIFY(card.Document().toPlainText().startsWith(
            QStringLiteral("You have created the <b>x</b><a href=\"file:///etc/passwd\">y</a> team.")));
        // Finding no "<a " in the raw guide text shows the name's markup was escaped rather than
        // turned into an anchor.
        QCOMPARE(card.GuideText().count(QStringLiteral("<a ")), 0);
    }

    void buttonActions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("kind 0") << 0 << QStringList{QStringLiteral("ShowCreateFeedGroupDlg:1")};
        QTest::newRow("kind 1") << 1 << QStringList{QStringLiteral("ShowAddNewFeedDlg")};
        // Kind 5 has no button action, so no host call is expected.
        QTest::newRow("other") << 5 << QStringList();
    }
    void buttonActions()
    {
        QFETCH(int, kind);
        FeedListGuideItemWidget card;
        card.SetHost(&host_);
        card.SetKind(kind);
        // With kind 0, the team index reaches ShowCreateFeedGroupDlg, giving ":1".
        card.SetTeam(kTeam);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QTest::mouseClick(card.CreateButton(), Qt::LeftButton);
        QTEST(host_.calls, "calls");
    }

    void heightFollowsTheText()
    {
        FeedListGuideItemWidget card;
        card.SetKind(1);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // Asked for only 10 px, the card takes its own height from the text, and that height
        // becomes the reference.
        card.resize(400, 10);
        const int wanted = card.height();
        QVERIFY(wanted > 150);
        // Within 5 px of the wanted height nothing changes; further away it comes back.
        card.resize(400, wanted + 5);
        QCOMPARE(card.height(), wanted + 5);
        card.resize(400, wanted - 5);
        QCOMPARE(card.height(), wanted - 5);
        card.resize(400, wanted + 6);
        QCOMPARE(card.height(), wanted);
        // A far larger height snaps back to the text's height as well.
        card.resize(400, 1000);
        QCOMPARE(card.height(), wanted);
    }

    void sampleBarStaysAfterALanguageChange()
    {
        FeedListGuideItemWidget card;
        card.SetKind(0);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // Retranslating must rebuild the sample bar with the same zero counts and disabled
        // buttons, and keep kind 0's texts.
        card.OnLanguageChanged();
        QStringList texts;
        for (QLabel* label : card.SampleLabels())
            texts << label->text();
        QCOMPARE(texts, QStringList({QStringLiteral("Like 0"), QStringLiteral("Comment 0"), QStringLiteral("#000000")}));
        for (QSkinButton* button : card.SampleButtons())
            QVERIFY(!button->isEnabled());
        QCOMPARE(card.CreateButton()->text(), QStringLiteral("Create a group feed"));
        QVERIFY(card.Document().toPlainText().contains(QStringLiteral("Create a group feed,")));
    }

    // ---- Balloon ----

    void balloonCloseIsRememberedAndHides()
    {
        // The stored flag is reset first, so the check after the click shows that closing wrote
        // it.
        UserConfig::GetInstance()->SetBalloonNewGroupFeed(false);
        QWidget tab;
        tab.resize(400, 300);
        auto* balloon = new BalloonFeedGroupGuide(&tab);
        // QPointer notices deletion, so the later check proves closing hides the balloon rather
        // than destroying it.
        const QPointer<BalloonFeedGroupGuide> watched(balloon);
        tab.show();
        balloon->show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        QCOMPARE(balloon->size(), QSize(215, 70));
        // The close button sits 3 px inside the 215 px balloon; right() is inclusive, hence 215 -
        // 3 - 1 = 211.
        QCOMPARE(balloon->CloseButton()->geometry().right(), 215 - 3 - 1);
        QTest::mouseClick(balloon->CloseButton(), Qt::LeftButton);
        QVERIFY(!balloon->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!watched.isNull());
        // Reading the INI file independently proves the flag reached the file and is not only held
        // in memory.
        const QSettings file(UserConfig::GetInstance()->fileName(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("OnceConfig/BalloonNewGroupFeed")).toBool(), true);
        QVERIFY(UserConfig::GetInstance()->BalloonNewGroupFeed());
    }

    void balloonText_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("seeMore");
        QTest::newRow("edition 0") << 0 << true;
        QTest::newRow("another edition") << 4 << false;
    }
    void balloonText()
    {
        QFETCH(int, edition);
        auto* config = new EditionConfig;
        config->editionType_ = edition;
        EditionConfig::InstallForTest(config);
        BalloonFeedGroupGuide balloon;
        // The label's HTML holds white spans, and the underlined "See more" span appears only for
        // edition 0.
        const QString text = balloon.TextLabel()->text();
        QVERIFY(text.contains(QStringLiteral("<span style=\" color:#ffffff;\">Make a group feed per topic,<br/>and talk with its members.<br/></span>")));
        QFETCH(bool, seeMore);
        QCOMPARE(text.contains(QStringLiteral("<span style=\" text-decoration: underline; color:#ffffff;\">See more</span>")),
                 seeMore);
        // With openExternalLinks off, the label does not open links by itself.
        QVERIFY(!balloon.TextLabel()->openExternalLinks());
        EditionConfig::InstallForTest(new EditionConfig);
    }

private:
    // SetUp installs this translator by address for the whole run, so it lives as a member rather
    // than a local.
    QTranslator english_;
    RecordingHost host_;
};

QTEST_MAIN(TestFeedGuides)
#include "tst_feedguides.moc"
