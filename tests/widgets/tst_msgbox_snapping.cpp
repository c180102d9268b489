/*
 * Tests a message box (its buttons, answers, clipboard copy, size, placement and a test hook that
 * answers in its place) and a window frame that snaps top-level windows together and moves,
 * minimises, hides and shows them as a group. Modal boxes block inside their own loop, so
 * WhileOpen polls for the open box and acts on it from within that loop. Snapping tests build
 * frameless windows whose frame equals their geometry, so every edge can be checked to the pixel.
 * The master always gets its frame before the second window is made. cleanup clears the hook and
 * all attachments after each test, so no state carries over.
 */
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "resources/HolvikResources.h"
#include "tests/support/TimeFactor.h"
#include "widgets/MagnetFrame.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFrame>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The box's buttons from left to right.
QList<QSkinButton*> ButtonsInRow(MsgBox* box)
{
    // findChildren also returns hidden buttons, so they are dropped before sorting; sorting by x
    // gives the order a person sees.
    QList<QSkinButton*> buttons = box->findChildren<QSkinButton*>();
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](QSkinButton* b) { return b->isHidden(); }),
                  buttons.end());
    std::sort(buttons.begin(), buttons.end(),
              [](QSkinButton* a, QSkinButton* b) { return a->x() < b->x(); });
    return buttons;
}

// Button texts, left to right, for comparing with a row's expected labels.
QStringList Labels(MsgBox* box)
{
    QStringList labels;
    for (QSkinButton* button : ButtonsInRow(box))
        labels.append(button->text());
    return labels;
}

// Runs `act` on the box as soon as it is open and modal, then returns what the box returned.
QMessageBox::StandardButton WhileOpen(const std::function<QMessageBox::StandardButton()>& open,
                                      const std::function<void(MsgBox*)>& act)
{
    // open() does not return until the box closes, so the timer's timeouts fire inside the box's
    // own event loop; the 10 ms poll waits until the box is both modal and visible.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<MsgBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before act so act runs once, even if act itself spins the event loop.
        poll.stop();
        act(box);
    });
    poll.start();
    // The timer lives on this stack frame, so it outlives the whole modal loop run by open().
    return open();
}

// A frameless top-level window, so that its frame is its geometry.
std::unique_ptr<QWidget> Window(const QRect& geometry)
{
    // Without a frame, frameGeometry() equals geometry(), so snapping coordinates can be compared
    // exactly.
    std::unique_ptr<QWidget> window(new QWidget(nullptr, Qt::FramelessWindowHint));
    window->setGeometry(geometry);
    window->show();
    return window;
}

// The master (250, 100) to (549, 499).
const QRect kMaster(250, 100, 300, 400);

// A master window and a second window, each with its frame, made in that order.
struct Group
{
    // Members are destroyed in reverse order, so the second window goes before the master.
    std::unique_ptr<QWidget> master;
    MagnetFrame* masterFrame = nullptr;
    std::unique_ptr<QWidget> window;
    MagnetFrame* frame = nullptr;
};

Group MakeGroup(const QRect& second)
{
    // The master window and its frame are made first; the tests treat the first window given a
    // frame as the one that leads the group.
    Group group;
    group.master = Window(kMaster);
    group.masterFrame = new MagnetFrame(group.master.get());
    group.window = Window(second);
    group.frame = new MagnetFrame(group.window.get());
    return group;
}

}  // namespace

class TestMsgBoxSnapping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after every test function, whether it passed or failed.
    void cleanup();
    void results_data();
    void results();
    void copyToClipboard();
    void boxSize_data();
    void boxSize();
    void centredOverParent();
    void hookAnswersInstead();
    void snapping_data();
    void snapping();
    void snapsToNextFrameWhenTouching();
    void attachedFollowActiveMaster();
    void groupMinimisesHidesAndShows();
    void maximiseDetaches();
    void goneWindowsLeaveNoTrace();

private:
    // Kept as a member because the application holds only a pointer to an installed translator, so
    // it must live for the whole run.
    QTranslator english_;
};

void TestMsgBoxSnapping::initTestCase()
{
    // Resources are registered first so the ":/" path below can be loaded.
    HolvikInitResources();
    // Closing a test window, as the group tests do, must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    // The expected labels ("Yes", "OK", "Copy to clipboard") come from this English translation.
    QVERIFY(english_.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
    QCoreApplication::installTranslator(&english_);
    // A scale of 1.0 keeps the pixel sizes and positions checked below exact.
    DpiUtil::SetScaleFactorForTest(1.0f);
}

void TestMsgBoxSnapping::cleanup()
{
    // Without this, later tests would be answered by a hook whose captures are already gone.
    MsgBox::SetHookForTest(nullptr);
    MagnetFrame::DetachAll();
}

void TestMsgBoxSnapping::results_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("action");  // a label to click, or keys, or "close"
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("result");

    const QStringList yesNo = {QStringLiteral("Yes"), QStringLiteral("No")};
    const int yesNoFlags = QMessageBox::Yes | QMessageBox::No;
    // The result column holds the box's answer as an int; Escape, closing the box and the Cancel
    // button all expect 0x400000.
    QTest::newRow("question, No") << "question" << yesNoFlags << "No" << yesNo << 0x10000;
    QTest::newRow("question, Yes") << "question" << yesNoFlags << "Yes" << yesNo << 0x4000;
    QTest::newRow("question, Escape") << "question" << yesNoFlags << "escape" << yesNo << 0x400000;
    // No default button: Enter presses the focused one, the first when the box opens.
    QTest::newRow("question, Enter") << "question" << yesNoFlags << "enter" << yesNo << 0x4000;
    // Tab moves the focus from the first button to the second, so Enter gives the same answer as
    // clicking No.
    QTest::newRow("question, Tab and Enter") << "question" << yesNoFlags << "tab enter" << yesNo << 0x10000;
    QTest::newRow("information, OK") << "information" << int(QMessageBox::Ok) << "OK"
                                     << QStringList{QStringLiteral("OK")} << 0x400;
    QTest::newRow("information, close box")
        << "information" << int(QMessageBox::Ok) << "close" << QStringList{QStringLiteral("OK")}
        << 0x400000;
    // The labels come out OK, Cancel, Apply, whatever order the flags are written in.
    QTest::newRow("Apply|Cancel|Ok in ascending order")
        << "information" << int(QMessageBox::Apply | QMessageBox::Cancel | QMessageBox::Ok) << "Apply"
        << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Apply")}
        << 0x2000000;
    QTest::newRow("with icon, Cancel button")
        << "icon" << int(QMessageBox::Ok | QMessageBox::Cancel) << "Cancel"
        << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")} << 0x400000;
    // The buttons column is 0 because open() passes no flags to QuestionWithTexts; the two caller
    // texts answer like Yes and No.
    QTest::newRow("caller's texts, first")
        << "texts" << 0 << "Keep going"
        << QStringList{QStringLiteral("Keep going"), QStringLiteral("Stop here")} << 0x4000;
    QTest::newRow("caller's texts, second")
        << "texts" << 0 << "Stop here"
        << QStringList{QStringLiteral("Keep going"), QStringLiteral("Stop here")} << 0x10000;
}

void TestMsgBoxSnapping::results()
{
    QFETCH(QString, call);
    QFETCH(int, buttons);
    QFETCH(QString, action);
    QFETCH(QStringList, labels);
    QFETCH(int, result);

    const QString title = QStringLiteral("Title");
    const QString text = QStringLiteral("Something happened.");
    // The int column is turned back into button flags.
    const QMessageBox::StandardButtons flags(buttons);
    // Any call name not matched below, "information" included, opens an Information box.
    auto open = [&]() {
        if (call == QLatin1String("question"))
            return MsgBox::Question(nullptr, title, text, flags);
        if (call == QLatin1String("icon"))
            return MsgBox::InformationWithIcon(nullptr, title, text, flags, QMessageBox::NoButton,
                                               QPixmap());
        if (call == QLatin1String("texts"))
            return MsgBox::QuestionWithTexts(nullptr, title, text, QStringLiteral("Keep going"),
                                             QStringLiteral("Stop here"));
        return MsgBox::Information(nullptr, title, text, flags);
    };
    // Read while the box is open, since it is gone once open() returns.
    QStringList shown;
    QString windowTitle;
    const QMessageBox::StandardButton answer = WhileOpen(open, [&](MsgBox* box) {
        shown = Labels(box);
        windowTitle = box->windowTitle();
        if (action == QLatin1String("escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (action.endsWith(QLatin1String("enter"))) {
            // Keys go to the box once it is the active window, as a person's keys do: until then
            // no button has the focus, and a Tab gives it to the first one. (Not active after the
            // wait: the keys go anyway and the answer's check fails.)
            QTest::qWaitForWindowActive(box, 5000 * TimeFactor());
            if (action.startsWith(QLatin1String("tab")))
                QTest::keyClick(box, Qt::Key_Tab);
            QTest::keyClick(box, Qt::Key_Return);
        } else if (action == QLatin1String("close")) {
            box->close();
        } else {
            // Clicks every visible button whose text equals the action; labels are unique within
            // each row.
            for (QSkinButton* button : ButtonsInRow(box)) {
                if (button->text() == action)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    });
    QCOMPARE(shown, labels);
    QCOMPARE(windowTitle, title);
    QCOMPARE(int(answer), result);
    // Once the answer is back, no modal box may be left open.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMsgBoxSnapping::copyToClipboard()
{
    // Shown without a modal loop, so the test drives it directly.
    MsgBox box;
    box.setWindowTitle(QStringLiteral("Notice"));
    box.SetText(QStringLiteral("A"));
    box.AddStandardButton(QMessageBox::Ok);
    box.show();
    // The Ctrl+C shortcut only reaches the box once it is the active window.
    QApplication::setActiveWindow(&box);
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(box.actions().size(), 1);
    QCOMPARE(box.actions().first()->text(), QStringLiteral("Copy to clipboard"));

    // Cleared first so stale clipboard text cannot make the test pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    // The copy is the title and the text, each between rules of 27 dashes, joined by newlines with
    // none at the end.
    const QString rule(27, QLatin1Char('-'));
    QCOMPARE(QApplication::clipboard()->text(),
             rule + QStringLiteral("\nNotice\n") + rule + QStringLiteral("\nA\n") + rule);
}

void TestMsgBoxSnapping::boxSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wraps");

    // The row names give the rule: the box is at least 330 wide, widens for a line wider than 270,
    // and stays 330 and wraps once the line reaches 500.
    QTest::newRow("short line keeps 330") << "Saved." << false;
    QTest::newRow("line wider than 270 widens") << QString(30, QLatin1Char('W')) << false;
    QTest::newRow("line of 500 or more wraps")
        << "The file could not be saved because the folder is full; free some space, then try again."
        << true;
    QTest::newRow("three lines") << "one\ntwo\nthree" << false;
    // Empty and blank texts both expect the default 330 by 215 box.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << " \n\t " << false;
}

void TestMsgBoxSnapping::boxSize()
{
    QFETCH(QString, text);
    QFETCH(bool, wraps);

    MsgBox box;
    box.SetText(text);
    box.AddStandardButton(QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // Trimming leaves blanks empty, so they must give the same size as empty text.
    if (text.trimmed().isEmpty()) {
        QCOMPARE(box.size(), QSize(330, 215));
        return;
    }
    const QString trimmed = text.trimmed();
    // The trimmed text is measured in a 330 by 215 rect with the same arguments as the expected
    // size, in bold 10 points.
    const int lineWidth =
        CommonUtil::TextBoundingRect(10, true, QRect(0, 0, 330, 215), Qt::AlignCenter, trimmed).width();
    QCOMPARE(lineWidth >= 500, wraps);
    // A 300-pixel line gives 360; a 200-pixel line gives 330; a wrapping line keeps 330.
    const int width = wraps ? 330 : qMax(330, lineWidth + 60);
    QCOMPARE(box.width(), width);

    // The text is laid out 40 pixels narrower than the text area (the box less its two
    // one-pixel margins), in bold 10 points.
    QTextDocument document;
    // No document margin, so the measured height is the text's alone.
    document.setDocumentMargin(0);
    document.setDefaultFont(FontHelper(&document).SetPointSize(10, true).SetBold(true).Font());
    QTextOption option;
    option.setAlignment(Qt::AlignCenter);
    document.setDefaultTextOption(option);
    document.setPlainText(trimmed);
    // At width 330 the text is laid out 288 wide.
    document.setTextWidth(width - 2 - 40);
    const int textHeight =
        document.documentLayout()->frameBoundingRect(document.rootFrame()).toRect().height();
    // Fixed parts of 149 pixels plus the text: a text 20 high gives a box 169 high.
    QCOMPARE(box.height(), 75 + 54 + textHeight + 20);
    // A wrapped text must take at least two lines of the bold font.
    if (wraps)
        QVERIFY(textHeight >= 2 * QFontMetrics(document.defaultFont()).height());

    // A one-line box with no buttons serves as the lower bound; multi-line or wrapped text must
    // give a taller box.
    MsgBox oneLine;
    oneLine.SetText(QStringLiteral("one"));
    oneLine.show();
    QVERIFY(QTest::qWaitForWindowExposed(&oneLine));
    if (trimmed.contains(QLatin1Char('\n')) || wraps)
        QVERIFY(box.height() > oneLine.height());
}

void TestMsgBoxSnapping::centredOverParent()
{
    QWidget parent;
    // Odd width and height make the centre fall on whole pixels.
    parent.setGeometry(103, 80, 601, 401);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    MsgBox box(&parent);
    box.SetText(QStringLiteral("Centred."));
    box.AddStandardButton(QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint origin = parent.mapToGlobal(QPoint(0, 0));
    // The parent's middle pixel less half the box: with the origin at x 103, (206 + 600) / 2 =
    // 403, and a box 330 wide starts at 403 − 164 = 239.
    const int x = (2 * origin.x() + parent.width() - 1) / 2 - (box.width() - 1) / 2;
    const int y = (2 * origin.y() + parent.height() - 1) / 2 - (box.height() - 1) / 2;
    QCOMPARE(box.pos(), QPoint(x, y));
}

void TestMsgBoxSnapping::hookAnswersInstead()
{
    // Each call the hook receives, in order.
    QList<msgbox_call> calls;
    MsgBox::SetHookForTest([&](const msgbox_call& call) {
        calls.append(call);
        // No window is made while the hook answers.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<MsgBox*>(widget))
                return QMessageBox::Cancel;
        return QMessageBox::No;
    });
    QWidget parent;
    // Question without flags asks with Yes and No, as the recorded buttons show.
    QCOMPARE(MsgBox::Question(&parent, QStringLiteral("Leave"), QStringLiteral("Leave the group?")),
             QMessageBox::No);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).parent, &parent);
    QCOMPARE(calls.at(0).title, QStringLiteral("Leave"));
    QCOMPARE(calls.at(0).text, QStringLiteral("Leave the group?"));
    QCOMPARE(int(calls.at(0).buttons), int(QMessageBox::Yes | QMessageBox::No));

    QCOMPARE(MsgBox::QuestionWithTexts(nullptr, QStringLiteral("T"), QStringLiteral("B"),
                                       QStringLiteral("Send"), QStringLiteral("Wait")),
             QMessageBox::No);
    // The second recorded call keeps the caller's two button texts.
    QCOMPARE(calls.at(1).yes_text, QStringLiteral("Send"));
    QCOMPARE(calls.at(1).no_text, QStringLiteral("Wait"));

    MsgBox box;
    // The modeless call also goes to the hook, and the box stays hidden.
    box.ShowModeless(QStringLiteral("Later"), QStringLiteral("Shown without a loop"));
    QVERIFY(!box.isVisible());
    QCOMPARE(calls.size(), 3);
    QVERIFY(calls.at(2).modeless);
    QCOMPARE(calls.at(2).text, QStringLiteral("Shown without a loop"));
}

void TestMsgBoxSnapping::snapping_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QPoint>("end");  // frame top-left after the move

    // The master's right edge is x 549, its top 100 and its bottom 499.
    QTest::newRow("15 px right, tops within 20") << QRect(564, 110, 200, 200) << QPoint(549, 100);
    // The bottom 290 + 199 = 489 is 10 px above 499, so the top becomes 300 to put the bottom on
    // 499.
    QTest::newRow("15 px right, bottoms within 20") << QRect(564, 290, 200, 200) << QPoint(549, 300);
    // Neither edge is within 20 px, so only x changes.
    QTest::newRow("15 px right, no edge near") << QRect(564, 200, 200, 200) << QPoint(549, 200);
    // 20 px still snaps; 21 px does not.
    QTest::newRow("20 px right") << QRect(569, 100, 200, 200) << QPoint(549, 100);
    QTest::newRow("21 px right") << QRect(570, 100, 200, 200) << QPoint(570, 100);
    // The right edge 36 + 199 = 235 is 15 px short of 250; x 51 puts it on 250, so touching
    // windows share their edge pixel.
    QTest::newRow("15 px left") << QRect(36, 105, 200, 200) << QPoint(51, 100);
    QTest::newRow("15 px below, lefts aligned") << QRect(260, 514, 200, 80) << QPoint(250, 499);
    // The bottom 9 + 79 = 88 is 12 px above the top 100; top 21 puts it on 100, and x 350 puts the
    // right edge on 549.
    QTest::newRow("12 px above, rights aligned") << QRect(340, 9, 200, 80) << QPoint(350, 21);
    // Corner to corner is not a neighbour, so neither diagonal row moves.
    QTest::newRow("diagonal, 15 px each way") << QRect(564, 514, 100, 100) << QPoint(564, 514);
    QTest::newRow("diagonal, 1 px each way") << QRect(550, 500, 100, 100) << QPoint(550, 500);
}

void TestMsgBoxSnapping::snapping()
{
    QFETCH(QRect, start);
    QFETCH(QPoint, end);
    Group group = MakeGroup(start);
    QWidget* master = group.master.get();
    MagnetFrame* masterFrame = group.masterFrame;
    QWidget* window = group.window.get();
    MagnetFrame* frame = group.frame;
    QCOMPARE(window->frameGeometry(), start);

    // Applies the snap as a move of the window would.
    frame->OnWindowMoved();
    QCOMPARE(window->frameGeometry().topLeft(), end);
    QCOMPARE(master->frameGeometry(), kMaster);
    // A window that now touches the master is attached by the next update; a diagonal
    // neighbour or one left apart is not.
    masterFrame->UpdateAttachedFrames();
    // Every row that snaps ends elsewhere than it started, so moving and touching go together
    // here.
    const bool touches = end != start.topLeft();
    QCOMPARE(MagnetFrame::IsAttached(window), touches);
    // For (549, 100) the offset is (549, 100) − (250, 100) = (299, 0).
    QCOMPARE(MagnetFrame::GetAttachedOffset(window),
             touches ? end - kMaster.topLeft() : QPoint(0, 0));
}

void TestMsgBoxSnapping::snapsToNextFrameWhenTouching()
{
    std::unique_ptr<QWidget> master = Window(kMaster);
    new MagnetFrame(master.get());
    // Touching the master's right edge already, 11 px above a third window.
    std::unique_ptr<QWidget> window = Window(QRect(549, 100, 200, 200));
    auto* frame = new MagnetFrame(window.get());
    std::unique_ptr<QWidget> third = Window(QRect(549, 310, 200, 100));
    new MagnetFrame(third.get());
    // The window's left edge is on the master's right edge, so only TouchesLeft(window, master)
    // holds.
    QVERIFY(frame->TouchesRight(window.get(), master.get()) == false);
    QVERIFY(MagnetFrame::TouchesLeft(window.get(), master.get()));

    // The third window's top is 11 px below the window's bottom 299, so the window moves down onto
    // it while keeping x 549.
    frame->OnWindowMoved();
    QCOMPARE(window->frameGeometry().bottom(), third->frameGeometry().top());
    QCOMPARE(window->frameGeometry().left(), 549);
    QCOMPARE(master->frameGeometry(), kMaster);
}

void TestMsgBoxSnapping::attachedFollowActiveMaster()
{
    Group group = MakeGroup(QRect(549, 100, 200, 200));
    QWidget* master = group.master.get();
    MagnetFrame* masterFrame = group.masterFrame;
    QWidget* window = group.window.get();
    MagnetFrame* frame = group.frame;

    // Pressing the master's frame attaches what touches it; its moves then drag the group.
    masterFrame->RaiseAttachedWindows();
    QVERIFY(MagnetFrame::IsAttached(window));
    QCOMPARE(MagnetFrame::GetAttachedOffset(window), QPoint(299, 0));
    // Each master move takes the window along at the same offset.
    for (const QPoint& to : {QPoint(200, 150), QPoint(120, 60)}) {
        master->move(to);
        masterFrame->OnWindowMoved();
        QCOMPARE(window->frameGeometry().topLeft(), to + QPoint(299, 0));
    }

    // While the master is active, an attached window that snaps drags the master by its move.
    window->move(window->pos() + QPoint(5, 0));
    frame->OnWindowMoved();
    QCOMPARE(master->pos(), QPoint(115, 60));

    // After a press on the other window, moving it leaves the master where it is.
    master->move(120, 60);
    masterFrame->OnWindowMoved();
    // A press on the window makes it the active one.
    frame->RaiseAttachedWindows();
    window->move(window->pos() + QPoint(5, 0));
    frame->OnWindowMoved();
    QCOMPARE(window->frameGeometry().left(), master->frameGeometry().right());
    QCOMPARE(master->pos(), QPoint(120, 60));
    // The master moves alone now, and the window keeps its left edge at 419.
    master->move(60, 60);
    masterFrame->OnWindowMoved();
    QCOMPARE(master->pos(), QPoint(60, 60));
    QCOMPARE(window->frameGeometry().left(), 120 + 299);
}

void TestMsgBoxSnapping::groupMinimisesHidesAndShows()
{
    Group group = MakeGroup(QRect(549, 100, 200, 200));
    QWidget* master = group.master.get();
    MagnetFrame* masterFrame = group.masterFrame;
    QWidget* window = group.window.get();
    // Far from both, so it is never attached and stays untouched throughout.
    std::unique_ptr<QWidget> loose = Window(QRect(20, 520, 100, 50));
    new MagnetFrame(loose.get());
    masterFrame->UpdateAttachedFrames();
    QVERIFY(MagnetFrame::IsAttached(window));
    QVERIFY(!MagnetFrame::IsAttached(loose.get()));

    // Minimising the master minimises the attached window only.
    master->showMinimized();
    QVERIFY(window->isMinimized());
    QVERIFY(!loose->isMinimized());
    // Showing the attached window normal brings the master back.
    window->showNormal();
    // Retried because the restore can land after later events.
    QTRY_VERIFY(!master->isMinimized());
    QVERIFY(master->isVisible());

    // A hide event of a minimised master minimises the group too (the state change unseen).
    master->removeEventFilter(masterFrame);
    master->setWindowState(Qt::WindowMinimized);
    master->installEventFilter(masterFrame);
    QVERIFY(!window->isMinimized());
    QHideEvent hide;
    QCoreApplication::sendEvent(master, &hide);
    QVERIFY(window->isMinimized());
    window->showNormal();

    // Showing the attached window shows a hidden master.
    master->hide();
    window->hide();
    window->show();
    QVERIFY(master->isVisible());

    // Closing the attached window does nothing to the others; closing the master hides them.
    window->close();
    QVERIFY(master->isVisible());
    window->show();
    master->close();
    QVERIFY(window->isHidden());
    QVERIFY(loose->isVisible());
}

void TestMsgBoxSnapping::maximiseDetaches()
{
    Group group = MakeGroup(QRect(549, 100, 200, 200));
    QWidget* master = group.master.get();
    MagnetFrame* masterFrame = group.masterFrame;
    QWidget* window = group.window.get();
    masterFrame->RaiseAttachedWindows();
    QVERIFY(MagnetFrame::IsAttached(window));

    // Retried because the window system applies the maximise later.
    master->showMaximized();
    QTRY_VERIFY(master->frameGeometry() != kMaster);
    QTRY_VERIFY(!MagnetFrame::IsAttached(window));
    QCOMPARE(MagnetFrame::GetAttachedOffset(window), QPoint(0, 0));
    // An unattached window and null both give a zero offset.
    QCOMPARE(MagnetFrame::GetAttachedOffset(nullptr), QPoint(0, 0));
}

void TestMsgBoxSnapping::goneWindowsLeaveNoTrace()
{
    Group group = MakeGroup(QRect(549, 100, 200, 200));
    MagnetFrame* masterFrame = group.masterFrame;
    masterFrame->RaiseAttachedWindows();
    QWidget* gone = group.window.get();
    QVERIFY(MagnetFrame::IsAttached(gone));

    // As the colleagues window deleted at log-out: the master's next moves must not touch it.
    group.window.reset();
    QVERIFY(!MagnetFrame::IsAttached(gone));
    // The master's move and press must leave it at its new place, with the deleted window out of
    // the loop.
    group.master->move(200, 150);
    masterFrame->OnWindowMoved();
    masterFrame->RaiseAttachedWindows();
    QCOMPARE(group.master->pos(), QPoint(200, 150));

    // Once the master is gone, the next window given a frame leads the group.
    group.master.reset();
    std::unique_ptr<QWidget> next = Window(kMaster);
    auto* nextFrame = new MagnetFrame(next.get());
    std::unique_ptr<QWidget> beside = Window(QRect(549, 100, 100, 100));
    new MagnetFrame(beside.get());
    nextFrame->UpdateAttachedFrames();
    QVERIFY(MagnetFrame::IsAttached(beside.get()));

    // A frame without a window joins nothing.
    MagnetFrame orphan(nullptr);
    orphan.UpdateAttachedFrames();
    orphan.OnWindowMoved();
    QVERIFY(!orphan.TouchesLeft(beside.get()));
}

// Creates the application and runs every private slot in order.
QTEST_MAIN(TestMsgBoxSnapping)
#include "tst_msgbox_snapping.moc"
