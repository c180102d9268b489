/*
 * Logs only how many groups SetFeedGroups received; the groups themselves are not stored, and the
 * dialog shows nothing.
 */
#include "feed/FeedGroupOrderingDlg.h"

FeedGroupOrderingDlg::FeedGroupOrderingDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FeedGroupOrderingDlg"));
}

void FeedGroupOrderingDlg::SetFeedGroups(const QVector<feedgroups_info>& groups)
{
    recorder_.Record(QStringLiteral("SetFeedGroups:%1").arg(groups.size()));
}
