#pragma once

#include "feed/groupsettings/FGConfigPage.h"

#include <QtCore/QModelIndex>

class FGUserSearchRetList;
class QListWidgetItem;
class QSkinButton;
class QSkinCheckButton;
class SearchEdit;
struct delete_feedgroup_user_Ret;
struct get_feedgroup_autojoin_Ret;
struct get_feedgroup_users_Ret;

// The remove-members page (administrators): the group's ordinary members (never the signed-in
// user) by name, a search over name, department, job title and position, a filter to the members
// the automatic invitation does not cover, at most 1000 checked at a time, and one removal request
// for all checked members after a question.
class FGConfigBanishPage : public FGConfigPage
{
    Q_OBJECT

public:
    FGConfigBanishPage(const feedgroup_info* group, QWidget* parent);

    static constexpr int kMaxChecked = 1000;

    FGUserSearchRetList* List() const { return userListWidget_; }
    SearchEdit* SearchField() const { return inputEdit_; }
    QSkinCheckButton* SelectAll() const { return headerCheckBox_; }
    QSkinButton* FilterButton() const { return filterButton_; }
    QSkinButton* ApplyButton() const { return applyButton_; }
    int CheckedCount() const { return checkedCount_; }
    // The header's count text as painted.
    QString CountText() const;

    // The members of a load answer into the list(s), as the answer does.
    void FillMembers(const QVector<feedgroup_user_info>& users);

public slots:
    void OnSearchUser();
    void OnCheckSelectAll(bool checked);
    void OnCheckSelectAll();
    void OnListItemChanged(QListWidgetItem* item);
    void OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnApplyButtonClicked();
    void OnCloseButtonClicked();
    void OnFilterButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void RequestAutoJoin();
    void RequestMembers();
    void OnAutoJoin(const get_feedgroup_autojoin_Ret& ret);
    void OnMembers(const get_feedgroup_users_Ret& ret);
    void OnRemoved(const delete_feedgroup_user_Ret& ret);
    void UpdateSelectAllCheck();
    void SetFilterOn(bool on);
    void ShowNotAutoJoinedOnly();
    void PaintHeader();
    void SetChecked(QListWidgetItem* item, bool checked);

    QWidget* inputWidget_ = nullptr;
    SearchEdit* inputEdit_ = nullptr;
    QWidget* headerWidget_ = nullptr;
    QSkinCheckButton* headerCheckBox_ = nullptr;
    QSkinButton* filterButton_ = nullptr;
    FGUserSearchRetList* userListWidget_ = nullptr;
    QWidget* bottomWidget_ = nullptr;
    QSkinButton* applyButton_ = nullptr;
    QSkinButton* closeButton_ = nullptr;
    bool firstShow_ = true;
    int checkedCount_ = 0;
};
