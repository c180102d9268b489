#pragma once

#include "feed/groupsettings/FGConfigPage.h"

#include <QtCore/QModelIndex>

class FGUserSearchRetList;
class JoinList;
class JoinListItem;
class QListWidgetItem;
class QSkinButton;
class SearchEdit;
struct get_feedgroup_users_Ret;
struct put_feedgroup_admins_Ret;

// The administrators page: every member in a check list (checked: an administrator) beside the
// list of chosen administrators and their number. Unchecking oneself asks first and one's own
// entry has no remove mark; Appoint sends the whole set, each member once, and the group's record
// is fetched again when the signed-in user's own status changed.
class FGConfigSelectManagerPage : public FGConfigPage
{
    Q_OBJECT

public:
    FGConfigSelectManagerPage(const feedgroup_info* group, QWidget* parent);

    FGUserSearchRetList* RetList() const { return retList_; }
    JoinList* SelectList() const { return selectList_; }
    SearchEdit* SearchField() const { return inputEdit_; }
    QSkinButton* ApplyButton() const { return applyButton_; }

    // The members of a load answer into the lists, as the answer does.
    void FillMembers(const QVector<feedgroup_user_info>& users);

public slots:
    void OnCancelButtonClicked();
    void OnApplyButtonClicked();
    void OnSearchEditReturnPressed();
    void OnListItemChanged(QListWidgetItem* item);
    void OnRetListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnJoinItemRemoveClicked(JoinListItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void LoadMembers();
    void OnMembers(const get_feedgroup_users_Ret& ret);
    void OnSaved(const put_feedgroup_admins_Ret& ret);
    void AddChosen(quint64 user, const QString& name, const QString& department);
    quint64 MyIndex() const;
    void PaintCount();

    QWidget* w1_ = nullptr;
    QWidget* inputWidget_ = nullptr;
    SearchEdit* inputEdit_ = nullptr;
    FGUserSearchRetList* retList_ = nullptr;
    QWidget* adminCountWidget_ = nullptr;
    JoinList* selectList_ = nullptr;
    QWidget* w3_ = nullptr;
    QSkinButton* applyButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
    bool firstShow_ = true;
    bool wasAdmin_ = false;
    bool staysAdmin_ = false;
};
