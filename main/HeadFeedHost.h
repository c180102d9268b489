#pragma once

#include "feed/FeedHost.h"

#include <QtCore/QPointer>

class HeadWidget;

// The top bar's side of FeedHost: a feed list reaches the invitation view, the feed-group creation
// dialog, the invite right of the signed-in user and the main window's post composer through it.
// The feed pages install it in their lists with FeedListView::SetHost.
class HeadFeedHost : public FeedHost
{
public:
    explicit HeadFeedHost(HeadWidget* head);
    ~HeadFeedHost() override;

    bool CanInviteMembers(quint64 team) const override;
    void ShowTeamInviteView(quint64 team) override;
    void ShowCreateFeedGroupDlg(quint64 team) override;
    void ShowAddNewFeedDlg() override;

private:
    QPointer<HeadWidget> head_;
};
