/*
 * Sets up a picture list whose rows are sized and painted by FeedImageListItemDelegate, and adds
 * up its row heights so an owner can size it without scrolling.
 */
#include "feed/detail/FeedImageList.h"

#include "app/CommonUtilStyle.h"

#include <QtWidgets/QScrollBar>
#include "feed/detail/FeedImageListItem.h"
#include "feed/detail/FeedImageListItemDelegate.h"

FeedImageList::FeedImageList(QWidget* parent) : QListWidget(parent)
{
    // The delegate gets the list as its parent, so the list deletes it.
    setItemDelegate(new FeedImageListItemDelegate(this));
    CommonUtil::SetScrollBarStyle(verticalScrollBar());
}

void FeedImageList::AddImage(const QPixmap& pixmap)
{
    addItem(new FeedImageListItem(pixmap));
}

int FeedImageList::GetListHeight() const
{
    int height = 0;
    for (int row = 0; row < count(); ++row)
        height += visualItemRect(item(row)).height();
    return height;
}
