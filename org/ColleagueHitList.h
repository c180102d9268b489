#pragma once

// The floating list of colleague-search hits. The conversations folder provides it (its quick-chat
// list, which also shows rooms); the colleague page asks the host for one (OrgHost::CreateHitList)
// and reaches it only through this class. A hit row keeps what identifies its tree row (kind,
// team, own index, organization), never a pointer into the tree, so a rebuild of the tree cannot
// leave a row pointing at freed memory.

#include "org/TreeItemState.h"
#include "widgets/ScrollListWidget.h"

struct DepartmentItemInfo;

class ColleagueHitList : public ScrollListWidget
{
    Q_OBJECT

public:
    explicit ColleagueHitList(QWidget* parent = nullptr);
    ~ColleagueHitList() override;

    // Appends a department row for the hit when TeamPool knows the department.
    virtual void AddDepartmentItem(quint64 team, quint64 department, const DepartmentItemInfo& hit) = 0;
    // Appends a person row for the hit when TeamPool knows the person.
    virtual void AddUserItem(quint64 team, quint64 user, quint64 organization, const DepartmentItemInfo& hit) = 0;
    // The tree row a list row was made from; false for a row that is no colleague hit.
    virtual bool GetHit(QListWidgetItem* item, TreeItemState& hit) const = 0;
    // When on, a click on a row's picture emits sig_ProfileClicked instead of only selecting.
    virtual void SetProfileClickMode(bool on) = 0;

signals:
    void sig_ProfileClicked(qulonglong team, qulonglong user, qulonglong organization);
    // Return or Enter with exactly one row selected; owners may emit it for a row themselves.
    void sig_ReturnPressed(QListWidgetItem* listItem);
};
