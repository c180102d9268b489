#pragma once

// A look for objects that outlive their test function, asked for with HOLVIK_TEST_LATE_OBJECTS=1
// (tools/order-check.py --late-objects runs the suite so): every QObject is marked with the test
// function and data row during which it was made, and one that still gets a timer, a queued call
// or its deferred deletion during a later function is printed once (a window's timer, a reply or a
// deleteLater that reaches the next test):
//
//   LATE-OBJECT: QTimer "" (parent ChattingDlg "") made during TestX::a(row) got Timer during TestX::b()
//
// Objects made outside the test functions (initTestCase: the class's fixture) are not marked.
// The test programs' start (TestMain.cpp) installs it; it uses Qt's hooks for object tools.

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtTest/qtestcase.h>

#include <cstdio>
#include <cstring>
#include <mutex>

// Qt's table of hooks for object tools (qhooks_p.h): its version, its size, Qt's version, then the
// callbacks for every object made and destroyed.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace LateObjects {

enum HookIndex { kHookDataSize = 1, kQtVersion = 2, kAddObject = 3, kRemoveObject = 4 };
using ObjectHook = void (*)(QObject*);

struct State {
    std::mutex mutex;
    QHash<const QObject*, int> madeDuring;
    QVector<QByteArray> functions;
    QSet<QByteArray> said;
    ObjectHook previousAdd = nullptr;
    ObjectHook previousRemove = nullptr;
};

// Never destroyed: objects are destroyed until the very end of the program.
inline State& Shared()
{
    static State* state = new State;
    return *state;
}

// The running test function and row as an index of `functions`; -1 outside the test functions.
// The lock is held.
inline int CurrentFunction(State& state)
{
    const char* function = QTest::currentTestFunction();
    if (!function || !std::strcmp(function, "initTestCase") || !std::strcmp(function, "cleanupTestCase")
        || !std::strcmp(function, "initTestCase_data"))
        return -1;
    const char* tag = QTest::currentDataTag();
    const QObject* test = QTest::testObject();
    const QByteArray name = QByteArray(test ? test->metaObject()->className() : "?") + "::" + function + '('
                            + (tag ? tag : "") + ')';
    for (int i = state.functions.size() - 1; i >= 0; --i) {
        if (state.functions.at(i) == name)
            return i;
    }
    state.functions.append(name);
    return state.functions.size() - 1;
}

inline void OnAdd(QObject* object)
{
    State& state = Shared();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        const int function = CurrentFunction(state);
        if (function >= 0)
            state.madeDuring.insert(object, function);
    }
    if (state.previousAdd)
        state.previousAdd(object);
}

inline void OnRemove(QObject* object)
{
    State& state = Shared();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.madeDuring.remove(object);
    }
    if (state.previousRemove)
        state.previousRemove(object);
}

inline QByteArray Describe(const QObject* object)
{
    return QByteArray(object->metaObject()->className()) + " \"" + object->objectName().toUtf8() + '"';
}

inline bool OnEvent(void** data)
{
    auto* receiver = static_cast<QObject*>(data[0]);
    auto* event = static_cast<QEvent*>(data[1]);
    const char* kind = nullptr;
    switch (event->type()) {
    case QEvent::Timer: kind = "Timer"; break;
    case QEvent::DeferredDelete: kind = "DeferredDelete"; break;
    case QEvent::MetaCall: kind = "MetaCall"; break;
    default: return false;
    }
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    const int made = state.madeDuring.value(receiver, -1);
    if (made < 0)
        return false;
    const int now = CurrentFunction(state);
    if (now < 0 || now == made)
        return false;
    QByteArray what = Describe(receiver);
    if (const QObject* parent = receiver->parent())
        what += " (parent " + Describe(parent) + ')';
    const QByteArray line = "LATE-OBJECT: " + what + " made during " + state.functions.at(made) + " got " + kind
                            + " during " + state.functions.at(now);
    if (!state.said.contains(line)) {
        state.said.insert(line);
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
    }
    return false;
}

// Installs the look when HOLVIK_TEST_LATE_OBJECTS is set (before any object is made).
inline void InstallIfAsked()
{
    if (qEnvironmentVariableIntValue("HOLVIK_TEST_LATE_OBJECTS") <= 0)
        return;
    if (qtHookData[kHookDataSize] <= kRemoveObject || qtHookData[kQtVersion] != QT_VERSION) {
        std::fprintf(stderr, "HOLVIK_TEST_LATE_OBJECTS: this Qt has no object hooks as expected\n");
        return;
    }
    State& state = Shared();
    state.previousAdd = reinterpret_cast<ObjectHook>(qtHookData[kAddObject]);
    state.previousRemove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveObject]);
    qtHookData[kAddObject] = reinterpret_cast<quintptr>(&OnAdd);
    qtHookData[kRemoveObject] = reinterpret_cast<quintptr>(&OnRemove);
    QInternal::registerCallback(QInternal::EventNotifyCallback, &OnEvent);
}

}  // namespace LateObjects
