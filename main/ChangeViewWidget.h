#pragma once

// The colleagues and conversations window beside the main window. This stand-in shows the
// colleague page (with the real organisation tree) and keeps the conversation page hidden; it
// records the calls it gets until the real window (view buttons, snapping, presence throttle)
// replaces it. A close request only hides it; ForceClose deletes it.

#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

class DepartmentDlg;
class RoomListDlg;

class ChangeViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChangeViewWidget(QWidget* parent = nullptr);

    DepartmentDlg* GetDepartmentDlg() const { return departmentDlg_; }
    RoomListDlg* GetRoomListDlg() const { return roomListDlg_; }

    // 0 the colleague page, 1 the conversation page.
    void SelectView(int id);
    void ForceClose();
    void RefreshViews();
    // Puts the window against the main window's right edge, top edges aligned.
    void PlaceBesideMainWindow(QWidget* mainWindow);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DepartmentDlg* departmentDlg_ = nullptr;
    RoomListDlg* roomListDlg_ = nullptr;
    bool forceClose_ = false;
    CallRecorder recorder_{"ChangeViewWidget"};
};
