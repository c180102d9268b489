#include "org/DepartmentDlg.h"

#include "api/UserRecords.h"
#include "org/DepartmentTree.h"
#include "org/TeamPool.h"

#include <QtWidgets/QVBoxLayout>

DepartmentDlg::DepartmentDlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DepartmentDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new DepartmentTree(this);
    tree_->setObjectName(QStringLiteral("departmentTree_"));
    tree_->setHeaderHidden(true);
    layout->addWidget(tree_);
}

void DepartmentDlg::ReloadTree()
{
    recorder_.Record(QStringLiteral("ReloadTree"));
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    tree_->InitAllDepartment(teams);
}

void DepartmentDlg::ClearTree()
{
    recorder_.Record(QStringLiteral("ClearTree"));
    tree_->ClearAll();
}

bool DepartmentDlg::HasTreeItems() const
{
    return tree_->topLevelItemCount() > 0;
}

void DepartmentDlg::RepaintTree()
{
    tree_->viewport()->update();
}

void DepartmentDlg::GetVisibleUsers(QMap<quint64, QSet<quint64>>& users) const
{
    tree_->GetVisibleUsers(users);
}

quint64 DepartmentDlg::FindDepartmentByName(quint64 team, const QString& name)
{
    recorder_.Record(QStringLiteral("FindDepartmentByName:%1,%2").arg(team).arg(name));
    QList<user_info> users;
    TeamPool::GetTeamUserList(team, users);
    for (const user_info& user : qAsConst(users)) {
        if (user.account == name)
            return user.index;
    }
    for (const user_info& user : qAsConst(users)) {
        if (user.name == name)
            return user.index;
    }
    return 0;
}

void DepartmentDlg::OpenChatting(quint64 team, quint64 user, const QString& message)
{
    recorder_.Record(QStringLiteral("OpenChatting:%1,%2,%3").arg(team).arg(user).arg(message));
}
