/*
 * Titles the dialog with the group's name, keeps a copy of the group record and logs the group's
 * id.
 */
#include "feed/FGConfigDlg.h"

FGConfigDlg::FGConfigDlg(const FeedGroupHeader& group, QWidget* parent) : QDialog(parent), group_(group)
{
    setObjectName(QStringLiteral("FGConfigDlg"));
    setWindowTitle(group.groupname);
    recorder_.Record(QStringLiteral("FGConfigDlg:%1").arg(group.feedgroup));
}
