#pragma once

#include <QtWidgets/QStyledItemDelegate>

// Paints a row of the attached-files manager's list column by column under the header's
// sections, from the roles of AttachFileModel: picture, name with the keyword highlighted, share
// marker, date and size. Rows and tiles of the icon mode use the same layout.
class AttachFileListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AttachFileListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int margin_;
    int thumbSize_;
    int shareIconSize_;
};
