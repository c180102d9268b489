#pragma once

#include <QtCore/QRect>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

// Paints the rows of a SimpleCheckListWidget as bordered boxes with a check mark and a text, and
// knows where each row's check mark lies. The first row has a 10-pixel margin above its box, the
// last one below; boxes are 5 pixels apart.
class SimpleCheckListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The parent is the list whose rows are painted.
    explicit SimpleCheckListItemDelegate(QObject* parent = nullptr);

    // In viewport coordinates; a null rectangle when the row is not one of the list's rows.
    QRect CheckMarkRect(const QModelIndex& index) const;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Only the list toggles its check marks: the default toggling on a release is left out.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QFont font_;
    QPixmap uncheckedPixmap_;
    QPixmap checkedPixmap_;
};
