/*
 * Keeps the group record it is handed, titles the window with the group's name and logs the
 * group's id.
 */
#include "feed/FeedGroupUserDlg.h"

FeedGroupUserDlg::FeedGroupUserDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FeedGroupUserDlg"));
}

void FeedGroupUserDlg::SetFeedGroup(const FeedGroupHeader& group)
{
    group_ = group;
    setWindowTitle(group.groupname);
    recorder_.Record(QStringLiteral("SetFeedGroup:%1").arg(group.feedgroup));
}
