#pragma once

#include "feed/groupsettings/FGConfigPage.h"

#include <QtCore/QVector>

class FGConfigPageTabs;
class QLabel;
class QPushButton;
class QSkinButton;
class QSkinRadioButton;
struct get_feedgroup_base_Ret;
struct put_feedgroup_base_Ret;

// The permissions page (administrators): who may invite, write and delete posts and comments,
// how push notifications are set for members, the watch preset and whether the group is fixed.
// The rules are loaded once at construction and saved all at once; Apply stays disabled until the
// load has succeeded, so defaults never overwrite the group's rules.
class FGConfigChangePermissionPage : public FGConfigPage
{
    Q_OBJECT

public:
    FGConfigChangePermissionPage(const feedgroup_info* group, QWidget* parent);

    // The choices of one right: value 1 all members, 2 administrators only.
    enum Right { kInvite, kWrite, kReplyWrite, kRemove, kReplyRemove, kRightCount };
    QSkinRadioButton* MemberChoice(Right right) const { return rights_.at(right).member; }
    QSkinRadioButton* AdminChoice(Right right) const { return rights_.at(right).admin; }
    QSkinRadioButton* AdminConfigCheck() const { return alertAdminConfigCheck_; }
    QSkinRadioButton* MemberConfigCheck() const { return alertMemberConfigCheck_; }
    // The push buttons: administrators' (true) or members' rows, posts or comments, on or off.
    QSkinRadioButton* PushChoice(bool admin, bool comments, bool on) const;
    QSkinRadioButton* WatchButton() const { return watchButton_; }
    QSkinRadioButton* FreezeButton() const { return freezeButton_; }
    QSkinButton* ApplyButton() const { return applyButton_; }
    bool IsLoaded() const { return loaded_; }
    int AlertMode() const { return alertMode_; }
    QPushButton* TabButton(int index) const;

signals:
    void sig_AlarmOptChanged();

public slots:
    void OnInviteTabButton();
    void OnWriteTabButton();
    void OnDeleteTabButton();
    void OnPushTabButton();
    void OnWatchTabButton();
    void OnFreezeTabButton();
    void OnManagerConfigAlertChecked(bool checked);
    void OnMemberConfigAlertChecked(bool checked);
    void OnFreezeButtonClicked();
    void OnCancelButtonClicked();
    void OnApplyButtonClicked();

private:
    struct RightChoice
    {
        QSkinRadioButton* member = nullptr;
        QSkinRadioButton* admin = nullptr;
    };
    void BuildForm();
    QWidget* BuildRightsSection(const char* name, const QVector<Right>& rights, int firstRow);
    QWidget* BuildPushSection();
    void EnablePushRows(bool admin, bool enabled);
    void SetRight(Right right, int value);
    void OnLoaded(const get_feedgroup_base_Ret& ret);
    void OnSaved(const put_feedgroup_base_Ret& ret);

    FGConfigPageTabs* tabs_ = nullptr;
    QWidget* invitePageWidget_ = nullptr;
    QWidget* writePageWidget_ = nullptr;
    QWidget* deletePageWidget_ = nullptr;
    QWidget* alertPageWidget_ = nullptr;
    QWidget* watchPageWidget_ = nullptr;
    QWidget* freezePageWidget_ = nullptr;
    QVector<RightChoice> rights_{kRightCount};
    QSkinRadioButton* alertAdminConfigCheck_ = nullptr;
    QSkinRadioButton* alertMemberConfigCheck_ = nullptr;
    // [admin 0 / member 1][posts 0 / comments 1][on 0 / off 1]
    QSkinRadioButton* push_[2][2][2] = {};
    QSkinRadioButton* watchButton_ = nullptr;
    QSkinRadioButton* freezeButton_ = nullptr;
    QSkinButton* applyButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
    int alertMode_ = 0;
    bool loaded_ = false;
};
