#pragma once

// One row of a search-result list: a colleague (kind 1), a department (kind 2) or a conversation
// (kind 3). The records are value copies; the tag is the owner's own reference to what produced
// the hit (ids, never a pointer into a tree that may be rebuilt) and is never read by the list.

#include "api/MessageRecords.h"
#include "api/UserRecords.h"

#include <QtCore/QVariant>
#include <QtWidgets/QListWidgetItem>

class QuickChatListItem : public QListWidgetItem
{
public:
    QuickChatListItem();

    void SetUser(const user_info& user, const QVariant& tag);
    void SetDepartment(const department_info& department, const QVariant& tag);
    void SetRoom(const room_info& room);

    // A colleague row, or a one-to-one conversation with exactly one other member.
    bool IsSingleUser() const;

    int kind = 0;
    user_info user;
    department_info department;
    room_info room;
    QVariant tag;
};
