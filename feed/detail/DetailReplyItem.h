#pragma once

// One row of the reply list. A shown row carries its DetailReplyItemWidget, which keeps the
// row's reply; a row that was never shown keeps only its reply_info until it is revealed, so a
// long list costs one record per hidden row. The row and its widget point at each other; whichever
// goes first clears the other's pointer.

#include "api/FeedRecords.h"

#include <QtWidgets/QListWidgetItem>

class DetailReplyItemWidget;

class DetailReplyItem : public QListWidgetItem
{
public:
    explicit DetailReplyItem(const reply_info& reply);
    ~DetailReplyItem() override;

    DetailReplyItemWidget* widget_ = nullptr;

    // The row's reply: the widget's copy once the row has a widget.
    reply_info& Reply();
    // Before the row has a widget (afterwards the widget takes replies itself).
    void SetReply(const reply_info& reply) { reply_ = reply; }

private:
    reply_info reply_;
};
