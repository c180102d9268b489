// The texts keep the list's translation context ("MsgListView"): the user sees them on the list.

#include "chat/MessageActions.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "api/StorageRecords.h"
#include "app/AnalyticsEvents.h"
#include "app/EditionConfig.h"
#include "widgets/ChatLinkPolicy.h"
#include "chat/MsgListView.h"
#include "chat/QuickChatHost.h"
#include "chat/QuickChatWidget.h"
#include "chat/RoomListDlg.h"
#include "org/OrgSession.h"
#include "rooms/MsgListModel.h"
#include "rooms/RoomTimeline.h"
#include "widgets/MsgBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace {

const EditionConfig& ActionsEdition()
{
    return *EditionConfig::GetInstance();
}

}  // namespace

// Parented to the list, so it is destroyed with it.
MessageActions::MessageActions(MsgListView* view) : QObject(view), view_(view), api_(new Holvikapi(this))
{
    connect(view, &MsgListView::sig_BotButtonClicked, this, &MessageActions::HandleBotButton);
    connect(view, &MsgListView::sig_SaveToCloud, this, &MessageActions::SaveToCloud);
}

MessageActions::~MessageActions()
{
    // Restores the cursor if a request is still out when the list goes away.
    StopBusyCursor();
}

// ---- deleting

void MessageActions::Delete(const QPersistentModelIndex& target, bool forAll)
{
    // Each kind of delete has its own flag, so a second question of the same kind is refused while
    // one is open; the busy cursor blocks both kinds while a request runs.
    bool& busy = forAll ? deleteAllBusy_ : deleteMyBusy_;
    if (busy || busyCursor_.IsStarted())
        return;
    const QString text =
        forAll ? QCoreApplication::translate(
                     "MsgListView",
                     "Are you sure you want to delete the selected message? Deleted messages apply to all chat rooms.")
               : QCoreApplication::translate("MsgListView",
                                             "Are you sure you want to delete the selected messages? Messages you "
                                             "delete will only be in your chat room, not in the members room.");
    // The question runs a nested event loop, during which the list and this object may be
    // destroyed; the QPointer detects that.
    const QPointer<MessageActions> alive(this);
    busy = true;
    const QMessageBox::StandardButton answer = MsgBox::Question(
        view_, QCoreApplication::translate("MsgListView", "Delete message"), text, QMessageBox::Yes | QMessageBox::No);
    if (!alive)
        return;
    busy = false;
    // A log-out while the question was open leaves nothing to delete.
    if (!OrgSession::GetInstance()->IsSignedIn())
        return;
    // The message is looked up again through the persistent index, because rows may have moved or
    // gone while the question was open.
    const msg_info* msg = view_->GetModel()->GetMessage(target);
    if (answer != QMessageBox::Yes || !msg || msg->msg == 0)
        return;
    delete_message_Arg arg;
    // A message without a room takes the chat window's room, but only inside a chat window.
    arg.room = msg->room != 0 || !InChatWindow() ? msg->room : ChatRoom();
    arg.msg = msg->msg;
    // Kind 1 deletes for everyone; otherwise the edition chooses 0 or -1.
    arg.kind = forAll ? 1 : (ActionsEdition().deleteMessage_ ? 0 : -1);
    busyCursor_.Start();
    // When the call cannot be sent no reply will come, so the cursor is stopped here.
    if (!ApiCallTo(api_, &Holvikapi::delete_message, arg, this, &MessageActions::OnMessageDeleted))
        StopBusyCursor();
}

void MessageActions::OnMessageDeleted(const delete_message_Ret& ret)
{
    StopBusyCursor();
    // 403 gets its own notice; any other non-zero result gets the generic failure.
    if (ret.http_result != 0) {
        ShowBoxLater(QCoreApplication::translate("MsgListView", "Delete message"),
                     ret.http_result == 403 ? QCoreApplication::translate("MsgListView", "You do not have permission.")
                                            : QCoreApplication::translate("MsgListView", "Failed to delete message."),
                     false);
        return;
    }
    // A delete for everyone keeps the row as a deleted message; other kinds remove it.
    if (ret.arg.kind == 1)
        MarkDeleted(ret.arg.msg);
    else
        RemoveMessage(ret.arg.msg);
    if (RoomListDlg* rooms = RoomList())
        rooms->RefreshRoomIfLast(ret.arg.room, ret.arg.msg, ret.arg.kind != 1);
}

void MessageActions::MarkDeleted(quint64 messageId)
{
    MsgListModel* model = view_->GetModel();
    const QModelIndex index = messageId != 0 ? model->FindIndex(messageId) : QModelIndex();
    msg_info* msg = model->GetMessageAt(index);
    if (!msg)
        return;
    // The row stays as type 5 with its text, file and extras cleared; the relayout lets it take
    // its emptied size.
    msg->type = 5;
    msg->len = 0;
    msg->cut = false;
    msg->content.clear();
    msg->file = file_info();
    msg->extras = extra_info();
    view_->doItemsLayout();
    view_->viewport()->update();
    emit sig_MessagesChanged();
}

void MessageActions::RemoveMessage(quint64 messageId)
{
    MsgListModel* model = view_->GetModel();
    const QModelIndex index = model->FindIndex(messageId);
    const msg_info* msg = model->GetMessage(index);
    if (!msg || msg->msg == 0)
        return;
    // After RemoveRow, row points to the message that was below the removed one.
    const int row = index.row();
    model->RemoveRow(row);
    const msg_info* above = row > 0 ? model->GetMessage(model->index(row - 1, 0)) : nullptr;
    const msg_info* below = model->GetMessage(model->index(row, 0));
    // A date row left with no message under it is removed too. For example, with rows date,
    // message, date, removing row 1 leaves date rows at 0 and 1, so row 0 goes; removing the last
    // message leaves below null.
    if (above && above->type == RoomTimeline::kDateRow && (!below || below->type == RoomTimeline::kDateRow))
        model->RemoveRow(row - 1);
    view_->doItemsLayout();
    view_->viewport()->update();
    emit sig_MessagesChanged();
}

// ---- saving to the cloud

void MessageActions::SaveToCloud(const QModelIndex& index)
{
    const msg_info* msg = view_->GetModel()->GetMessage(index);
    // Only messages of type 2 can be saved, and only while no request runs.
    if (!msg || msg->type != 2 || busyCursor_.IsStarted())
        return;
    busyCursor_.Start();
    post_storage_files_Arg arg;
    arg.team = msg->team;
    // The extended storage form names the message under its room in rooms; otherwise it uses the
    // flat room and msgs fields.
    if (ActionsEdition().extendedStorage_) {
        storage_room_source source;
        source.room = msg->room;
        source.msgs = {msg->msg};
        arg.rooms = {source};
    } else {
        arg.room = msg->room;
        arg.msgs = {msg->msg};
    }
    arg.files = {msg->file};
    if (!ApiCallTo(api_, &Holvikapi::post_storage_files, arg, this, &MessageActions::OnSavedToCloud)) {
        StopBusyCursor();
        // The box is shown at once here, because no reply will arrive.
        MsgBox::Information(view_, QCoreApplication::translate("MsgListView", "error"),
                            QCoreApplication::translate("MsgListView", "unknown error."), QMessageBox::Ok);
    }
}

void MessageActions::OnSavedToCloud(const post_storage_files_Ret& ret)
{
    StopBusyCursor();
    const QString cloud = QCoreApplication::translate("MsgListView", "my cloud");
    const QString title = QCoreApplication::translate("MsgListView", "Save to cloud");
    // 6 returns with no notice; 9 means the cloud is full; 406 means the file has expired.
    switch (ret.http_result) {
    case 0:
        break;
    case 6:
        return;
    case 9:
        ShowBoxLater(title,
                     QCoreApplication::translate("MsgListView", "You can not save due to insufficient %0 space.")
                         .replace(QStringLiteral("%0"), cloud),
                     false);
        return;
    case 406:
        ShowBoxLater(title, QCoreApplication::translate("MsgListView", "The original file has expired and cannot be loaded."),
                     false);
        return;
    default:
        ShowBoxLater(title,
                     QCoreApplication::translate("MsgListView", "It failed to save it to %0.").replace(QStringLiteral("%0"), cloud),
                     false);
        return;
    }
    // A file-checked message is posted only with the extended form, whose rooms list is filled,
    // and never in read-view mode.
    if (ActionsEdition().downloadReceipts_ && !view_->readViewMode_ && !ret.arg.rooms.isEmpty()) {
        if (RoomListDlg* rooms = RoomList())
            rooms->PostFileCheckedMessage(ret.arg.rooms.first().room, ret.arg.files);
    }
    ShowBoxLater(QCoreApplication::translate("MsgListView", "Notice"),
                 QCoreApplication::translate("MsgListView", "It was saved to %0.").replace(QStringLiteral("%0"), cloud), true);
    OrgSession::GetInstance()->SendAnalyticsEvent(AnalyticsEvents::kConversations, AnalyticsEvents::kConversationStorage,
                                                  AnalyticsEvents::kChatCloud);
}

// ---- bot buttons

void MessageActions::HandleBotButton(const extra_button_info& button)
{
    // A text button sends its answer only inside a chat window; the answer's extra carries the
    // button's version and id as a "user" reply.
    if (button.type == QLatin1String("text")) {
        if (button.response_text.isEmpty() || !InChatWindow())
            return;
        extra_info extra;
        extra.version = button.version;
        extra.type = QStringLiteral("user");
        extra.id = button.id;
        emit sig_BotAnswer(button.response_text, extra);
    } else if (button.type == QLatin1String("url")) {
        // Case-sensitive, as the bots write their addresses.
        if (button.url.startsWith(QLatin1String("http://")) || button.url.startsWith(QLatin1String("https://")))
            ChatLinkPolicy::Open(button.url);
        else
            MsgBox::Information(view_, QCoreApplication::translate("MsgListView", "error"),
                                QCoreApplication::translate("MsgListView", "Invalid link."), QMessageBox::Ok);
    }
}

// ---- helpers

void MessageActions::StopBusyCursor()
{
    // Stop is called only on a cursor that was started.
    if (busyCursor_.IsStarted())
        busyCursor_.Stop();
}

void MessageActions::ShowBoxLater(const QString& title, const QString& text, bool withIcon)
{
    // The box opens after the reply handler returns; with the list as context, the call is dropped
    // if the list is destroyed first, and the lambda holds copies, not this.
    QTimer::singleShot(0, view_, [view = view_, title, text, withIcon] {
        // Nothing of the list is touched once the box has returned: it may be gone.
        if (withIcon)
            MsgBox::InformationWithIcon(view, title, text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        else
            MsgBox::Information(view, title, text, QMessageBox::Ok);
    });
}

RoomListDlg* MessageActions::RoomList()
{
    QuickChatHost* host = QuickChatWidget::GetHost();
    // Without a quick chat host there is no room list, and callers skip their room list updates.
    return host ? host->GetRoomListDlg() : nullptr;
}
