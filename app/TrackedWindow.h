#pragma once

#include <QObject>
#include <QPointer>

// Owners keep their side windows in QPointer guards and clear a guard in a slot connected to the window's
// destroyed(). QWidget's destructor emits that signal, when the window is no longer of its own class, so the
// slot must not read the guard (QPointer::data() downcasts). Every place that lets go of a window early takes
// it out through ReleaseTrackedWindow, which also cuts that window's destroyed() to the owner: a destroyed()
// that still reaches the slot is then always the guarded window's own, and the slot just clears the guard.
template <class T>
T* ReleaseTrackedWindow(QPointer<T>& guard, const QObject* owner)
{
    T* window = guard.data();
    guard.clear();
    if (window)
        QObject::disconnect(window, &QObject::destroyed, owner, nullptr);
    return window;
}
