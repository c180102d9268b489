/*
 * Tests DialogPositioner, which places windows that share one remembered rectangle. The first
 * window opens centred on the primary screen, or at saved geometry if some is given. Each later
 * window cascades down and to the right by a scaled step, and closing or deleting one clears the
 * rectangle. ChatLikeDialog uses the positioner the way a dialog class would, sharing
 * g_lastChatRect among all its instances. Worker checks that BusyGuard refuses a re-entered slot
 * and clears its flag, even when an exception is thrown. init resets the rectangle and fixes the
 * DPI scale so that step sizes are predictable.
 */
#include "app/BusyGuard.h"
#include "app/DialogPositioner.h"
#include "app/DpiUtil.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QEventLoop>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <stdexcept>

namespace {

QRect g_lastChatRect;  // shared by all dialogs of one kind, as a static of the dialog class

class ChatLikeDialog : public QDialog
{
public:
    explicit ChatLikeDialog(QWidget* parent = nullptr)
        : QDialog(parent)
        , positioner_(new DialogPositioner(this, &g_lastChatRect))
    {
        resize(200, 100);
    }
    void Open(const QByteArray& saved = QByteArray())
    {
        positioner_->Place(saved);
        show();
        // The user opens the next one later: let the window settle.
        QTRY_COMPARE_WITH_TIMEOUT(g_lastChatRect, geometry(), 10000 * TimeFactor());
    }

private:
    DialogPositioner* positioner_;
};

// Top-left of the window frame whose centre lies on the primary screen's centre (the frame is
// the widget's size until it is first shown).
QPoint CentredTopLeft(const QSize& size)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // With right = left + width − 1, a 1920-wide screen at x=0 has its centre at 959, and a
    // 200-wide window then starts at 959 − 99 = 860.
    return QPoint((screen.left() + screen.right()) / 2 - (size.width() - 1) / 2,
                  (screen.top() + screen.bottom()) / 2 - (size.height() - 1) / 2);
}

}  // namespace

class Worker : public QObject
{
    Q_OBJECT

public:
    int runs = 0;
    int refused = 0;
    bool busy_ = false;
    bool throwInside = false;

public slots:
    void OnWork()
    {
        if (busy_) {
            ++refused;
            return;
        }
        // The guard is built before busy_ is set, so unwinding from the throw below still clears
        // the flag.
        BusyGuard guard(&busy_);
        busy_ = true;
        ++runs;
        if (throwInside)
            throw std::runtime_error("failed");
        // A nested event loop, as a modal box or a synchronous call would run.
        QEventLoop loop;
        // The zero-delay timer re-enters OnWork inside the nested loop while busy_ is true, so
        // that call is refused and counted. The 20 ms timer then ends the loop.
        QTimer::singleShot(0, this, &Worker::OnWork);
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        busy_ = false;
    }
};

class TestDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cascadeWhileOpenAndCentreAfterClose();
    void cascadeFollowsMovedDialog();
    void savedGeometryUsedForFirstDialog();
    void deletedDialogIsForgotten();
    void childWidgetIsLeftAlone();
    void busySlotReturnsWhenReentered();
    void busyFlagClearedByException();
};

void TestDialog::init()
{
    g_lastChatRect = QRect();
    // A scale of 1.25 turns the 25-pixel cascade step into 31, since 31.25 is cut down.
    DpiUtil::SetScaleFactorForTest(1.25f);
}

void TestDialog::cascadeWhileOpenAndCentreAfterClose()
{
    const int step = DpiUtil::Scale(25);
    QCOMPARE(step, 31);
    ChatLikeDialog first;
    first.Open();
    QCOMPARE(first.pos(), CentredTopLeft(first.size()));

    ChatLikeDialog second;
    second.Open();
    QCOMPARE(second.geometry(), first.geometry().translated(step, step));

    ChatLikeDialog third;
    third.Open();
    QCOMPARE(third.geometry(), second.geometry().translated(step, step));

    // Closing one of them forgets the cascade, even while others stay open.
    first.close();
    // The rectangle is cleared even though the second and third dialogs are still open.
    QVERIFY(g_lastChatRect.isNull());
    ChatLikeDialog next;
    next.Open();
    QCOMPARE(next.pos(), CentredTopLeft(next.size()));
}

void TestDialog::cascadeFollowsMovedDialog()
{
    ChatLikeDialog first;
    first.Open();
    first.move(40, 50);
    // The move may be reported later, so this waits for the shared rectangle to follow it.
    QTRY_COMPARE(g_lastChatRect.topLeft(), first.geometry().topLeft());
    ChatLikeDialog second;
    second.Open();
    const int step = DpiUtil::Scale(25);
    QCOMPARE(second.geometry(), first.geometry().translated(step, step));
}

void TestDialog::savedGeometryUsedForFirstDialog()
{
    ChatLikeDialog source;
    source.setGeometry(60, 70, 250, 150);
    const QByteArray saved = source.saveGeometry();
    ChatLikeDialog restored;
    // The shared rectangle is empty, so the saved geometry decides where this first dialog goes.
    restored.Open(saved);
    QCOMPARE(restored.geometry(), QRect(60, 70, 250, 150));
}

void TestDialog::deletedDialogIsForgotten()
{
    auto* parent = new QWidget;
    auto* lost = new ChatLikeDialog(parent);
    // The Qt::Window flag makes the child a top-level window, which the positioner tracks. A plain
    // child widget is neither moved nor recorded, as childWidgetIsLeftAlone shows.
    lost->setWindowFlags(Qt::Window);
    lost->Open();
    lost->move(20, 20);
    QVERIFY(!g_lastChatRect.isNull());
    // Deleting the parent also destroys the dialog, and the rectangle must still be cleared.
    delete parent;  // goes away without a Close event
    QVERIFY(g_lastChatRect.isNull());
    ChatLikeDialog next;
    next.Open();
    QCOMPARE(next.pos(), CentredTopLeft(next.size()));
}

void TestDialog::childWidgetIsLeftAlone()
{
    QWidget window;
    window.resize(400, 300);
    auto* child = new QWidget(&window);
    child->setGeometry(5, 6, 50, 40);
    auto* positioner = new DialogPositioner(child, &g_lastChatRect);
    positioner->Place(QByteArray());
    window.show();
    child->move(9, 9);
    QCOMPARE(child->geometry(), QRect(9, 9, 50, 40));
    QVERIFY(g_lastChatRect.isNull());
}

void TestDialog::busySlotReturnsWhenReentered()
{
    Worker worker;
    worker.OnWork();
    QCOMPARE(worker.runs, 1);
    QCOMPARE(worker.refused, 1);
    // One run and one refusal show the nested call was turned away. The flag is clear again, so a
    // second call runs.
    QVERIFY(!worker.busy_);
    worker.OnWork();
    QCOMPARE(worker.runs, 2);
}

void TestDialog::busyFlagClearedByException()
{
    Worker worker;
    worker.throwInside = true;
    QVERIFY_EXCEPTION_THROWN(worker.OnWork(), std::runtime_error);
    QVERIFY(!worker.busy_);
    worker.throwInside = false;
    worker.OnWork();
    // After the exception the flag is clear, so the next call runs instead of being refused.
    QCOMPARE(worker.runs, 2);
}

QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
