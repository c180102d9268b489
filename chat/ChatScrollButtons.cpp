/*
 * Shows a strip of scroll buttons over a message list for the newest message, and keeps the list's
 * bottom space equal to the strip's height. Show makes the strip on the first message that has
 * buttons and hands it to the made callback. Forget drops the strip when its destroyed signal
 * names it, and Delete destroys it outright.
 */
#include "chat/ChatScrollButtons.h"

#include "api/MessageRecords.h"
#include "app/DpiUtil.h"
#include "chat/MsgListView.h"
#include "chat/ScrollButtonListItem.h"
#include "widgets/ScrollButtonWidget.h"

#include <utility>

ChatScrollButtons::ChatScrollButtons(std::function<void(ScrollButtonWidget*)> made)
    : made_(std::move(made))
{
}

void ChatScrollButtons::Show(const msg_info* msg, MsgListView* list)
{
    if (!msg || msg->extras.scroll_buttons.isEmpty()) {
        if (strip_) {
            strip_->hide();
            strip_->Clear();
        }
        list->SetBottomSpace(0);
        return;
    }
    if (!strip_) {
        strip_ = new ScrollButtonWidget(list);
        // The plain address is kept for Forget, which compares it against the destroyed signal's
        // argument.
        object_ = strip_.data();
        strip_->setMaximumHeight(DpiUtil::Scale(100));
        if (made_)
            made_(strip_.data());
    }
    strip_->Clear();
    for (const extra_button_info& button : msg->extras.scroll_buttons)
        strip_->AddItem(new ScrollButtonListItem(button));
    strip_->show();
    strip_->AdjustGeometry();
    strip_->ScrollToStart();
    // The space is read after AdjustGeometry has set the strip's height, so the last row stays
    // clear of the strip.
    list->SetBottomSpace(strip_->height());
}

void ChatScrollButtons::Fit()
{
    if (strip_ && strip_->isVisible())
        strip_->AdjustGeometry();
}

void ChatScrollButtons::Forget(QObject* obj)
{
    if (obj && obj == object_) {
        object_ = nullptr;
        strip_.clear();
    }
}

void ChatScrollButtons::Delete()
{
    delete strip_.data();
}
