#pragma once

// PLACEHOLDER until the quick-chat list is built: a row of QuickChatListWidget, a person (kind 1)
// or a department (kind 2) found by the colleague search, keeping what identifies its tree row.

#include "org/TreeItemState.h"

#include <QtWidgets/QListWidgetItem>

class QuickChatListItem : public QListWidgetItem
{
public:
    QuickChatListItem(int kind, quint64 team, quint64 index, const TreeItemState& hit);

    // A person row.
    bool IsSingleUser() const { return kind_ == 1; }

    int kind_;
    quint64 team_;
    quint64 user_;  // the person, or the department of a department row
    TreeItemState hit_;
};
