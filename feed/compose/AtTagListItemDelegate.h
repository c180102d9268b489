#pragma once

// Paints the rows of the mention picker: the circular picture, the name in bold, job title and
// position, the department and, in a feed group (mode 1), whether the person is a member. With
// no team chosen every row is the hint row. Names and departments are drawn as plain text.

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class AtTagListWidget;
struct user_info;

class AtTagListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AtTagListItemDelegate(AtTagListWidget* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Height of `rows` rows without screen scaling.
    static int GetListSize(int rows);
    // What follows the department in a feed group: " - member" / " - not member" (" - colleague" /
    // " - not colleague" in edition type 3).
    static QString StatusText(bool joined);
    // Job title, position or "job title/position" as the user's settings show them; one of two
    // equal texts when the edition merges them.
    static QString JobText(const user_info& user);

    // 0 team context (the note composer), 1 feed-group context (default).
    int mode_ = 1;
    QPixmap defaultPicture_;

private:
    AtTagListWidget* list_;
};
