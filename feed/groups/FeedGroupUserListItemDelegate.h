#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class QListWidget;

// Paints a member row: the round profile picture, the name with the job text in parentheses, the
// "myself" and "admin" labels, and the department below; the search keyword is highlighted in
// them. Pictures are read from the picture cache only.
class FeedGroupUserListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FeedGroupUserListItemDelegate(QListWidget* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The row's picture in viewport coordinates; empty for an invalid index or a row without a member.
    QRect ProfileRect(const QModelIndex& index) const;
    QRect DrawLabel(QPainter* painter, const QRect& box, const QString& text, const QFont& font, const QColor& colour,
                    const QPixmap& image) const;

    QString keyword_;

private:
    QListWidget* list_;
    QPixmap defaultProfile_;
    QPixmap myselfLabel_;
    QPixmap adminLabel_;
};
