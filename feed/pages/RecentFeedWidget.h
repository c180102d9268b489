#pragma once

// The news feed: the posts of all the user's feed groups, newest first, paged by ten, without a
// team, group or user in the request. Under all other pages of the feed tab. An empty first page
// of a user with one team opens that team's page instead (the first answer only); otherwise an
// empty page shows the guide card that suggests creating a feed group.

#include "feed/pages/CustomFeedWidget.h"

class RecentFeedWidget : public CustomFeedWidget
{
    Q_OBJECT

public:
    explicit RecentFeedWidget(QWidget* parent = nullptr);

    void LoadCurrentFeeds() override;
    void LoadRecentFeeds() override;
    void LoadPastFeeds() override;
    bool Refresh() override;

    // Drops a deleted post; the guide card when no post is left.
    void RemoveFeed(const Feed* feed);
    // The next empty first page may open the one team's page again.
    void ArmTeamFallback() { firstLoad_ = true; }

protected:
    void PaintTitleBar() override;
    void ShowGuide() override { ShowGuideCard(0, 0); }
    void ListFeeds(const get_feeds_Ret& ret) override;
    bool ShowEmptyFirstPage() override;
    void OnPostsListed(int direction) override;

private:
    bool firstLoad_ = true;
    bool answerWasFirst_ = false;
};
