#pragma once

// Raises the program's notifications: builds the texts of the message, feed and note popups from
// what the callers decided to announce, honours the privacy settings and the application lock,
// shows tray balloons, and carries out what a click on a popup or a balloon asks for. Popups are
// independent top-level windows, deleted on close; none is kept, capped or stacked. A burst of
// message popups is made one popup per turn of the event loop (the first at once), so that fifty
// messages arriving together never hold the GUI thread for the time of fifty windows. GUI thread.

#include "api/MessageRecords.h"
#include "api/NoteRecords.h"
#include "events/FeedNotifyInfo.h"

#include <QtCore/QObject>
#include <QtCore/QQueue>

#include <functional>

class FeedNotifyDlg;
class MsgNotifyDlg;
class NotifyDlg;
class PushHost;

class PushNotifier : public QObject
{
    Q_OBJECT

public:
    static PushNotifier* GetInstance();

    // Not owned; null removes the host.
    static void SetHost(PushHost* host);
    static PushHost* GetHost();
    // The host's lock state; false without a host.
    static bool IsAppLocked();

    void ShowFeedPopup(const FeedNotifyInfo& info);
    // Plays notification sound 0 after a shown popup when MessageSoundOn is set. The popup is made at
    // once unless another was made in this turn of the event loop; then it waits its own turn.
    void ShowMessagePopup(const room_info& room);
    void ShowNotePopup(const notes_info& note);

    // Hidden popups without parent, deleted on close; null when an id they need is 0.
    FeedNotifyDlg* CreateFeedNotifyDlg(int kind, quint64 team, quint64 feedGroup, quint64 feed, quint64 reply,
                                       quint64 sender, const QString& teamName, const QString& groupName,
                                       const QString& title, const QStringList& names, const QString& content,
                                       bool push, bool watch);
    MsgNotifyDlg* CreateMsgNotifyDlg(quint64 team, quint64 room, quint64 sender, const QString& teamName,
                                     const QString& senderName, const QString& text);
    NotifyDlg* CreateNoteNotifyDlg(quint64 team, quint64 note, quint64 sender, const QString& teamName,
                                   const QString& senderName, const QString& text);

    // A balloon with the information icon for 10000 ms; nothing without a tray icon.
    void ShowTrayMessage(const QString& title, const QString& text);

    // What a click asks for. Each drops a call that comes while the same operation still runs;
    // while locked the openers show the lock screen instead.
    void ShowMainWindow();
    void OpenFeed(quint64 feed);
    void OpenFeedReply(quint64 feed, quint64 reply);
    void OpenChatRoom(quint64 room);
    void OpenNote(quint64 note);

signals:
    // An announcement was asked for (whether or not a popup could be made of it).
    void sig_MessageAnnounced(quint64 room, quint64 msg);
    void sig_FeedAnnounced(quint64 feed);
    void sig_NoteAnnounced(quint64 note);
    void sig_TrayMessage(const QString& title, const QString& text);
    // A click on a balloon or a popup asked for the main window.
    void sig_MainWindowAsked();

private:
    PushNotifier();

    void OpenFeedDetail(quint64 feed, quint64 reply);
    // Runs the step now when no popup was made in this turn, else queues it for a later turn.
    void RunPopupStep(std::function<void()> step);
    void OnPopupTurn();

    bool popupTurnTaken_ = false;
    QQueue<std::function<void()>> pendingPopups_;

    static bool showMainWindowBusy_;
    static bool openFeedBusy_;
    static bool openFeedReplyBusy_;
    static bool openChatRoomBusy_;
    static bool openNoteBusy_;
};
