#pragma once

// A vertical list of pictures, one row per pixmap drawn at its own size and centred, with the
// program's scroll-bar style; the owner sizes it with GetListHeight.

#include <QtGui/QPixmap>
#include <QtWidgets/QListWidget>

class FeedImageList : public QListWidget
{
    Q_OBJECT

public:
    explicit FeedImageList(QWidget* parent = nullptr);

    void AddImage(const QPixmap& pixmap);
    // The sum of the rows' heights; 0 without rows.
    int GetListHeight() const;
};
