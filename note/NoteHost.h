#pragma once

// What the note windows need of the top bar, which lives in a folder above this one: the signed-in
// user, the note box, the openers and the display name of a user. The top bar installs its host
// with NoteHost::Set after sign-in and removes it at log-out. Without a host nobody is signed in
// (user 0), there is no note box and nothing opens.

#include <QtCore/QString>
#include <QtCore/QVector>

class NoteBoxDlg;
class NotifyWidget;
class QWidget;
struct feedgroups_info;
struct note_info;
struct user_info;

class NoteHost
{
public:
    virtual ~NoteHost();

    virtual quint64 GetMyUserIndex() const = 0;
    // Null while the note box is not open.
    virtual NoteBoxDlg* GetNoteBoxDlg() const = 0;
    // A new composer; mode 0 new, 1 resend, 2 reply, 3 forward (reference set for 1 to 3).
    virtual void ShowNewNote(quint64 team, const QVector<quint64>& recipients, int mode,
                             const note_info* reference) = 0;
    virtual void ShowNoteViewer(quint64 note) = 0;
    virtual void ShowUserProfile(QWidget* parent, quint64 team, quint64 user) = 0;
    virtual void ShowFeedDetail(quint64 feed, quint64 reply) = 0;
    // Asks for a download folder; empty when the user cancelled.
    virtual QString SelectDownloadFolder(QWidget* parent) = 0;
    virtual QString MakeUserDisplayName(const user_info* user) const = 0;
    // True for an ordinary account of the customer edition (not a bot), which may open the
    // customer's document folder.
    virtual bool IsOrdinaryAccount() const = 0;
    // The main window's notification panel (the unread-note count); null while there is none.
    virtual NotifyWidget* GetNotifyWidget() const = 0;
    // The feed groups of the feed tab (teams have group 0); false while there is no feed tab.
    virtual bool GetFeedGroupList(QVector<feedgroups_info>& groups) const = 0;

    static void Set(NoteHost* host);
    static NoteHost* Get();
    // The signed-in user through the host; 0 without one.
    static quint64 MyUserIndex();
};
