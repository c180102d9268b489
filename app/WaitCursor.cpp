#include "app/WaitCursor.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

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
