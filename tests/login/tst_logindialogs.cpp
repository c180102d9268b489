// The agreement dialog, the program information window and its licence-notice window, driven
// as a user would; texts read through the compiled-in catalogues.
#include "app/EditionConfig.h"
#include "login/AgreementDlg.h"
#include "login/LicenseDlg.h"
#include "login/VersionDlg.h"
#include "resources/HolvikResources.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTranslator>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextBrowser>

#include <openssl/crypto.h>

namespace {

// The texts of the document drawn in red, in document order.
QStringList RedTexts(QTextDocument* document)
{
    // Walks every block and every fragment in it; a fragment is a run with one character format,
    // so one red phrase broken by a format change comes out as several entries. Only a foreground
    // exactly equal to Qt::red counts.
    QStringList red;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().foreground().color() == QColor(Qt::red))
                red << fragment.text();
        }
    }
    return red;
}

// Fields not set here keep EditionConfig's defaults. init passes its own resource folder, while
// versionText relies on this default one.
EditionConfig* InstallEdition(int type, const QString& resourceFolder = QStringLiteral("customer/vrelholvik/"))
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    edition->resourceFolder_ = resourceFolder;
    EditionConfig::InstallForTest(edition);
    return edition;
}

}  // namespace

class TestLoginDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void agreementAnswers_data();
    void agreementAnswers();
    void agreementPhrasesInRed_data();
    void agreementPhrasesInRed();
    void versionText_data();
    void versionText();
    void licenseWindowOnce();
    void closingProgramInfoClosesLicense();
    void licenseWindowContents();
    void programInfoRaisedNotDoubled();

private:
    // One translator is reused for every test. LoadCatalogue uninstalls it before loading, so at
    // most one catalogue is installed at a time.
    QTranslator translator_;
    void LoadCatalogue(const QString& language);
};

void TestLoginDialogs::initTestCase()
{
    HolvikInitResources();
    // versionText expects this string for edition types 4 and 3. Type 0 expects "ver 3.0" instead.
    QCoreApplication::setApplicationVersion(QStringLiteral("3.9.17.2"));
}

void TestLoginDialogs::init()
{
    // Each test starts from edition type 3 and the English catalogue. agreementPhrasesInRed and
    // versionText change both, so without this a test would see the previous row's language or
    // edition.
    InstallEdition(3, QStringLiteral("customer/sorbatalk/"));
    LoadCatalogue(QStringLiteral("en"));
}

void TestLoginDialogs::LoadCatalogue(const QString& language)
{
    // If load fails, QVERIFY returns from this helper before the translator is reinstalled. The
    // failure is recorded, but the calling test goes on with no catalogue installed.
    QCoreApplication::removeTranslator(&translator_);
    QVERIFY(translator_.load(QStringLiteral(":/Holvik/Holvik_%1.qm").arg(language)));
    QCoreApplication::installTranslator(&translator_);
}

void TestLoginDialogs::agreementAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("Agree") << "agree" << 1;
    QTest::newRow("Enter agrees") << "enter" << 1;
    QTest::newRow("Disagree") << "disagree" << 0;
    QTest::newRow("Esc") << "escape" << 0;
    QTest::newRow("close box") << "close" << 0;
}

void TestLoginDialogs::agreementAnswers()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    AgreementDlg dialog(nullptr);
    // The title and size come from the English catalogue and the type-3 edition that init
    // installed.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("SorbaTalk Plus user guide"));
    QCOMPARE(dialog.size(), QSize(775, 390));
    auto* agree = dialog.findChild<QSkinButton*>(QStringLiteral("agreeButton"));
    auto* disagree = dialog.findChild<QSkinButton*>(QStringLiteral("disagreeButton"));
    QVERIFY(agree && disagree);
    QCOMPARE(agree->text(), QStringLiteral("Agree"));
    QCOMPARE(disagree->text(), QStringLiteral("Disagree"));
    // Agree being the default button is why the Enter row expects 1.
    QVERIFY(agree->isDefault());
    // The action is queued with a zero-delay timer so that it runs inside exec()'s event loop.
    // Done before exec, nothing would end the modal loop.
    QTimer::singleShot(0, &dialog, [&] {
        if (action == QLatin1String("agree"))
            QTest::mouseClick(agree, Qt::LeftButton);
        else if (action == QLatin1String("disagree"))
            QTest::mouseClick(disagree, Qt::LeftButton);
        else if (action == QLatin1String("enter"))
            QTest::keyClick(&dialog, Qt::Key_Return);
        else if (action == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    // Rows that accept expect 1. Disagree, Esc and closing the window expect 0.
    QCOMPARE(dialog.exec(), result);
}

void TestLoginDialogs::agreementPhrasesInRed_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("red");
    // The expected phrases come from AgreementDlg itself, so the fragments must match them in
    // order. The en and ja rows expect nothing in red.
    QTest::newRow("ko") << "ko" << AgreementDlg::HighlightedPhrases();
    QTest::newRow("en") << "en" << QStringList();
    QTest::newRow("ja") << "ja" << QStringList();
}

void TestLoginDialogs::agreementPhrasesInRed()
{
    QFETCH(QString, language);
    QFETCH(QStringList, red);
    // The catalogue is switched before the dialog is built. init restores English for the next
    // test.
    LoadCatalogue(language);
    AgreementDlg dialog(nullptr);
    auto* text = dialog.findChild<QTextBrowser*>(QStringLiteral("agreementText"));
    QVERIFY(text);
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("1. ")));
    QCOMPARE(RedTexts(text->document()), red);
    if (language == QLatin1String("en"))
        QVERIFY(text->toPlainText().contains(QStringLiteral("\"SorbaTalk Plus\"")));
}

void TestLoginDialogs::versionText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    // Only the base edition's row expects a fixed text rather than the version set in
    // initTestCase.
    QTest::newRow("base edition") << 0 << "ver 3.0";
    QTest::newRow("this edition") << 4 << "ver 3.9.17.2";
    QTest::newRow("agreement edition") << 3 << "ver 3.9.17.2";
}

void TestLoginDialogs::versionText()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    // This replaces init's edition with one that uses the default resource folder.
    InstallEdition(type);
    QCOMPARE(VersionDlg::VersionText(), text);
    VersionDlg dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Program info"));
    QCOMPARE(dialog.size(), QSize(320, 240));
    auto* link = dialog.findChild<QPushButton*>(QStringLiteral("licenseButton_"));
    QCOMPARE(link->text(), QStringLiteral("Open source licenses"));
    QCOMPARE(link->mapTo(&dialog, QPoint(0, 0)).y(), 175);
    // The version is painted in white over the artwork.
    const QImage image = dialog.grab().toImage();
    // Counts pure-white pixels in rows 150 to 171 across the grab's whole width. More than 10
    // passes, so antialiased text needs only a few fully white pixels.
    int white = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 150; y < 172; ++y)
            white += image.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    QVERIFY(white > 10);
}

void TestLoginDialogs::licenseWindowOnce()
{
    VersionDlg dialog(nullptr);
    dialog.show();
    auto* link = dialog.findChild<QPushButton*>(QStringLiteral("licenseButton_"));
    QTest::mouseClick(link, Qt::LeftButton);
    // The second click must hand back the same window, and the dialog must still hold exactly one
    // LicenseDlg child.
    LicenseDlg* first = dialog.GetLicenseDlg();
    QVERIFY(first && first->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(dialog.GetLicenseDlg(), first);
    QCOMPARE(dialog.findChildren<LicenseDlg*>().size(), 1);

    // Closed on its own, a new click opens a new one.
    QPointer<LicenseDlg> closed = first;
    first->close();
    // Deletion happens only once events are processed, so the QPointer is polled until it clears.
    // The getter must then report null.
    QTRY_VERIFY(!closed);
    QCOMPARE(dialog.GetLicenseDlg(), nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(dialog.GetLicenseDlg());
}

void TestLoginDialogs::closingProgramInfoClosesLicense()
{
    // WA_DeleteOnClose makes close() delete the dialog, so only a guarded pointer can be checked
    // afterwards.
    QPointer<VersionDlg> dialog = new VersionDlg(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("licenseButton_")), Qt::LeftButton);
    QPointer<LicenseDlg> license = dialog->GetLicenseDlg();
    QVERIFY(license && license->isVisible());
    dialog->close();
    // Right after close, the licence window may already be deleted or only hidden, so both are
    // accepted. The QTRY lines then wait for both windows to be deleted.
    QVERIFY(!license || !license->isVisible());
    QTRY_VERIFY(!license);
    QTRY_VERIFY(!dialog);
}

void TestLoginDialogs::licenseWindowContents()
{
    LicenseDlg dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Open source licenses"));
    auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("licenseEdit_"));
    QVERIFY(edit->isReadOnly());
    // Cursor at 0 and the scroll bar at the top mean the window opens at the start. A maximum
    // above 0 shows the text is longer than the view, which gives that check meaning.
    QCOMPARE(edit->textCursor().position(), 0);
    QCOMPARE(edit->verticalScrollBar()->value(), 0);
    QVERIFY(edit->verticalScrollBar()->maximum() > 0);
    const QString text = edit->toPlainText();
    // The header is compared literally, followed by a rule of 52 '=' characters, a blank line and
    // the first entry.
    QVERIFY(text.startsWith(QStringLiteral(
        "THE FOLLOWING SETS FORTH ATTRIBUTION NOTICES FOR THIRD PARTY SOFTWARE THAT MAYE CONTAINED IN "
        "THIS APPLICATION.\n\n") + QString(52, QLatin1Char('=')) + QStringLiteral("\n\n1. Qt ")));
    // Both versions are read from the Qt and OpenSSL libraries actually loaded, so the expected
    // lines follow the running build.
    QVERIFY(text.contains(QStringLiteral("1. Qt %1\n").arg(QString::fromLatin1(qVersion()))));
    QVERIFY(text.contains(QStringLiteral("2. OpenSSL %1\n")
                              .arg(QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION_STRING)))));
    QVERIFY(text.contains(QStringLiteral("Apache License, Version 2.0")));
    QVERIFY(text.contains(QStringLiteral("3. QtWebKit 5.")));
    QVERIFY(!text.contains(QStringLiteral("5.4.1")));

    // Typing changes nothing.
    edit->setFocus();
    // The editor is read-only, so keystrokes sent to it must leave the text exactly as it was.
    QTest::keyClicks(edit, QStringLiteral("typed"));
    QCOMPARE(edit->toPlainText(), text);
}

void TestLoginDialogs::programInfoRaisedNotDoubled()
{
    QWidget owner;
    owner.show();
    QPointer<VersionDlg> current;
    // ShowFor fills the caller's QPointer with the shown dialog. A second call must return that
    // same dialog rather than a new child of the owner.
    VersionDlg* first = VersionDlg::ShowFor(&owner, current);
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->parentWidget(), &owner);
    QCOMPARE(current.data(), first);
    QCOMPARE(VersionDlg::ShowFor(&owner, current), first);
    QCOMPARE(owner.findChildren<VersionDlg*>().size(), 1);

    // Closed, it is deleted and the next choice opens a new one.
    QPointer<VersionDlg> gone = first;
    first->close();
    // Being a QPointer, current clears on deletion too, which is what lets the next ShowFor open a
    // fresh dialog.
    QTRY_VERIFY(!gone);
    QVERIFY(!current);
    VersionDlg* second = VersionDlg::ShowFor(&owner, current);
    QVERIFY(second && second->isVisible());
    QCOMPARE(owner.findChildren<VersionDlg*>().size(), 1);
}

// QTEST_MAIN creates a full application object, which these widget tests need in order to show and
// grab windows.
QTEST_MAIN(TestLoginDialogs)
#include "tst_logindialogs.moc"
