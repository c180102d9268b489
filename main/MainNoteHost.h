#pragma once

#include "note/NoteHost.h"

// The top bar's side of NoteHost: the note windows below reach the signed-in user, the note box
// and the top bar's openers through it. The main window owns it and installs it while it lives.
class MainNoteHost : public NoteHost
{
public:
    MainNoteHost();
    ~MainNoteHost() override;

    quint64 GetMyUserIndex() const override;
    NoteBoxDlg* GetNoteBoxDlg() const override;
    void ShowNewNote(quint64 team, const QVector<quint64>& recipients, int mode, const note_info* reference) override;
    void ShowNoteViewer(quint64 note) override;
    void ShowUserProfile(QWidget* parent, quint64 team, quint64 user) override;
    void ShowFeedDetail(quint64 feed, quint64 reply) override;
    QString SelectDownloadFolder(QWidget* parent) override;
    QString MakeUserDisplayName(const user_info* user) const override;
    bool IsOrdinaryAccount() const override;
    NotifyWidget* GetNotifyWidget() const override;
    bool GetFeedGroupList(QVector<feedgroups_info>& groups) const override;
};
