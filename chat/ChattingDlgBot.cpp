// The chat window's side of a bot conversation: the greeting request sent once when a one-to-one
// room with a bot opens, and the answers that need no typing (a day or a range of days from the
// date picker, a button of the scroll-button strip or of the bottom answer panel). Which of
// these the window shows after the newest message is UpdateInputMode's choice (ChattingDlg.cpp).

#include "chat/ChattingDlg.h"

#include "api/ApiCallTo.h"
#include "api/UserRecords.h"
#include "chat/MsgListView.h"
#include "chat/ScrollButtonListItem.h"
#include "org/TeamPool.h"
#include "widgets/DatePickWidget.h"
#include "widgets/ScrollButtonWidget.h"

void ChattingDlg::RequestBotInit()
{
    if (botInitDone_)
        return;
    if (room_().state == 0 || IsSendBlocked() || room_().roomtype != 1) {
        botInitDone_ = true;
        return;
    }
    quint64 bot = 0;
    for (const quint64 user : qAsConst(room_().users)) {
        const user_info* member = TeamPool::GetUser(room_().team, user);
        if (member && member->is_bot) {
            bot = user;
            break;
        }
    }
    // Without the team's users the bot is not known yet: the store's sig_usersLoaded asks again
    // (SetRoom).
    if (bot == 0)
        return;
    botInitDone_ = true;
    post_message_bot_init_Arg arg;
    arg.room = room_().room;
    arg.user = bot;
    ApiCallTo(&api_, &Holvikapi::post_message_bot_init, arg, this, &ChattingDlg::_post_message_bot_init_finished_callback);
}

// The bot's greeting arrives as a message of the room; the answer itself says nothing more.
void ChattingDlg::_post_message_bot_init_finished_callback(const post_message_bot_init_Ret&) {}

void ChattingDlg::OnClickedDate(QString selected)
{
    extra_info extras;
    extras.version = 2;
    extras.type = QStringLiteral("user");
    extras.id = ui_.datePickWidget_->GetContextText();
    // Sends nothing while the partner blocks the user.
    SendTextWithExtra(selected, extras);
}

void ChattingDlg::OnScrollButtonListWidgetItemClicked(QListWidgetItem* item)
{
    // A copy: the strip is refilled, and the item deleted, when the answer changes the newest message.
    if (auto* button = dynamic_cast<ScrollButtonListItem*>(item))
        ui_.msgListView_->HandleBotButton(extra_button_info(button->Button()));
}

void ChattingDlg::OnScrollButtonListWidgetDestroyed(QObject* obj)
{
    // Sent from ~QWidget, when the strip is no ScrollButtonWidget any more.
    scrollButtons_.Forget(obj);
}
