#include "org/DepartmentTreeLayout.h"

#include <QtCore/QPair>

namespace {

const QString kApproval = QStringLiteral("approval");

}  // namespace

void DepartmentTreeLayout::Build(const QVector<const department_info*>& departments,
                                 const QVector<const user_info*>& users, quint64 leftOut)
{
    departments_.clear();
    nodes_.clear();
    lastListed_.clear();
    lastShown_.clear();
    departments_.reserve(departments.size());
    for (const department_info* department : departments) {
        if (!department->is_delete)
            departments_.append(*department);
    }
    const int count = departments_.size();
    QHash<quint64, int> lastPosition;
    lastPosition.reserve(count);
    for (int i = 0; i < count; ++i)
        lastPosition.insert(departments_.at(i).index, i);

    // Each listing's parent listing (-1: the team, -2: missing), then whether the chain of parents
    // reaches the team: 0 not known yet, 1 being followed, 2 shown, 3 not shown.
    QVector<int> parentOf(count);
    for (int i = 0; i < count; ++i) {
        const quint64 parent = departments_.at(i).parent;
        parentOf[i] = parent == 0 ? -1 : lastPosition.value(parent, -2);
    }
    QVector<char> state(count, 0);
    QVector<int> chain;
    for (int i = 0; i < count; ++i) {
        int at = i;
        while (at >= 0 && state.at(at) == 0) {
            state[at] = 1;
            chain.append(at);
            at = parentOf.at(at);
        }
        // The chain ends at the team, at a missing parent, at a listing already settled, or back on
        // itself (a cycle).
        const char end = at == -1 ? 2 : at == -2 ? 3 : state.at(at) == 1 ? 3 : state.at(at);
        for (int settled : qAsConst(chain))
            state[settled] = end;
        chain.clear();
    }

    QVector<int> nodeOf(count, -1);
    nodes_.reserve(count + 1);
    lastListed_.reserve(count);
    lastShown_.reserve(count);
    nodes_.append(Node());
    for (int i = 0; i < count; ++i) {
        if (state.at(i) != 2)
            continue;
        nodeOf[i] = nodes_.size();
        Node node;
        node.department = i;
        nodes_.append(node);
    }
    // Listings come in order, so every node's sub-departments are in list order too.
    for (int i = 0; i < count; ++i) {
        const int node = nodeOf.at(i);
        const quint64 index = departments_.at(i).index;
        lastListed_.insert(index, node);
        if (node < 0)
            continue;
        lastShown_.insert(index, node);
        const int parent = parentOf.at(i) == -1 ? 0 : nodeOf.at(parentOf.at(i));
        nodes_[node].parent = parent;
        nodes_[parent].departments.append(node);
    }

    // Each node's users counted first and reserved at once: a big company's thousands of small
    // lists would otherwise grow by reallocation, one user at a time. The entries are read once:
    // 50,000 of them spread over the heap, a second pass over them waited on memory again.
    QVector<QPair<int, User>> placed;
    placed.reserve(users.size());
    QVector<int> usersOf(nodes_.size(), 0);
    for (const user_info* user : users) {
        if (user->status != kApproval || user->is_delete || (leftOut != 0 && user->index == leftOut))
            continue;
        const int node = NodeOfUsersIn(user->department.index);
        if (node < 0)
            continue;
        placed.append(qMakePair(node, User{user->index, user->organization_index}));
        ++usersOf[node];
    }
    for (int node = 0; node < nodes_.size(); ++node)
        nodes_[node].users.reserve(usersOf.at(node));
    for (const QPair<int, User>& entry : qAsConst(placed))
        nodes_[entry.first].users.append(entry.second);
}

int DepartmentTreeLayout::NodeOfDepartment(quint64 department) const
{
    return lastShown_.value(department, -1);
}

int DepartmentTreeLayout::NodeOfUsersIn(quint64 department) const
{
    return department == 0 ? 0 : lastListed_.value(department, -1);
}

QVector<int> DepartmentTreeLayout::PathTo(int node) const
{
    QVector<int> path;
    for (int at = node; at >= 0; at = nodes_.at(at).parent)
        path.prepend(at);
    return path;
}
