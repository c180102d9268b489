/*
 * Keeps the open profile windows, at most one per team, user and organisation key, each held by a
 * guarded pointer that goes null once the window deletes itself on close. Show either brings back
 * the live window for a key or builds a new one from the store's user record. Refresh and Windows
 * walk the same list and skip entries whose window is gone.
 */
#include "profile/ProfileDlgList.h"

#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "profile/ProfileDlg.h"

#include <algorithm>

ProfileDlgList::ProfileDlgList() = default;

ProfileDlgList::~ProfileDlgList() = default;

ProfileDlg* ProfileDlgList::Show(QWidget* parent, QWidget* fallbackParent, quint64 team, quint64 user,
                                 quint64 organization)
{
    if (team == 0 || user == 0)
        return nullptr;
    // Entries whose window has closed are dropped first, so the search below never matches a dead
    // key and the list does not keep growing with closed windows.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const Open& open) { return !open.window; }),
                   windows_.end());
    for (const Open& open : windows_) {
        if (open.team == team && open.user == user && open.organization == organization) {
            ProfileDlg* window = open.window;
            window->show();
            window->raise();
            window->activateWindow();
            return window;
        }
    }
    user_info* stored = TeamPool::GetUser(team, user, organization);
    if (!stored)
        return nullptr;
    // The store's record learns its team's name once, for every later reader too.
    if (stored->team_name.isEmpty())
        stored->team_name = TeamPool::GetTeamName(team);
    // The window gets a local copy with its team set to the requested key, so the store's record
    // changes only by the team name filled in above.
    user_info entry = *stored;
    entry.team = team;
    auto* window = new ProfileDlg(parent ? parent : fallbackParent, entry);
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows_.append(Open{window, team, user, organization});
    window->show();
    return window;
}

void ProfileDlgList::Refresh()
{
    if (!OrgSession::GetInstance()->IsSignedIn())
        return;
    for (const Open& open : windows_) {
        if (!open.window)
            continue;
        open.window->ShowContactFields();
        open.window->update();
    }
}

QList<ProfileDlg*> ProfileDlgList::Windows() const
{
    QList<ProfileDlg*> open;
    for (const Open& entry : windows_) {
        if (entry.window)
            open.append(entry.window.data());
    }
    return open;
}
