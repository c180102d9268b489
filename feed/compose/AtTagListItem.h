#pragma once

// One candidate of the mention picker: a copy of the library's record. The hint row (no team
// chosen) is an item of an empty record (user 0). No item text: the delegate paints everything.

#include "api/UserRecords.h"

#include <QtWidgets/QListWidgetItem>

class AtTagListItem : public QListWidgetItem
{
public:
    explicit AtTagListItem(const tag_user_info& info = tag_user_info()) : info_(info) {}

    const tag_user_info& Info() const { return info_; }

private:
    tag_user_info info_;
};
