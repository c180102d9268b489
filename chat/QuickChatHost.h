#pragma once

// What the main window lends the quick-chat popup: the session and lock state, its colleague page
// (whose tree the popup searches and which opens one-to-one chats) and its conversations list.
// Without a host nobody counts as signed in and the popup never shows.

class DepartmentDlg;
class RoomListDlg;

class QuickChatHost
{
public:
    virtual ~QuickChatHost();

    virtual bool IsSignedIn() const = 0;
    virtual bool IsAppLocked() const = 0;
    // Null outside a session.
    virtual DepartmentDlg* GetDepartmentDlg() const = 0;
    virtual RoomListDlg* GetRoomListDlg() const = 0;
};
