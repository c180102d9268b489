// Tooltips and the stay-on-top message box take plain text: a name, title or body that looks like
// markup reads as it was written and loads nothing, through the real QToolTip and QMessageBox.

#include "tests/support/ShownToolTip.h"
#include "tests/support/WatchedFolder.h"

#include "app/CommonUtilWindow.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolTip>
#include <QtTest/QtTest>

// Sends the same texts through each tooltip and message-box entry point. It checks the form Qt
// stores, the text a user reads, and that the watched folder saw no file opened.
class TestPlainToolTip : public QObject
{
    Q_OBJECT

    WatchedFolder folder_;

    // Shared by the three *_data slots, so each entry point meets the same texts. Every row must
    // read back exactly as given.
    void AddTexts()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ampersand") << QStringLiteral("R&D");
        QTest::newRow("a tag") << QStringLiteral("<b>");
        QTest::newRow("an entity") << QStringLiteral("Tom &amp; Jerry");
        QTest::newRow("two lines") << QStringLiteral("Aiko\nSales");
        QTest::newRow("runs of blanks") << QStringLiteral("  #123  :   text");
        QTest::newRow("pictures and style sheets") << folder_.hostile(QStringLiteral("Aiko "));
    }

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    // The result is thrown away so that each test's closing takeOpened() sees only what that test
    // opened.
    void init() { folder_.takeOpened(); }

    void cleanup()
    {
        // Hiding the tooltip means the next row's QTRY_VERIFY waits for its own tooltip instead of
        // passing on the previous one.
        QToolTip::hideText();
        // Removes the recorder emptyTextLeavesNoToolTip installs, so later tests reach the real
        // QToolTip.
        CommonUtil::SetToolTipSeamsForTest(nullptr, nullptr);
    }

    void shownToolTipReadsAsWritten_data() { AddTexts(); }
    void shownToolTipReadsAsWritten()
    {
        QFETCH(QString, text);
        CommonUtil::ShowToolTip(QPoint(40, 40), text);
        QTRY_VERIFY(QToolTip::isVisible());
        // Two views of one tooltip: QToolTip::text() must equal the converted form from
        // PlainToolTip, and Read() must equal the text as written.
        QCOMPARE(QToolTip::text(), CommonUtil::PlainToolTip(text));
        QCOMPARE(ShownToolTip::Read(), text);
        QCOMPARE(folder_.takeOpened(), QStringList());
    }

    void widgetToolTipReadsAsWritten_data() { AddTexts(); }
    void widgetToolTipReadsAsWritten()
    {
        QFETCH(QString, text);
        QWidget widget;
        widget.resize(120, 40);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        CommonUtil::SetPlainToolTip(&widget, text);
        // The widget stores the converted form. The hover check below covers what Qt draws from
        // it.
        QCOMPARE(widget.toolTip(), CommonUtil::PlainToolTip(text));
        // Hovering: Qt shows the widget's tooltip itself.
        QCOMPARE(ShownToolTip::Hover(&widget), text);
        QCOMPARE(folder_.takeOpened(), QStringList());
    }

    // An empty text is no tooltip at all, not an empty paragraph.
    void emptyTextLeavesNoToolTip()
    {
        QWidget widget;
        widget.setToolTip(QStringLiteral("before"));
        CommonUtil::SetPlainToolTip(&widget, QString());
        QVERIFY(widget.toolTip().isEmpty());
        QVERIFY(CommonUtil::PlainToolTip(QString()).isEmpty());
        QStringList shown;
        // A static pointer lets the lambda reach the local list without capturing anything.
        static QStringList* record = nullptr;
        record = &shown;
        CommonUtil::SetToolTipSeamsForTest(nullptr, [](const QPoint&, const QString& text) { record->append(text); });
        CommonUtil::ShowToolTip(QPoint(5, 5), QString());
        // An empty list means ShowToolTip dropped the empty text instead of passing it to the show
        // seam.
        QCOMPARE(shown, QStringList());
    }

    void messageBoxReadsAsWritten_data() { AddTexts(); }
    void messageBoxReadsAsWritten()
    {
        QFETCH(QString, text);
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer poll;
        poll.setInterval(10);
        // ShowMessageBox blocks while the box is open, so the box can only be inspected from a
        // timer firing inside its event loop. The first tick that finds a visible modal
        // QMessageBox stops the polling.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            box->grab();  // laid out and painted as on screen
            format = box->textFormat();
            // If no child has this object name, shown stays empty and the comparison below fails.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                shown = label->text();
            // Closing the box lets ShowMessageBox return to the checks.
            box->done(QMessageBox::Ok);
        });
        poll.start();
        CommonUtil::ShowMessageBox(0, QStringLiteral("Notice"), text, QString(), QString());
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
        QCOMPARE(folder_.takeOpened(), QStringList());
    }
};

QTEST_MAIN(TestPlainToolTip)
#include "tst_plaintooltip.moc"
