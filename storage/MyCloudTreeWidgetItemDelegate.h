#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

// Paints a row of the cloud file chooser: a 40 x 40 thumbnail or icon with the name in the first
// column (with the play mark for videos), grey texts in the others.
class MyCloudTreeWidgetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MyCloudTreeWidgetItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap defaultPixmap_;
};
