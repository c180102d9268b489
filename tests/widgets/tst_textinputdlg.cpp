// The one-line text input dialog: counter, length limit, results, placeholder, emoji picker and
// the delayed close while a picker is open.

#include "app/CommonUtilPaint.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "image/EmojiPickWidget.h"
#include "image/PixPool.h"
#include "resources/HolvikResources.h"
#include "start/KitRegistration.h"
#include "tests/support/BodyFixtures.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"
#include "widgets/SimpleTextEditDlg.h"
#include "support/TimeFactor.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <functional>

namespace {

// Looks the editor up by object name; the helpers and tests dereference the result with no null
// check, so a renamed child stops the tests at that call.
ContentsEdit* Editor(SimpleTextEditDlg& dialog)
{
    return dialog.findChild<ContentsEdit*>(QStringLiteral("inputEdit_"));
}

// Looks a skin button up by its object name and returns null when no child of that type and name
// exists.
QSkinButton* Button(SimpleTextEditDlg& dialog, const char* name)
{
    return dialog.findChild<QSkinButton*>(QLatin1String(name));
}

// Reads the editor's plain text and throws away the tag ranges that GetPlainContents fills in.
QString Contents(SimpleTextEditDlg& dialog)
{
    QVector<TagRange> ranges;
    return Editor(dialog)->GetPlainContents(ranges);
}

// The caption and counter area as the dialog paints it (without the editor on top).
QImage CaptionArea(SimpleTextEditDlg& dialog)
{
    // Renders with no flags, so neither the widget background nor the children are drawn, and the
    // white fill serves as the background that ExpectedCaptionArea also uses.
    QWidget* area = dialog.findChild<QWidget*>(QStringLiteral("inputWidget_"));
    QImage image(area->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    area->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The same area drawn directly: the caption in black, the counter text in grey.
QImage ExpectedCaptionArea(SimpleTextEditDlg& dialog, const QString& counter)
{
    // Must use the same area and the same white fill as CaptionArea, so that the two images can be
    // compared pixel by pixel.
    QWidget* area = dialog.findChild<QWidget*>(QStringLiteral("inputWidget_"));
    QImage image(area->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Text sizes in points as on the widget's screen.
    image.setDotsPerMeterX(qRound(area->logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(area->logicalDpiY() / 0.0254));
    QPainter painter(&image);
    painter.setFont(area->font());
    const int right = area->width() - 1;
    const int bottom = area->height() - 1;
    // The caption starts 30 pixels down and the counter 50, and both rectangles run to the area's
    // right and bottom edges, at 9 points.
    CommonUtil::DrawText(&painter, QRect(QPoint(0, 30), QPoint(right, bottom)), 0x24, dialog.caption_, 9, true,
                         Qt::black);
    CommonUtil::DrawText(&painter, QRect(QPoint(0, 50), QPoint(right, bottom)), 0x24, counter, 9, true,
                         QColor(165, 165, 165));
    return image;
}

// Counts only visible pickers among the top-level widgets, so a picker that has been hidden but
// not yet deleted is not counted.
QList<EmojiPickWidget*> OpenPickers()
{
    QList<EmojiPickWidget*> pickers;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* picker = qobject_cast<EmojiPickWidget*>(widget)) {
            if (picker->isVisible())
                pickers << picker;
        }
    }
    return pickers;
}

// Runs the dialog; `act` runs once it is on screen. Returns exec's result.
int RunDialog(SimpleTextEditDlg& dialog, const std::function<void()>& act)
{
    // Posted before exec(), so it runs inside exec's own event loop, and act only runs once the
    // window is confirmed to be exposed.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        if (QTest::qWaitForWindowExposed(&dialog))
            act();
    });
    // Gives the dialog's exec() code, for example 0x400 after Apply in the results rows.
    return dialog.exec();
}

}  // namespace

class TestTextInputDlg : public QObject
{
    Q_OBJECT

private slots:
    // Resources, edition, global config and kit services are set up before any dialog is built,
    // and the emoji set is written into the temporary folder before PixPool loads it.
    void initTestCase()
    {
        HolvikInitResources();
        EditionConfig::InstallForTest(new EditionConfig);
        GlobalConfig::CreateInstance(this);
        RegisterKitServices();
        QVERIFY(emojiDir_.isValid());
        QVERIFY(WriteEmojiSet(emojiDir_.path(), "1f600\n[1]\n1f600\n", {"1f600"}));
        PixPool::GetInstance()->LoadEmojiFolder(emojiDir_.path());
    }

    // Puts the close delay back to its default (-1) and waits for all pickers to go, so a picker
    // from one test is never counted by OpenPickers in the next.
    void cleanup()
    {
        SimpleTextEditDlg::SetCloseDelayForTest(-1);
        QTRY_VERIFY(OpenPickers().isEmpty());
    }

    // Equal minimum and maximum sizes mean the dialog can't be resized; the editor starts
    // single-line, limited to 60 characters, with tag types set to 0.
    void form()
    {
        SimpleTextEditDlg dialog;
        QCOMPARE(dialog.size(), QSize(350, 180));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(Button(dialog, "applyButton_")->text(), QStringLiteral("Apply"));
        QCOMPARE(Button(dialog, "cancelButton_")->text(), QStringLiteral("Cancel"));
        QVERIFY(Button(dialog, "emojiButton_")->isHidden());
        ContentsEdit* editor = Editor(dialog);
        QCOMPARE(editor->maxLength_, 60);
        QVERIFY(editor->singleLine_);
        QCOMPARE(editor->tagTypes_, 0);
        QCOMPARE(editor->palette().color(QPalette::Base), QColor(242, 242, 242));
    }

    // SetText before show leaves the cursor after the six characters, so the counter reads
    // "(6/60)"; the check against "(7/60)" shows that the counter text really changes the pixels.
    void sixCharactersShowTheirCount()
    {
        SimpleTextEditDlg dialog;
        dialog.caption_ = QStringLiteral("Please write a brief note of your absence.");
        dialog.SetText(QStringLiteral("abcdef"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(Editor(dialog)->textCursor().position(), 6);
        QCOMPARE(QApplication::focusWidget(), Editor(dialog));
        QCOMPARE(CaptionArea(dialog), ExpectedCaptionArea(dialog, QStringLiteral("(6/60)")));
        QVERIFY(CaptionArea(dialog) != ExpectedCaptionArea(dialog, QStringLiteral("(7/60)")));
    }

    // 59 characters plus 'b' reach the limit of 60, so the next key, 'c', is dropped and the
    // counter stays at "(60/60)".
    void sixtyFirstCharacterIsCut()
    {
        SimpleTextEditDlg dialog;
        dialog.caption_ = QStringLiteral("Please enter a favorites memo.");
        dialog.SetText(QString(59, QLatin1Char('a')));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(Editor(dialog), Qt::Key_B);
        QCOMPARE(Contents(dialog), QString(59, QLatin1Char('a')) + QLatin1Char('b'));
        QCOMPARE(CaptionArea(dialog), ExpectedCaptionArea(dialog, QStringLiteral("(60/60)")));
        QTest::keyClick(Editor(dialog), Qt::Key_C);
        QCOMPARE(Contents(dialog), QString(59, QLatin1Char('a')) + QLatin1Char('b'));
        QCOMPARE(CaptionArea(dialog), ExpectedCaptionArea(dialog, QStringLiteral("(60/60)")));
    }

    // Apply returns QMessageBox::Ok (0x400) and Cancel returns QMessageBox::Cancel (0x400000),
    // while Escape and the close box return 0; only Apply keeps the typed text, and it is trimmed
    // from "  word  " to "word".
    void results_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("apply") << "apply" << 0x400 << "word";
        QTest::newRow("cancel") << "cancel" << 0x400000 << "old memo";
        QTest::newRow("escape") << "escape" << 0 << "old memo";
        QTest::newRow("close box") << "close" << 0 << "old memo";
    }
    void results()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        QFETCH(QString, text);
        SimpleTextEditDlg dialog;
        dialog.SetText(QStringLiteral("old memo"));
        // selectAll followed by typing replaces "old memo", so any row that keeps "old memo" shows
        // that the edit was thrown away.
        const int answer = RunDialog(dialog, [&] {
            ContentsEdit* editor = Editor(dialog);
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("  word  "));
            if (action == QLatin1String("apply"))
                QTest::mouseClick(Button(dialog, "applyButton_"), Qt::LeftButton);
            else if (action == QLatin1String("cancel"))
                QTest::mouseClick(Button(dialog, "cancelButton_"), Qt::LeftButton);
            else if (action == QLatin1String("escape"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        QCOMPARE(answer, result);
        QCOMPARE(dialog.GetText(), text);
    }

    // Three spaces trim to nothing, so Apply still returns Ok but GetText gives an empty string.
    void blankApplyGivesEmptyText()
    {
        SimpleTextEditDlg dialog;
        dialog.SetText(QStringLiteral("   "));
        const int answer =
            RunDialog(dialog, [&] { QTest::mouseClick(Button(dialog, "applyButton_"), Qt::LeftButton); });
        QCOMPARE(answer, int(QMessageBox::Ok));
        QCOMPARE(dialog.GetText(), QString());
    }

    // Deleting all the text brings back the placeholder and takes the counter down to "(0/60)".
    void emptiedEditorShowsThePlaceholder()
    {
        SimpleTextEditDlg dialog;
        dialog.placeholder_ = QStringLiteral("Team room");
        dialog.SetText(QStringLiteral("abc"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ContentsEdit* editor = Editor(dialog);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(editor->placeholderText(), QStringLiteral("Team room"));
        QCOMPARE(CaptionArea(dialog), ExpectedCaptionArea(dialog, QStringLiteral("(0/60)")));
    }

    void emojiButtonTogglesOnePicker()
    {
        SimpleTextEditDlg dialog;
        dialog.SetEmoticonButtonVisible(true);
        // Where the picker fits on the screen: it moves itself into the screen when it does not.
        dialog.move(20, 320);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSkinButton* button = Button(dialog, "emojiButton_");
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(OpenPickers().size(), 1);
        QPointer<EmojiPickWidget> picker = OpenPickers().first();
        const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        // The picker opens 21 pixels to the right of the button's left edge, and its bottom lines
        // up with the button's bottom.
        QCOMPARE(picker->frameGeometry().left(), buttonRect.left() + 21);
        QCOMPARE(picker->frameGeometry().bottom(), buttonRect.bottom());
        // WA_DeleteOnClose makes closing destroy the picker, which is what the QPointer checks
        // below watch for.
        QVERIFY(picker->testAttribute(Qt::WA_DeleteOnClose));

        // A pick goes into the editor and the counter follows.
        emit picker->sig_InsertEmojiPixmap(0x1f600);
        QCOMPARE(Contents(dialog), QString::fromUcs4(U"\U0001f600"));

        // A second click closes the open picker; QTRY is needed because deletion on close is
        // deferred.
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(picker.isNull());
        QVERIFY(OpenPickers().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(OpenPickers().size(), 1);
        // Escape closes the picker itself; the dialog forgets it and the button opens a new one.
        picker = OpenPickers().first();
        QTest::keyClick(picker.data(), Qt::Key_Escape);
        QTRY_VERIFY(picker.isNull());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(OpenPickers().size(), 1);
    }

    // A delay of 150 ms is used as set; -1 falls back to the default of 1000 ms.
    void closeBoxWithPickerWaits_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("expectedMs");
        QTest::newRow("shortened") << 150 << 150;
        QTest::newRow("default") << -1 << 1000;
    }
    // Closing while a picker is open first hides the picker and keeps the dialog up, and exec only
    // returns 0 after the delay has passed.
    void closeBoxWithPickerWaits()
    {
        QFETCH(int, delay);
        QFETCH(int, expectedMs);
        SimpleTextEditDlg::SetCloseDelayForTest(delay);
        SimpleTextEditDlg dialog;
        dialog.SetEmoticonButtonVisible(true);
        QPointer<EmojiPickWidget> picker;
        bool dialogStayed = false;
        QElapsedTimer clock;
        const int answer = RunDialog(dialog, [&] {
            QTest::mouseClick(Button(dialog, "emojiButton_"), Qt::LeftButton);
            picker = OpenPickers().value(0);
            clock.start();
            dialog.close();
            // Read straight after close(): the dialog must still be visible, and the picker must
            // still exist but be hidden.
            dialogStayed = dialog.isVisible() && picker && !picker->isVisible();
        });
        const qint64 elapsed = clock.elapsed();
        QVERIFY(dialogStayed);
        QCOMPARE(answer, 0);
        // Allows 20 ms of timer slack below the delay and 800 ms, scaled by TimeFactor(), above
        // it.
        QVERIFY2(elapsed >= expectedMs - 20, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < expectedMs + 800 * TimeFactor(), qPrintable(QString::number(elapsed)));
        QTRY_VERIFY(picker.isNull());
    }

    // Deleting the dialog must at once hide or destroy its picker; the QTRY then waits for the
    // deferred deletion.
    void destroyedDialogClosesItsPicker()
    {
        auto* dialog = new SimpleTextEditDlg;
        dialog->SetEmoticonButtonVisible(true);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(Button(*dialog, "emojiButton_"), Qt::LeftButton);
        QPointer<EmojiPickWidget> picker = OpenPickers().value(0);
        QVERIFY(picker);
        delete dialog;
        QVERIFY(!picker || !picker->isVisible());
        QTRY_VERIFY(picker.isNull());
    }

private:
    // Holds the emoji folder loaded in initTestCase; it is removed only when the test object is
    // destroyed.
    QTemporaryDir emojiDir_;
};

QTEST_MAIN(TestTextInputDlg)
#include "tst_textinputdlg.moc"
