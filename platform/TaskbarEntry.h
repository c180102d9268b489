#pragma once

#include <QtGui/qwindowdefs.h>

// Gives a top-level window of the program its own taskbar button (a floated dock window, for
// example). On X11 a top-level window that is neither a tool window nor a popup already has its
// own entry, so the production layer has nothing to add; tests install a double that records the
// call.
class TaskbarEntry
{
public:
    TaskbarEntry();
    virtual ~TaskbarEntry();

    // The window is the native id of a top-level widget (QWidget::winId()).
    virtual void AddTaskbarButton(WId window);

    static TaskbarEntry* GetInstance();
    // Takes ownership; null restores the production layer.
    static void InstallForTest(TaskbarEntry* entry);

private:
    Q_DISABLE_COPY(TaskbarEntry)
};
