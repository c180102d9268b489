#pragma once

#include "backup/BackupHost.h"

// The top bar's side of BackupHost: the exports below reach users' display names through it. The
// main window owns it and installs it while it lives.
class MainBackupHost : public BackupHost
{
public:
    MainBackupHost();
    ~MainBackupHost() override;

    QString MakeUserDisplayName(const user_info* user) const override;
};
