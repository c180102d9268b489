#pragma once

#include <QtCore/QtGlobal>

// What a feed list asks of the top bar and the main window, which live above this folder and
// install their side with FeedListView::SetHost. Without a host these requests do nothing and
// nobody may invite.
class FeedHost
{
public:
    virtual ~FeedHost();

    // The signed-in user may invite members into the team (the team card's button).
    virtual bool CanInviteMembers(quint64 team) const = 0;
    virtual void ShowTeamInviteView(quint64 team) = 0;
    virtual void ShowCreateFeedGroupDlg(quint64 team) = 0;
    // The post composer.
    virtual void ShowAddNewFeedDlg() = 0;
};
