#pragma once

// What the user does to single messages of a chat list, through the library: deleting (for every
// member or only in the user's own room), saving a file to the cloud, the bot buttons' answers and
// links. The list view hit-tests and asks; this class calls the library, changes the rows of the
// list's model and tells the owner of the list what it must do (a bot answer to send, the rows'
// last message changed). Boxes about an answer open after the library's callback has returned.
//
//     actions_ = new MessageActions(view);
//     connect(actions_, &MessageActions::sig_BotAnswer, chat, &ChattingDlg::SendTextWithExtra);
//
// GUI thread only. While a delete or a cloud save is out a busy cursor shows and another one of
// them does nothing; a delete question of one scope is asked once at a time.

#include "app/WaitCursor.h"

#include <QtCore/QObject>
#include <QtCore/QPersistentModelIndex>

#include <functional>

class Holvikapi;
class MsgListView;
class RoomListDlg;
struct delete_message_Ret;
struct extra_button_info;
struct extra_info;
struct post_storage_files_Ret;

class MessageActions : public QObject
{
    Q_OBJECT

public:
    // The list whose rows the actions change; boxes open over it.
    explicit MessageActions(MsgListView* view);
    ~MessageActions() override;

    // The room of the chat window that shows the list, asked when needed (rows without a room
    // belong to it); none in the search read view, where bot buttons send nothing.
    void SetChatRoom(std::function<quint64()> room) { chatRoom_ = std::move(room); }
    bool InChatWindow() const { return bool(chatRoom_); }
    quint64 ChatRoom() const { return chatRoom_ ? chatRoom_() : 0; }

    // Asks, then deletes the message of the row (for every member, or only in the user's room).
    void Delete(const QPersistentModelIndex& target, bool forAll);
    void SaveToCloud(const QModelIndex& index);
    // "text": the answer goes out as the user's message (sig_BotAnswer); "url": an address
    // beginning with "http://" or "https://" opens as a web page, others say "Invalid link.".
    void HandleBotButton(const extra_button_info& button);
    // The row becomes "This message has been deleted." in place.
    void MarkDeleted(quint64 messageId);
    // The row goes, and a date row left without messages under it.
    void RemoveMessage(quint64 messageId);

signals:
    void sig_BotAnswer(const QString& text, const extra_info& extras);
    // Rows were deleted or removed: the newest message may have changed.
    void sig_MessagesChanged();

private:
    void OnMessageDeleted(const delete_message_Ret& ret);
    void OnSavedToCloud(const post_storage_files_Ret& ret);
    void StopBusyCursor();
    // A box shown once the current library callback has returned; the list may be gone by then.
    void ShowBoxLater(const QString& title, const QString& text, bool withIcon);
    static RoomListDlg* RoomList();

    MsgListView* view_;
    Holvikapi* api_;
    std::function<quint64()> chatRoom_;
    bool deleteAllBusy_ = false;
    bool deleteMyBusy_ = false;
    WaitCursor busyCursor_{true};
};
