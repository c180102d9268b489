#pragma once

#include <QtCore/QString>
#include <QtWidgets/QListWidgetItem>

// One member row of the feed-group member list: the kind (1 the signed-in user, 2 an
// administrator, 3 another member, 4 the signed-in user who administers the group), the member's
// name, indexes, department, job title and position.
class FeedGroupUserListItem : public QListWidgetItem
{
public:
    static constexpr int kMyself = 1;
    static constexpr int kAdmin = 2;
    static constexpr int kMember = 3;
    static constexpr int kMyselfAdmin = 4;

    FeedGroupUserListItem() = default;

    int kind_ = 0;
    QString name_;
    quint64 userIndex_ = 0;
    quint64 teamIndex_ = 0;
    QString department_;
    QString jobTitle_;
    QString position_;

    // The search text occurs (case aside) in the name, department, job title or position.
    bool Matches(const QString& text) const
    {
        return name_.contains(text, Qt::CaseInsensitive) || department_.contains(text, Qt::CaseInsensitive) ||
               jobTitle_.contains(text, Qt::CaseInsensitive) || position_.contains(text, Qt::CaseInsensitive);
    }
};
