#pragma once

// One row of a FeedImageList: a copy of its picture.

#include <QtGui/QPixmap>
#include <QtWidgets/QListWidgetItem>

class FeedImageListItem : public QListWidgetItem
{
public:
    explicit FeedImageListItem(const QPixmap& pixmap) : pixmap_(pixmap) {}

    const QPixmap& Pixmap() const { return pixmap_; }

private:
    QPixmap pixmap_;
};
