#pragma once

#include "org/JoinItemInfo.h"

#include <QtWidgets/QListWidgetItem>

// An entry of JoinList; windows set its text to info_.name and append it at the end.
class JoinListItem : public QListWidgetItem
{
public:
    JoinListItem();
    ~JoinListItem() override;

    JoinItemInfo info_;
};
