#include "app/WaitCursor.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

namespace {

// Without a GUI application there is no cursor to change (command-line tools, core tests).
bool HasGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void PushWaitCursor()
{
    if (HasGui())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void PopWaitCursor()
{
    if (HasGui())
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace

void WaitCursor::Prepare()
{
    static bool prepared = false;
    if (prepared || !HasGui())
        return;
    prepared = true;
    // The display keeps a cursor once made, for every window: a native window that is never
    // shown is enough to make it.
    QWindow window;
    window.create();
    window.setCursor(Qt::WaitCursor);
}

WaitCursor::WaitCursor(bool manual)
    : started_(false),
      manual_(manual)
{
    if (!manual_)
        PushWaitCursor();
}

WaitCursor::~WaitCursor()
{
    if (!manual_)
        PopWaitCursor();
}

void WaitCursor::Start()
{
    if (!manual_)
        return;
    PushWaitCursor();
    started_ = true;
}

void WaitCursor::Stop()
{
    if (!manual_)
        return;
    PopWaitCursor();
    started_ = false;
}
