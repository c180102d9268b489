#pragma once

// The colleagues and conversations window beside the main window. This stand-in shows the
// colleague page (with the real organisation tree) or the conversations page, holds the unread
// count of its conversations button, lends the conversations list what it needs of the windows
// above it (RoomListHost) and records the calls it gets until the real window (view buttons,
// snapping, presence throttle) replaces it. A close request only hides it; ForceClose deletes it.

#include "app/CallRecorder.h"
#include "chat/RoomListHost.h"

#include <QtWidgets/QWidget>

class DepartmentDlg;
class RoomListDlg;

class ChangeViewWidget : public QWidget, public RoomListHost
{
    Q_OBJECT

public:
    explicit ChangeViewWidget(QWidget* parent = nullptr);

    DepartmentDlg* GetDepartmentDlg() const { return departmentDlg_; }
    RoomListDlg* GetRoomListDlg() const { return roomListDlg_; }

    void ForceClose();
    void RefreshViews();
    // Puts the window against the main window's right edge, top edges aligned.
    void PlaceBesideMainWindow(QWidget* mainWindow);

    // RoomListHost
    void SetConversationsCount(int count) override;
    void SetConversationsBadge(int count) override;
    // When signed in the new-message popup; then, when no chat window of the room is open, the
    // room's window opened minimised and flashed.
    void NotifyNewMessage(const RoomListEntry& entry) override;
    bool IsAppLocked() const override;
    int GetConversationsCount() const { return conversationsCount_; }

    QStringList RecordedCalls() const { return recorder_.Calls(); }

public slots:
    // 0 the colleague page, 1 the conversation page.
    void OnSelectView(int id);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DepartmentDlg* departmentDlg_ = nullptr;
    RoomListDlg* roomListDlg_ = nullptr;
    int conversationsCount_ = 0;
    bool forceClose_ = false;
    CallRecorder recorder_{"ChangeViewWidget"};
};
