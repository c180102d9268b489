#pragma once

// What the exports need of the top bar, which lives in a folder above this one: the display name
// of a user (the name with its department and, in some editions, the job title). The top bar
// installs its host with BackupHost::Set and removes it at log-out; without one a user's display
// name is the plain name.

#include <QtCore/QString>

struct user_info;

class BackupHost
{
public:
    virtual ~BackupHost();

    virtual QString MakeUserDisplayName(const user_info* user) const = 0;

    // Not owned; null removes the host.
    static void Set(BackupHost* host);
    static BackupHost* Get();

    // The display name of the user that the organisation data holds for the team; empty for a
    // user it lacks.
    static QString DisplayName(quint64 team, quint64 user);
    // The signed-in user.
    static quint64 MyUserIndex();
};
