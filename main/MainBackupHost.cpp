/*
 * Registers itself as the BackupHost while it lives and takes display names from HeadWidget.
 */
#include "main/MainBackupHost.h"

#include "main/HeadWidget.h"

MainBackupHost::MainBackupHost()
{
    BackupHost::Set(this);
}

MainBackupHost::~MainBackupHost()
{
    if (BackupHost::Get() == this)
        BackupHost::Set(nullptr);
}

QString MainBackupHost::MakeUserDisplayName(const user_info* user) const
{
    return HeadWidget::MakeUserDisplayName(user);
}
