#pragma once

// The tray icon with its menu and balloons. This small stand-in records the calls it gets until
// the real tray icon replaces it.

#include "app/CallRecorder.h"

class QWidget;

class TrayManager
{
public:
    static TrayManager* GetInstance();

    // The main window whose state the icon shows.
    void Init(QWidget* mainWindow);
    // Redraws the icon from the sign-in, lock, presence and notification state.
    void UpdateIcon();

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    TrayManager() = default;

    CallRecorder recorder_{"TrayManager"};
};
