/*
 * Keeps the installed host in one file-level pointer; DisplayName asks it to format a user's name
 * and falls back to the stored name when none is installed.
 */
#include "backup/BackupHost.h"

#include "org/OrgSession.h"
#include "org/TeamPool.h"

namespace {

BackupHost* installed = nullptr;

}  // namespace

BackupHost::~BackupHost() = default;

void BackupHost::Set(BackupHost* host)
{
    installed = host;
}

BackupHost* BackupHost::Get()
{
    return installed;
}

QString BackupHost::DisplayName(quint64 team, quint64 user)
{
    const user_info* record = TeamPool::GetUser(team, user, 0);
    if (!record)
        return QString();
    return installed ? installed->MakeUserDisplayName(record) : record->name;
}

quint64 BackupHost::MyUserIndex()
{
    return OrgSession::GetInstance()->GetMyUserIndex();
}
