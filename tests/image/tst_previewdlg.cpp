// The picture preview with drawing tools: the stored tool and colour, the tool buttons, the one
// colour popup, the shortcuts, and Send with the drawing at the picture's own size.

#include "PointerEvents.h"

#include "app/UserConfig.h"
#include "image/PaintView.h"
#include "image/PreViewDlg.h"
#include "widgets/ColorPickWidget.h"
#include "widgets/QSkinColorButton.h"
#include "widgets/QSkinToggleButton.h"

#include <QtTest/QtTest>

namespace {

// The colour the popup test expects after OnButtonColor09; sendAfterResizeKeepsTheSize stores it
// directly so the drawn line can be checked against the same value.
const QColor kBlue(0, 112, 192);

// A plain white 640 x 480 picture: the white background lets Shows and the pixel checks tell drawn
// pixels apart, and 640 x 480 is the size Send must give back.
QPixmap Picture()
{
    QPixmap pixmap(640, 480);
    pixmap.fill(Qt::white);
    return pixmap;
}

// Counts visible ColorPickWidget windows among all top-level widgets of the application, so a
// second popup would be counted even if the dialog no longer pointed to it.
int ColorPopups()
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<ColorPickWidget*>(window) && window->isVisible() ? 1 : 0;
    return count;
}

// Scans every pixel and stops at the first exact match; QColor built from a pixel is opaque, so
// only an exact colour counts, and an empty image gives false.
bool Shows(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) == color)
                return true;
        }
    }
    return false;
}

template <typename T>
T* Part(QWidget& dialog, const char* name)
{
    // Looks the child up by object name; a wrong name or type gives null, and callers dereference
    // the result without a check.
    return dialog.findChild<T*>(QLatin1String(name));
}

}  // namespace

class TestPreViewDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void storedToolChecksItsButton_data();
    void storedToolChecksItsButton();
    void toolButtonsStoreTheirTool();
    void colourFromThePopup();
    void sendAfterResizeKeepsTheSize();
    void closingSendsNothing();
    void shortcuts();
};

// Runs before every test function and every data row: a fresh user config with the pen (1) and red
// stored, so each test starts from a known tool and colour.
void TestPreViewDlg::init()
{
    CreateUserConfig(QStringLiteral("preview@vrel.example"));
    UserConfig::GetInstance()->SetPreviewPaintShape(1);
    UserConfig::GetInstance()->SetPreviewPaintColor(QColor(Qt::red));
}

void TestPreViewDlg::storedToolChecksItsButton_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("button");
    QTest::newRow("eraser") << 0 << QStringLiteral("eraserButton_");
    QTest::newRow("pen") << 1 << QStringLiteral("penButton_");
    QTest::newRow("line") << 2 << QStringLiteral("lineButton_");
    QTest::newRow("arrow") << 3 << QStringLiteral("arrowButton_");
    QTest::newRow("rectangle") << 4 << QStringLiteral("rectangleButton_");
    QTest::newRow("circle") << 5 << QStringLiteral("circleButton_");
    // A stored value outside 0 to 5 falls back to the pen button.
    QTest::newRow("unknown") << 9 << QStringLiteral("penButton_");
}

void TestPreViewDlg::storedToolChecksItsButton()
{
    QFETCH(int, stored);
    QFETCH(QString, button);
    // Stored before the dialog is built, because the dialog takes its tool from the config when it
    // is constructed.
    UserConfig::GetInstance()->SetPreviewPaintShape(stored);
    PreViewDlg dialog(Picture());
    auto* checked = dialog.findChild<QSkinToggleButton*>(button);
    QVERIFY(checked && checked->isChecked());
    // Six tool buttons, and exactly one of them checked: the buttons act as an exclusive group.
    QCOMPARE(dialog.findChildren<QSkinToggleButton*>().size(), 6);
    int on = 0;
    for (QSkinToggleButton* tool : dialog.findChildren<QSkinToggleButton*>())
        on += tool->isChecked() ? 1 : 0;
    QCOMPARE(on, 1);
    // The canvas keeps the stored value as it is: the row with 9 checks penButton_ yet expects
    // Tool() to be 9.
    QCOMPARE(dialog.Canvas()->Tool(), stored);
}

void TestPreViewDlg::toolButtonsStoreTheirTool()
{
    PreViewDlg dialog(Picture());
    // The order starts with the rectangle rather than the pen stored by init, so every click
    // changes the tool, and ending on the pen checks going back to it.
    const QList<QPair<const char*, int>> buttons = {{"rectangleButton_", 4}, {"eraserButton_", 0}, {"lineButton_", 2},
                                                    {"arrowButton_", 3},     {"circleButton_", 5}, {"penButton_", 1}};
    for (const auto& button : buttons) {
        QTest::mouseClick(Part<QSkinToggleButton>(dialog, button.first), Qt::LeftButton);
        QCOMPARE(UserConfig::GetInstance()->PreviewPaintShape(), button.second);
        QCOMPARE(dialog.Canvas()->Tool(), button.second);
        QVERIFY(Part<QSkinToggleButton>(dialog, button.first)->isChecked());
    }
}

void TestPreViewDlg::colourFromThePopup()
{
    PreViewDlg dialog(Picture());
    dialog.show();
    // Shown and exposed so the popup can become visible and mapToGlobal gives real screen
    // positions.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* colorButton = Part<QSkinColorButton>(dialog, "colorButton_");
    QTest::mouseClick(colorButton, Qt::LeftButton);
    // A QPointer, so it turns null once the popup is deleted; the QTRY_VERIFY further on relies on
    // that.
    QPointer<ColorPickWidget> popup = dialog.ColorPopup();
    QVERIFY(popup && popup->isVisible());
    // The popup opens with its top-left corner at the button's bottom-left corner, in global
    // coordinates.
    QCOMPARE(popup->pos(), colorButton->mapToGlobal(colorButton->rect().bottomLeft()));
    // A second click while it is open opens none.
    QTest::mouseClick(colorButton, Qt::LeftButton);
    QCOMPARE(ColorPopups(), 1);
    QCOMPARE(dialog.ColorPopup(), popup.data());

    // Picking a colour closes the popup and deletes it through the event loop, hence the QTRY, and
    // clears the dialog's pointer to it.
    popup->OnButtonColor09();
    QTRY_VERIFY(!popup);
    QVERIFY(!dialog.ColorPopup());
    QCOMPARE(UserConfig::GetInstance()->PreviewPaintColor(), kBlue);
    QCOMPARE(dialog.Canvas()->Color(), kBlue);
    // grab() renders the button, so this checks that it repaints in the chosen colour.
    QVERIFY(Shows(colorButton->grab().toImage(), kBlue));
    // After it closed, the button opens a new one.
    QTest::mouseClick(colorButton, Qt::LeftButton);
    QVERIFY(dialog.ColorPopup() && dialog.ColorPopup()->isVisible());
    dialog.ColorPopup()->close();
    QTRY_VERIFY(!dialog.ColorPopup());

    // The colour stays for the next dialog.
    PreViewDlg next(Picture());
    // A new dialog reads the colour back from the config.
    QCOMPARE(next.Canvas()->Color(), kBlue);
}

void TestPreViewDlg::sendAfterResizeKeepsTheSize()
{
    UserConfig::GetInstance()->SetPreviewPaintShape(2);
    UserConfig::GetInstance()->SetPreviewPaintColor(kBlue);
    QPointer<PreViewDlg> dialog = new PreViewDlg(Picture());
    // Built on the heap with WA_DeleteOnClose so the QPointer shows the dialog deleting itself
    // after Send.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy sent(dialog.data(), &PreViewDlg::sig_send);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    dialog->resize(900, 700);
    PaintView* canvas = dialog->Canvas();
    // The dialog is larger than the picture now, so scene and widget coordinates differ; the drag
    // below goes through mapFromScene and stays in picture coordinates.
    QTRY_VERIFY(canvas->width() > 640 && canvas->height() > 480);
    // A line tool drag across the middle row, from x 20 to x 620 at y 240.
    PointerEvents::Drag(canvas->viewport(), canvas->mapFromScene(QPointF(20, 240)), {canvas->mapFromScene(QPointF(620, 240))});
    QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("sendButton_")), Qt::LeftButton);
    QCOMPARE(sent.size(), 1);
    QTRY_VERIFY(!dialog);
    const QImage picture = sent.first().first().value<QPixmap>().toImage();
    // Still 640 x 480 although the window grew to 900 x 700: the drawing is exported at the
    // picture's own size.
    QCOMPARE(picture.size(), QSize(640, 480));
    const QColor drawn(picture.pixel(320, 240));
    // The midpoint of the line; a tolerance of 40 allows for edge blending: with kBlue at red 0
    // and blue 192, red must stay below 40 and blue between 153 and 231.
    QVERIFY2(qAbs(drawn.red() - kBlue.red()) < 40 && qAbs(drawn.blue() - kBlue.blue()) < 40,
             qPrintable(drawn.name()));
    // 140 pixels above the line, the picture is untouched.
    QCOMPARE(QColor(picture.pixel(320, 100)), QColor(Qt::white));
}

void TestPreViewDlg::closingSendsNothing()
{
    QPointer<PreViewDlg> dialog = new PreViewDlg(Picture());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy sent(dialog.data(), &PreViewDlg::sig_send);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    dialog->close();
    // WA_DeleteOnClose deletes the dialog through the event loop, so the wait comes before
    // checking that nothing was sent.
    QTRY_VERIFY(!dialog);
    QCOMPARE(sent.size(), 0);
}

void TestPreViewDlg::shortcuts()
{
    UserConfig::GetInstance()->SetPreviewPaintShape(4);
    PreViewDlg dialog(Picture());
    dialog.show();
    dialog.activateWindow();
    // The window must be active for the key clicks to reach its shortcuts.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    PaintView* canvas = dialog.Canvas();
    // Nothing drawn: undo does nothing.
    QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
    // Undo with nothing drawn leaves both lists empty and adds no redo entry.
    QVERIFY(canvas->UndoList().isEmpty() && canvas->RedoList().isEmpty());

    PointerEvents::Drag(canvas->viewport(), canvas->mapFromScene(QPointF(100, 100)), {canvas->mapFromScene(QPointF(300, 200))});
    // One rectangle drag adds one scene item, so the item count shows each undo and redo.
    QCOMPARE(canvas->scene()->items().size(), 1);
    QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(canvas->scene()->items().size(), 0);
    QTest::keyClick(&dialog, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(canvas->scene()->items().size(), 1);
    QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(canvas->scene()->items().size(), 0);
    // Ctrl+Shift+Z redoes as Ctrl+Y does.
    QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(canvas->scene()->items().size(), 1);
}

QTEST_MAIN(TestPreViewDlg)
#include "tst_previewdlg.moc"
