#pragma once

#include <QtWidgets/QListWidgetItem>

// One member row of the settings pages' member lists: the texts the row shows, the member and
// its team (for the picture), the member's auto-invite flag (read by the remove page's filter).
// The check state is the item's own.
class FGUserSearchRetListItem : public QListWidgetItem
{
public:
    FGUserSearchRetListItem() = default;
    ~FGUserSearchRetListItem() override;

    // The name, department, job title and position contain `text` (any case; empty: always).
    bool Matches(const QString& text) const;

    QString name_;
    QString department_;
    quint64 user_ = 0;
    quint64 team_ = 0;
    QString jobTitle_;
    QString position_;
    int autoJoin_ = 0;
};
