#pragma once

// One message found by a message search: a row of SearchRetMsgList holding a copy of the hit, and
// the row's layout once its delegate has made it.

#include "api/MessageRecords.h"
#include "search/SearchRowLayout.h"

#include <QtWidgets/QListWidgetItem>

class SearchRetMsgListItem : public QListWidgetItem, public msg_search_info
{
public:
    explicit SearchRetMsgListItem(const msg_search_info& hit);
    ~SearchRetMsgListItem() override;

    mutable search_row_layout layout_;
};
