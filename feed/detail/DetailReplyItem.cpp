/*
 * A reply-list row that stores its own reply until a widget takes over and serves the widget's
 * copy.
 */
#include "feed/detail/DetailReplyItem.h"

#include "feed/detail/DetailReplyItemWidget.h"

DetailReplyItem::DetailReplyItem(const reply_info& reply)
    : QListWidgetItem(nullptr, QListWidgetItem::Type), reply_(reply)
{
}

DetailReplyItem::~DetailReplyItem()
{
    if (widget_)
        widget_->SetItem(nullptr);
}

reply_info& DetailReplyItem::Reply()
{
    return widget_ ? widget_->ReplyInfo() : reply_;
}
