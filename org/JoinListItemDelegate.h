#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class JoinList;
class JoinListItem;

// Paints the entries of a JoinList: a rounded frame 30 pixels high (scaled) with 10 pixels of
// room above the first entry, 5 below every entry and 10 below the last; for a person the round
// picture PixPool already holds (the default picture otherwise: nothing is fetched from here),
// the bold name and the grey department after it; the close mark unless the entry is fixed.
// Its parent is the list.
class JoinListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit JoinListItemDelegate(JoinList* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // In the list's viewport; the null rectangle for an invalid index, a row without entry or an
    // entry that is not laid out.
    QRect GetContentRect(const QModelIndex& index) const;
    // Also null for a fixed entry.
    QRect GetCloseRect(const QModelIndex& index) const;
    QRect GetPictureRect(const QModelIndex& index) const;

private:
    // The list of the index's model and its entry at the index's row (null when there is none).
    JoinList* ListOf(const QModelIndex& index) const;
    JoinListItem* EntryOf(const QModelIndex& index) const;

    QPixmap linePixmap_;
    QPixmap closePixmap_;
    QPixmap defaultProfilePixmap_;
};
