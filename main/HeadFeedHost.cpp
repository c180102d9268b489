#include "main/HeadFeedHost.h"

#include "main/HeadWidget.h"
#include "main/MainWindow.h"

HeadFeedHost::HeadFeedHost(HeadWidget* head) : head_(head) {}

HeadFeedHost::~HeadFeedHost() = default;

bool HeadFeedHost::CanInviteMembers(quint64 team) const
{
    return head_ && head_->CanInviteMembers(team);
}

void HeadFeedHost::ShowTeamInviteView(quint64 team)
{
    if (head_)
        head_->ShowTeamInviteView(team);
}

void HeadFeedHost::ShowCreateFeedGroupDlg(quint64 team)
{
    if (head_)
        head_->ShowCreateFeedGroupDlg(team);
}

void HeadFeedHost::ShowAddNewFeedDlg()
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->ShowAddNewFeedDlg();
}
