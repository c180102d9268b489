#pragma once

#include "feed/groupsettings/FGConfigPage.h"

class FGConfigPageTabs;
class QLabel;
class QPushButton;
class QSkinButton;
class QSkinRadioButton;
struct put_feedgroup_Ret;

// The notifications page: push notifications for posts and for comments, and watching the
// group's posts. Apply sends only what changed since the options were last read (the first show,
// or a save on the permissions page); a group whose alert type is 2 (the administrators' setting
// applies to everybody) shows its push values disabled.
class FGConfigAlarmPage : public FGConfigPage
{
    Q_OBJECT

public:
    FGConfigAlarmPage(const feedgroup_info* group, QWidget* parent);

    QSkinRadioButton* FeedAlertOn() const { return feedAlertOn_; }
    QSkinRadioButton* FeedAlertOff() const { return feedAlertOff_; }
    QSkinRadioButton* ReplyAlertOn() const { return replyAlertOn_; }
    QSkinRadioButton* ReplyAlertOff() const { return replyAlertOff_; }
    QSkinRadioButton* WatchButton() const { return watchButton_; }
    QWidget* PushSection() const { return pushPageWidget_; }
    QWidget* WatchSection() const { return watchPageWidget_; }

public slots:
    void OnAlarmOptionChanged();
    void OnPushTabButton();
    void OnWatchTabButton();
    void OnApplyButtonClicked();
    void OnCancelButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void LoadOptions();
    void OnSaved(const put_feedgroup_Ret& ret);

    FGConfigPageTabs* tabs_ = nullptr;
    QWidget* pushPageWidget_ = nullptr;
    QWidget* watchPageWidget_ = nullptr;
    QSkinRadioButton* feedAlertOn_ = nullptr;
    QSkinRadioButton* feedAlertOff_ = nullptr;
    QSkinRadioButton* replyAlertOn_ = nullptr;
    QSkinRadioButton* replyAlertOff_ = nullptr;
    QSkinRadioButton* watchButton_ = nullptr;
    QLabel* watchInfoLabel_ = nullptr;
    QSkinButton* applyButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
    bool firstShow_ = true;
    bool initialWatch_ = false;
    bool initialAlertFeed_ = false;
    bool initialAlertReply_ = false;
};
