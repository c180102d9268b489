/*
 * Sets the composer window's name, title and size, and writes each setup call and forced close as
 * a text entry in the recorder, so tests can read back how the composer was configured.
 */
#include "feed/AddNewFeedDlg.h"

AddNewFeedDlg::AddNewFeedDlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AddNewFeedDlg"));
    setWindowTitle(tr("New post"));
    resize(480, 360);
}

void AddNewFeedDlg::SetModifyMode(bool modify)
{
    recorder_.Record(QStringLiteral("SetModifyMode:%1").arg(int(modify)));
}

void AddNewFeedDlg::SetFeedGroups(const QVector<feedgroups_info>& groups, quint64 selected)
{
    recorder_.Record(QStringLiteral("SetFeedGroups:%1,%2").arg(groups.size()).arg(selected));
}

void AddNewFeedDlg::forceClose()
{
    recorder_.Record(QStringLiteral("forceClose"));
    close();
}
