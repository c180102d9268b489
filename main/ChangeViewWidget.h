#pragma once

// The colleagues and conversations window beside the main window: the colleague tree and the
// conversations list under a bar of two view buttons, one page shown at a time. It snaps to the
// main window, keeps its size and its offset from the main window in the user's settings,
// requests presence at most once per 3 seconds while the user switches views, and opens a chat
// minimised and flashing when a message comes for a room without a chat window. It lends the
// conversations list what it needs of the windows above it (RoomListHost). A close request only
// hides it; ForceClose deletes it.

#include "chat/RoomListHost.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class DepartmentDlg;
class MagnetFrame;
class QButtonGroup;
class QHBoxLayout;
class QSkinTabButton;
class QVBoxLayout;
class RoomListDlg;
class TabCountButton;

class ChangeViewWidget : public QWidget, public RoomListHost
{
    Q_OBJECT

public:
    // The form's widgets; public, so that the conversations list reaches viewButton2_.
    struct Form
    {
        QVBoxLayout* verticalLayout = nullptr;
        QWidget* buttonGroupWidget_ = nullptr;
        QHBoxLayout* horizontalLayout_2 = nullptr;
        QSkinTabButton* viewButton1_ = nullptr;
        TabCountButton* viewButton2_ = nullptr;
        QWidget* viewBaseWidget_ = nullptr;
        QVBoxLayout* viewBaseWidgetLayout_ = nullptr;
    };

    explicit ChangeViewWidget(QWidget* parent = nullptr);

    DepartmentDlg* GetDepartmentDlg() const;
    RoomListDlg* GetRoomListDlg() const;
    QWidget* GetCurrentView() const { return currentView_; }
    MagnetFrame* GetMagnetFrame() const { return magnetFrame_; }

    // 0 the colleague page, 1 the conversation page.
    void SelectView(int id);
    void SetCurrentView(QWidget* view);
    // Saves the favourites (waiting at most 3 s) and deletes the window with both pages.
    void ForceClose();
    void RefreshViews();
    // Keeps the width, takes the main window's client height, top-left at the main frame's right
    // column and top row.
    void PlaceBesideMainWindow();
    void PlaceBesideMainWindow(QWidget* mainWindow);
    // One presence request now unless one was made in the last 3 seconds.
    void RefreshPresence();
    bool IsPresenceThrottled() const { return presenceTimer_ != 0; }
    // How many presence requests this window has asked the main window for.
    int GetPresenceRequestCount() const { return presenceRequests_; }

    // RoomListHost
    void SetConversationsCount(int count) override;
    void SetConversationsBadge(int count) override;
    void NotifyNewMessage(const RoomListEntry& entry) override;
    bool IsAppLocked() const override;
    // The top bar's download folder (HeadWidget::SelectDownloadFolder, an empty download record).
    bool SelectBackupFolder(QWidget* parent, QString* folder) override;
    int GetConversationsCount() const { return conversationsCount_; }

    Form ui;

public slots:
    void OnSelectView(int buttonId);
    void OnFocusDepartmentSearch();
    void OnToggleChangeViewTab();
    void OnEscapeKeyPressed();
    void OnLanguageChanged();

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildForm();
    void SetupViewButton(QSkinTabButton* button, int row, int offset);
    void SetTexts();
    void FocusVisibleSearch(bool clear);

    bool firstShow_ = true;
    QButtonGroup* viewButtonGroup_ = nullptr;
    QWidget* currentView_ = nullptr;
    // Guarded: the pages can go first at log-out, while activation events still reach this window.
    QPointer<DepartmentDlg> departmentDlg_;
    QPointer<RoomListDlg> roomListDlg_;
    int presenceTimer_ = 0;
    bool forceClose_ = false;
    MagnetFrame* magnetFrame_ = nullptr;
    int conversationsCount_ = 0;
    int presenceRequests_ = 0;
};
