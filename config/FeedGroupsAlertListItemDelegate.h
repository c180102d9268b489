#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

// Paints the rows of the feed-group alert list from the model's roles: a team header (white,
// lines, fold arrow, team name) or a group row (grey, name elided before the first label, the
// three labels and the faces of the three drop-downs, disabled ones pale with grey text).
class FeedGroupsAlertListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FeedGroupsAlertListItemDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where drop-down `choice` (0 new post, 1 comment, 2 watch feed) of a group row stands.
    QRect ComboRect(const QRect& row, int choice) const;
    // Paints a drop-down's face: the row's and the open editor's look.
    void PaintCombo(QPainter* painter, const QRect& rect, const QString& text, bool enabled, bool hovered) const;
    static QString ChoiceText(bool on);

private:
    QRect LabelRect(const QRect& row, int choice) const;

    QPixmap comboArrowPixmap_;
    QPixmap expandedPixmap_;
    QPixmap collapsedPixmap_;
    QFont labelFont_;
    QFont comboFont_;
    QString labels_[3];
};
