#pragma once

// The page of one user's posts in one team: the signed-in user's own page ("My post") or a
// colleague's. A colleague's record in that team is read first (and stored in TeamPool), then the
// first page; the own page loads at once. The posts are asked for by user alone. The rows: the
// personal header card, the posts, the footer; without posts the header card and the list's
// notice for an empty page.
//
// A refusal (403) of the colleague's record shows "You do not have permission." after the answer's
// callback has returned, then the page closes; another failure leaves it empty. Answers for
// another user or team than the page's, or for an earlier target, are dropped. A target that
// cannot be loaded (a team TeamPool does not hold, or user 0) leaves no rows behind.

#include "api/UserRecords.h"
#include "feed/pages/CustomFeedWidget.h"

struct get_user_team_Ret;

class PersonalFeedWidget : public CustomFeedWidget
{
    Q_OBJECT

public:
    PersonalFeedWidget(qulonglong team, qulonglong user, QWidget* parent = nullptr);

    quint64 GetTeam() const { return user_.team; }
    quint64 GetUser() const { return user_.index; }
    // The page shows the signed-in user's own posts.
    bool IsOwnPage() const;
    // Another user: the end flag cleared, the list at its top; the caller calls Refresh.
    void SetTarget(qulonglong team, qulonglong user);
    // Drops a deleted post listed here; the header card stays when no post is left.
    void RemoveFeed(const Feed* feed);

    void LoadCurrentFeeds() override;
    void LoadRecentFeeds() override;
    void LoadPastFeeds() override;
    bool Refresh() override;

protected:
    void PaintTitleBar() override;
    void FillTarget(get_feeds_Arg& arg) const override;
    void AddHeaderRow() override { InsertHeaderRow(); }
    bool ShowEmptyFirstPage() override { return true; }

private:
    void InsertHeaderRow();
    void OnUserTeam(const get_user_team_Ret& ret);

    user_info user_;
    // Counts the targets; a colleague's record answers only the target it was asked for.
    quint64 generation_ = 0;
    quint64 askedGeneration_ = 0;
};
