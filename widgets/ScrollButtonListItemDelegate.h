#pragma once

#include <QtGui/QFont>
#include <QtWidgets/QStyledItemDelegate>

// Paints each item of a ScrollButtonListWidget as a rounded button with its text centred: the
// first line only, at most 30 characters, "..." marking what was left out.
class ScrollButtonListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The parent is the list whose items are painted.
    explicit ScrollButtonListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The shortened text's size with 10 pixels each side and 5 above and below; (-1, -1) for an
    // empty text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QString ShortenText(const QString& text);

private:
    QString ItemText(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QFont font_;
};
