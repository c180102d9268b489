#pragma once

// The page of one feed group: the group's header card (drawn from the group record the list model
// keeps), then the group's posts, newest first, paged by ten; a group without posts shows its
// guide card. Every first page also reads the group's record again, which refreshes the card, the
// title bar, the group list's entry and the cover picture, and tells the notification panel that
// the group was read (sig_NotifyGroupRead).
//
// A refusal (403) of any of the page's group requests shows "You do not have permission." after
// the answer's callback has returned; then the group leaves the group list, the tab goes back to
// the news feed and the page closes. Answers for another group than the page's are dropped.
//
// The header card's buttons: members, the group's shared files, the settings dialog (the record
// is read first; a second press raises the open dialog) and the favourite star (the opposite of
// the stored flag is asked for; the record is read again after the service took it).

#include "feed/list/FeedListModel.h"
#include "feed/pages/CustomFeedWidget.h"

#include <QtCore/QPointer>

class FGConfigDlg;
struct get_feedgroup_Ret;
struct put_feedgroup_Ret;

class GroupFeedWidget : public CustomFeedWidget
{
    Q_OBJECT

public:
    GroupFeedWidget(QWidget* parent, qulonglong feedGroup);
    ~GroupFeedWidget() override;

    qulonglong GetFeedGroup() const;
    qulonglong GetTeam() const;
    // Another group: a record of its id alone; the caller loads the first page.
    void SetFeedGroup(qulonglong feedGroup);
    // Asks for the group's record; false when it could not be asked for.
    bool LoadFeedGroupInfo();
    void SetFeedGroupInfo(const FeedGroupHeader& info);
    // Drops a deleted post of this group; the header and guide cards when no post is left.
    void RemoveFeed(const Feed* feed);
    FGConfigDlg* ConfigDialog() const;

    void LoadCurrentFeeds() override;
    void LoadRecentFeeds() override;
    void LoadPastFeeds() override;
    bool Refresh() override;

signals:
    void sig_NotifyGroupRead(qulonglong feedGroupIndex);

public slots:
    void OnMemberButtonClicked();
    void OnFilesButtonClicked();
    void OnConfigButtonClicked();
    void OnFavoriteButtonClicked();
    void OnDestroyedConfigDlg(QObject* obj);

protected:
    void PaintTitleBar() override;
    void ShowGuide() override;
    void closeEvent(QCloseEvent* event) override;
    void FillTarget(get_feeds_Arg& arg) const override;
    void AddHeaderRow() override { InsertHeaderRow(); }
    bool ShowEmptyFirstPage() override;
    void ListFeeds(const get_feeds_Ret& ret) override;
    void FeedsFailed(const get_feeds_Ret& ret) override;

private:
    void InsertHeaderRow();
    void HandleRequestError(int result, qulonglong feedGroup);
    void ApplyRecord(const get_feedgroup_Ret& ret);
    void OnFeedGroupInfo(const get_feedgroup_Ret& ret);
    void OnFeedGroupConfig(const get_feedgroup_Ret& ret);
    void OnFavoriteChanged(const put_feedgroup_Ret& ret);
    // The group record of a group id alone.
    static FeedGroupHeader HeaderFor(qulonglong feedGroup);

    QPointer<FGConfigDlg> configDlg_;
    bool configAsked_ = false;
    // A refusal is being shown: the page is on its way out.
    bool refused_ = false;
};
