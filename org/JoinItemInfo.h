#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

class QTreeWidgetItem;

// One chosen entry of a JoinList: a person (kind 1) or a department (kind 2) of a team. Origin
// tells which window wrote it: 0 the department chooser and the group creation dialog, 1 the
// people chooser (from tree rows), 2 the group administrators page (from search hits). The tree
// rows are the owner's; the list only compares them.
struct JoinItemInfo
{
    QString subText;  // a person's department (the team's name without one); empty for departments
    QString name;
    quint64 id = 0;  // user or department index
    quint64 teamId = 0;
    int kind = 0;
    int origin = 0;
    bool fixed = false;  // no close mark: the entry cannot be removed with it
    QList<QTreeWidgetItem*> treeItems;
};
