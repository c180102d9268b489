#pragma once

// The page of one team: the team's header card, then the team's posts, newest first, paged by
// ten. Refresh reads the team's member count first (approved plus blocked members, which the
// header card shows), then the first page. An empty team shows its guide card: write the first
// post when the feed tab lists a feed group of the team, else create a feed group. Answers for
// another team than the page's are dropped.

#include "feed/pages/CustomFeedWidget.h"

struct get_status_usercount_Ret;

class TeamFeedWidget : public CustomFeedWidget
{
    Q_OBJECT

public:
    explicit TeamFeedWidget(QWidget* parent = nullptr, quint64 team = 0);

    quint64 Team() const { return team_; }
    // Another team: the end flag cleared, the list at its top; loads nothing (Refresh does).
    void SetTeam(quint64 team);
    void LoadCurrentFeeds() override;
    void LoadRecentFeeds() override;
    void LoadPastFeeds() override;
    bool Refresh() override;
    // Drops a deleted post of this team; the header and guide cards when no post is left.
    void RemoveFeed(const Feed* feed);
    void AddTeamHeaderRow();

protected:
    void PaintTitleBar() override;
    void ShowGuide() override;
    void FillTarget(get_feeds_Arg& arg) const override;
    void AddHeaderRow() override { AddTeamHeaderRow(); }
    bool ShowEmptyFirstPage() override;

private:
    void OnUserCount(const get_status_usercount_Ret& ret);

    quint64 team_ = 0;
};
