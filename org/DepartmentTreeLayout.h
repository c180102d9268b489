#pragma once

// Where the organisation rows of one team go, worked out from the store when the tree is built, so
// that the rows below a team or department are made only when it is expanded or something asks for
// them. Node 0 is the team; every other node is a department that reaches the team through its
// parents (a department whose parent is missing, or that sits in a cycle, is not shown, nor is
// anything below it). A department index listed twice: its colleagues and sub-departments go under
// the last one listed, and lookups find the last one shown. Each node lists its shown
// sub-departments and its colleagues in the store's order; its row, and whether its child rows
// exist, are the tree's to fill in.

#include "api/UserRecords.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QVector>

class DepartmentTreeItem;

class DepartmentTreeLayout
{
public:
    struct User
    {
        quint64 index = 0;
        quint64 organization = 0;
    };
    struct Node
    {
        int department = -1;  // position in Departments(); -1 for the team
        int parent = -1;      // -1 for the team
        QVector<int> departments;
        QVector<User> users;
        DepartmentTreeItem* row = nullptr;
        bool made = false;  // its child rows exist
    };

    // `users`: the team's entries in the store's order. Only approved members that are not
    // deleted are placed, and never `leftOut` (0: nobody).
    void Build(const QVector<const department_info*>& departments, const QVector<const user_info*>& users,
               quint64 leftOut);

    int Count() const { return nodes_.size(); }
    Node& At(int node) { return nodes_[node]; }
    const Node& At(int node) const { return nodes_.at(node); }
    const department_info& DepartmentOf(int node) const { return departments_.at(nodes_.at(node).department); }
    // The node of a shown department, -1 when it is not shown.
    int NodeOfDepartment(quint64 department) const;
    // The node that colleagues of that department go under: the team for 0, -1 when not shown.
    int NodeOfUsersIn(quint64 department) const;
    // The node and its ancestors, the team first.
    QVector<int> PathTo(int node) const;

private:
    QVector<department_info> departments_;  // one block: a big company has thousands
    QVector<Node> nodes_;
    QHash<quint64, int> lastListed_;  // department index -> node of its last listing (-1: not shown)
    QHash<quint64, int> lastShown_;   // department index -> node of its last shown listing
};
