#pragma once

#include "config/MCPage.h"

#include "api/FeedGroupRecords.h"

#include <QtCore/QHash>

#include <memory>

class FeedGroupsAlertListWidget;
class Holvikapi;
class QLabel;
class QSkinCheckButton;
struct put_feedgroup_Ret;

// The "Groups" page: the user's feed groups under their teams with the new-post, comment and
// watch-feed choices, each change sent to the service at once. A refused or failed change sets the
// row back and tells the user; a successful one goes to the alert store and the feed tab. The
// news-feed option shows only with the beta setting or after a hidden shortcut.
class MCPageGroup : public MCPage
{
    Q_OBJECT

public:
    explicit MCPageGroup(QWidget* parent);
    ~MCPageGroup() override;

    FeedGroupsAlertListWidget* List() const { return groupAlertList_; }

protected:
    void LoadConfig() override;
    void paintEvent(QPaintEvent* event) override;

public slots:
    void OnFeedGroupAlertChanged(const feedgroups_info& info);
    void OnHideGroupCheckClicked();
    void OnHiddenMenuAction();
    void OnLanguageChanged();

private:
    void OnChoiceChosen(int row, int choice, bool on);
    void OnPutFeedGroupDone(const put_feedgroup_Ret& result);
    // The change of the group could not be made: its row shows the values the feed tab keeps, or
    // without its record those the service took last.
    void ResetRow(quint64 feedGroup, const feedgroups_info& sent);
    void SetTexts();

    std::unique_ptr<Holvikapi> papi_;
    QSkinCheckButton* hideGroupsCheck_ = nullptr;
    QLabel* groupAlertLabel_ = nullptr;
    FeedGroupsAlertListWidget* groupAlertList_ = nullptr;
    // Per group changed on this page: the values the service took last (before its first answer,
    // those the row showed before the change).
    QHash<quint64, feedgroups_info> taken_;
};
