/*
 * Keeps the team chosen beforehand and logs each SetDefaultTeam call; the dialog shows nothing.
 */
#include "feed/FeedGroupNameDlg.h"

FeedGroupNameDlg::FeedGroupNameDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FeedGroupNameDlg"));
}

void FeedGroupNameDlg::SetDefaultTeam(quint64 team)
{
    team_ = team;
    recorder_.Record(QStringLiteral("SetDefaultTeam:%1").arg(team));
}
