#pragma once

#include <QtCore/QString>

// Where a window reads the command that a later start of the program handed over (a custom-URL
// argument such as "chat/?team=12&account=user1") and marks it as taken. The application object
// at the top implements it and gives it to the main window.
class CommandSource
{
public:
    virtual ~CommandSource() = default;

    // False when no command is waiting; team and account are set only when the command has them.
    virtual bool ReadCommand(quint64* team, QString* account) = 0;
    virtual void ClearCommand() = 0;
};
