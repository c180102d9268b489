#pragma once

// Paints the rows of a FeedFileList (header row and file rows) and gives the list the rectangles
// of a row's parts for clicks, the cursor shape and the hover shading. Rectangles are in viewport
// coordinates; an absent part is the null rectangle.

#include <QtCore/QModelIndex>
#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

class FeedFileList;
class FeedFileListItem;

class FeedFileListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FeedFileListItemDelegate(FeedFileList* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QRect CheckBoxRect(const QModelIndex& index) const;
    QRect DownloadButtonRect(const QModelIndex& index) const;
    QRect CloudButtonRect(const QModelIndex& index) const;
    QRect RemoveButtonRect(const QModelIndex& index) const;
    QRect HeaderPcButtonRect(const QModelIndex& index) const;
    QRect HeaderCloudButtonRect(const QModelIndex& index) const;
    QRect OpenAreaRect(const QModelIndex& index) const;
    // The rectangle the name was last painted in (plain text, elided), for tests and tooltips.
    QString NameText(const QModelIndex& index) const;

private:
    FeedFileList* List() const;
    FeedFileListItem* ItemAt(const QModelIndex& index) const;
    // Right edges of the shown per-row buttons, right to left: remove, cloud, download.
    QRect RowButtonRect(const QModelIndex& index, int which) const;
    void PaintHeader(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintFile(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintCheckBox(QPainter* painter, const QRect& rect, const FeedFileListItem* item) const;
    void PaintHeaderButton(QPainter* painter, const QRect& rect, const QPixmap& icon, const QString& text,
                           const QRect& band, const QPoint& cursor) const;

    QPixmap headerPcIcon_;
    QPixmap headerCloudIcon_;
    QPixmap checkOff_;
    QPixmap checkOn_;
    QPixmap checkDisabled_;
    QPixmap imageNone_;
    QPixmap fileNone_;
    QPixmap downloadButton_;
    QPixmap cloudButton_;
    QPixmap removeButton_;
    int iconSize_ = 30;
};
