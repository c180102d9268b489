#pragma once

// What the window that holds the conversations list (the colleagues and conversations window)
// lends it: the conversations button of that window and the top bar's badge, the announcement of
// a new message, and the lock state of the application. The holder installs itself with
// RoomListDlg::SetHost; without a host the list counts as not held: room events change nothing,
// no badge is set and nothing is announced.

class QString;
class QWidget;
struct RoomListEntry;

class RoomListHost
{
public:
    virtual ~RoomListHost();

    // The unread sum on the holder's conversations button.
    virtual void SetConversationsCount(int count) = 0;
    // The unread sum on the top bar's conversations badge.
    virtual void SetConversationsBadge(int count) = 0;
    // Someone else's new message in a room whose alerts are on: the popup, and the room's chat
    // window opened minimised and flashed when none is open.
    virtual void NotifyNewMessage(const RoomListEntry& entry) = 0;
    // While locked, chat windows wait for RoomListDlg::OnUnLock to be shown.
    virtual bool IsAppLocked() const = 0;
    // The destination folder of a room backup, asked with parent over the dialogs; false (no
    // backup) when none was chosen. Without an override no folder is ever chosen.
    virtual bool SelectBackupFolder(QWidget* parent, QString* folder);
};
