// The keyboard-hook library the project builds (libDorrel.so) through its loader, on the display:
// key presses made with XTest are reported for the keys given, as events on the receiver's thread,
// others not; nothing after the hook is finalised. A missing or relative library is not loaded.

#include "platform/KeyHookEvent.h"
#include "platform/KeyHookLibrary.h"
#include "tests/support/FreshProcess.h"

#include <QtGui/QGuiApplication>
#include <QtTest/QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

class Receiver : public QObject
{
public:
    QVector<QPair<int, int>> reports;
    QVector<Qt::HANDLE> threads;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != KeyHookEvent::EventType())
            return QObject::event(event);
        const auto* report = static_cast<KeyHookEvent*>(event);
        reports.append({report->message, report->key});
        threads.append(QThread::currentThreadId());
        return true;
    }
};

}  // namespace

class TestKeyHook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void notLoadedFromRelativeOrMissingPath();
    void reportsTheKeysGiven();
    void nothingAfterFinalize();

private:
    void Press(KeySym sym);

    Display* display_ = nullptr;
    QString library_;
};

void TestKeyHook::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs the display");
    display_ = XOpenDisplay(nullptr);
    QVERIFY(display_);
    library_ = qEnvironmentVariable("HOLVIK_TEST_BINARY_DIR") + QStringLiteral("/libDorrel.so");
    QVERIFY(QFileInfo::exists(library_));
}

void TestKeyHook::cleanupTestCase()
{
    if (display_)
        XCloseDisplay(display_);
}

void TestKeyHook::Press(KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(display_, sym);
    QVERIFY(code != 0);
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
}

void TestKeyHook::notLoadedFromRelativeOrMissingPath()
{
    IN_FRESH_PROCESS();  // the library stays loaded once a test loaded it
    KeyHookLibrary* hook = KeyHookLibrary::GetInstance();
    QVERIFY(!hook->Load(QStringLiteral("libDorrel.so")));
    QVERIFY(!hook->Load(QStringLiteral("/nonexistent/libDorrel.so")));
    QVERIFY(!hook->IsLoaded());
    // Without the library nothing happens.
    Receiver receiver;
    QVERIFY(!hook->Initialize(&receiver));
    hook->SetKeys({20});
    hook->Finalize();
}

void TestKeyHook::reportsTheKeysGiven()
{
    KeyHookLibrary* hook = KeyHookLibrary::GetInstance();
    QVERIFY(hook->Load(library_));
    QVERIFY(hook->HasInitialize() && hook->HasSetKey() && hook->HasFinalize());
    Receiver receiver;
    QVERIFY(hook->Initialize(&receiver));
    hook->SetKeys({20, 19});
    Press(XK_a);
    Press(XK_Alt_L);
    Press(XK_Caps_Lock);
    Press(XK_Pause);
    Press(XK_Caps_Lock);
    using Report = QPair<int, int>;
    const QVector<Report> expected{{2027, 20}, {2027, 19}, {2027, 20}};
    QTRY_COMPARE(receiver.reports, expected);
    for (const Qt::HANDLE thread : receiver.threads)
        QCOMPARE(thread, QThread::currentThreadId());

    // Alt counts once it is given; a second start only replaces the receiver.
    Receiver second;
    QVERIFY(hook->Initialize(&second));
    hook->SetKeys({20, 18});
    Press(XK_Alt_L);
    const QVector<Report> alt{{2027, 18}};
    QTRY_COMPARE(second.reports, alt);
    QCOMPARE(receiver.reports.size(), 3);
    hook->Finalize();
}

void TestKeyHook::nothingAfterFinalize()
{
    KeyHookLibrary* hook = KeyHookLibrary::GetInstance();
    QVERIFY(hook->Load(library_));
    Receiver receiver;
    QVERIFY(hook->Initialize(&receiver));
    hook->SetKeys({20});
    Press(XK_Caps_Lock);
    QTRY_COMPARE(receiver.reports.size(), 1);
    hook->Finalize();
    Press(XK_Caps_Lock);
    // A hook set up again hears a later press, after where that one would have been reported.
    Receiver later;
    QVERIFY(hook->Initialize(&later));
    hook->SetKeys({20, 18});
    Press(XK_Alt_L);
    const QVector<QPair<int, int>> alt{{2027, 18}};
    QTRY_COMPARE(later.reports, alt);
    QCOMPARE(receiver.reports.size(), 1);
    hook->Finalize();
}

QTEST_GUILESS_MAIN(TestKeyHook)
#include "tst_keyhook.moc"
