#pragma once

#include <QtCore/QHash>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class FeedGroupListItem;
class FeedGroupListWidget;
class QListWidget;

// Paints every row of the feed-group list by its kind (headers with their triangle, groups with
// their round cover, star, new-post dot and team label, the placeholder of a team without
// groups), gives each kind its height, and supplies the rectangles the list also uses as hit
// areas. It holds the highlighted team and group. Covers come from the pixmap pool only: the
// delegate never starts a download.
class FeedGroupListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FeedGroupListItemDelegate(QListWidget* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void SetSelection(quint64 team, quint64 feedGroup);
    void GetSelection(quint64* team, quint64* feedGroup) const;

    // Rectangles inside a row rectangle; a null rectangle for an inverted row.
    QRect GetExpandIconRect(const QRect& row) const;
    QRect GetStarRect(const QRect& row) const;
    QRect GetTeamArrowRect(const QRect& row) const;
    QRect GetEditOrderRect(const QRect& row) const;
    QRect GetCoverRect(const QRect& row) const;
    static bool IsGroupRowKind(int kind);

private:
    const FeedGroupListItem* ItemOf(const QStyleOptionViewItem& option, const QModelIndex& index,
                                    const FeedGroupListWidget** list) const;
    void PaintHeader(QPainter* painter, const QRect& row, bool hovered, int rowNumber,
                     const FeedGroupListItem* item) const;
    void PaintGroup(QPainter* painter, const QRect& row, bool hovered, const FeedGroupListWidget* list,
                    const FeedGroupListItem* item) const;
    // The picture of a group without a cover of its own, made on first use.
    const QPixmap& DefaultCover() const;
    // The team's label at the right end of `area`; gives back the rectangle of its text.
    QRect PaintTeamLabel(QPainter* painter, const QRect& area, quint64 team) const;
    QString ElidedTeamName(quint64 team, int width) const;

    QPixmap starOnPixmap_;
    QPixmap starOffPixmap_;
    mutable QPixmap defaultCoverPixmap_;
    QPixmap expandedPixmap_;
    QPixmap collapsedPixmap_;
    QPixmap teamLabelPixmap_;
    QPixmap newDotPixmap_;
    QPixmap teamArrowPixmap_;
    quint64 selectedTeam_ = 0;
    quint64 selectedGroup_ = 0;
    // The elided team label by team name and width (labels repeat on every favourite row).
    mutable QHash<QPair<QString, int>, QString> teamLabels_;
};
