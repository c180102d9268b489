#pragma once

#include <QtWidgets/QStyledItemDelegate>

// Paints the shared-files list: in icon mode a tile per file (picture, name, state border), in
// list mode a row under the header's sections (picture and name, owner with picture, date, size).
// Expired files (owner -1 or id "AA") get the placeholder pictures, a file without owner "-".
class StorageFileListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StorageFileListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintTile(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    int margin_;
    int thumbSize_;
    int profileSize_;
};
