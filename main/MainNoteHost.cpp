/*
 * Serves the note windows by forwarding to the top bar and the main window. While the top bar is
 * absent, each getter answers 0, null, false or an empty string and each opener does nothing. The
 * constructor installs this object as the NoteHost, and the destructor removes it only while it is
 * still the installed host.
 */
#include "main/MainNoteHost.h"

#include "api/FeedGroupRecords.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "profile/UserExtra.h"

MainNoteHost::MainNoteHost()
{
    NoteHost::Set(this);
}

MainNoteHost::~MainNoteHost()
{
    if (NoteHost::Get() == this)
        NoteHost::Set(nullptr);
}

quint64 MainNoteHost::GetMyUserIndex() const
{
    HeadWidget* head = HeadWidget::GetInstance();
    // 0 stands in for the user index while there is no top bar.
    return head ? head->GetMyUserIndex() : 0;
}

NoteBoxDlg* MainNoteHost::GetNoteBoxDlg() const
{
    HeadWidget* head = HeadWidget::GetInstance();
    return head ? head->GetNoteBoxDlg() : nullptr;
}

void MainNoteHost::ShowNewNote(quint64 team, const QVector<quint64>& recipients, int mode, const note_info* reference)
{
    HeadWidget::ShowNewNote(team, recipients, mode, reference);
}

void MainNoteHost::ShowNoteViewer(quint64 note)
{
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->ShowNoteViewer(note);
}

void MainNoteHost::ShowUserProfile(QWidget* parent, quint64 team, quint64 user)
{
    // The trailing 0 is passed the same way on every call.
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->ShowUserProfile(parent, team, user, 0);
}

void MainNoteHost::ShowFeedDetail(quint64 feed, quint64 reply)
{
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->ShowFeedDetail(feed, reply, 0);
}

QString MainNoteHost::SelectDownloadFolder(QWidget* parent)
{
    HeadWidget* head = HeadWidget::GetInstance();
    QString folder;
    // A missing top bar and a cancelled choice both give an empty string, so callers test isEmpty
    // rather than a flag.
    if (!head || !head->SelectDownloadFolder(parent, &folder))
        return QString();
    return folder;
}

QString MainNoteHost::MakeUserDisplayName(const user_info* user) const
{
    return HeadWidget::MakeUserDisplayName(user);
}

bool MainNoteHost::IsOrdinaryAccount() const
{
    HeadWidget* head = HeadWidget::GetInstance();
    const user_extra* extra = head ? head->GetMyUserExtra() : nullptr;
    // False when there is no top bar or no extra record for the user; otherwise the record's
    // can_use_vorn flag decides.
    return extra && extra->can_use_vorn;
}

NotifyWidget* MainNoteHost::GetNotifyWidget() const
{
    MainWindow* window = MainWindow::GetInstance();
    return window ? window->GetNotifyWidget() : nullptr;
}

bool MainNoteHost::GetFeedGroupList(QVector<feedgroups_info>& groups) const
{
    HeadWidget* head = HeadWidget::GetInstance();
    // The list is read only while the feed tab exists; false leaves groups as the caller passed
    // them.
    if (!head || !head->GetFeedTab())
        return false;
    quint64 team = 0;
    quint64 group = 0;
    // The team and group written back are dropped; only the filled list reaches the caller.
    head->GetFeedGroupList(groups, &team, &group);
    return true;
}
