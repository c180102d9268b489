#pragma once

#include <QtWidgets/QListWidgetItem>

// One colleague row of a UserListWidget: the team and user it shows; names, pictures and presence
// are looked up when it is painted.
class UserListWidgetItem : public QListWidgetItem
{
public:
    explicit UserListWidgetItem(QListWidget* list = nullptr);

    quint64 team = 0;
    quint64 user = 0;
};
