#pragma once

#include "org/JoinItemInfo.h"

#include <QtCore/QMetaType>
#include <QtWidgets/QListWidgetItem>

// An entry of JoinList; windows set its text to info_.name and append it at the end.
class JoinListItem : public QListWidgetItem
{
public:
    JoinListItem();
    ~JoinListItem() override;

    JoinItemInfo info_;
};

Q_DECLARE_METATYPE(JoinListItem*)
