#pragma once

#include "search/SearchRetList.h"

class SearchRetMsgListItem;
class SearchRetMsgListItemDelegate;

// The messages found by a message search (the unified window's pane and the in-room search), one
// SearchRetMsgListItem per hit, in the order the service gave them.
class SearchRetMsgList : public SearchRetList
{
    Q_OBJECT

public:
    explicit SearchRetMsgList(QWidget* parent = nullptr);

    SearchRetMsgListItemDelegate* GetDelegate() const;
    // Null outside the rows.
    SearchRetMsgListItem* HitAt(int row) const;
};
