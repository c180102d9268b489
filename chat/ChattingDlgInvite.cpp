// Inviting people into the room: the people chooser, dropped colleagues and the service's answer.
// The invitation's owner widget (the chooser, or this window) travels in the request as a guarded
// pointer; once the chooser is gone, its messages take this window as parent.

#include "chat/ChattingDlg.h"

#include "api/ApiCallTo.h"
#include "app/ApiCallLater.h"
#include "chat/RoomMenuWidget.h"
#include "org/JoinOtherDlg.h"
#include "org/OrgSession.h"
#include "widgets/MsgBox.h"

void ChattingDlg::OnJoinRoomAction()
{
    // One chooser at a time per window: the open one is the window's child until it goes.
    if (findChild<JoinOtherDlg*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // exec() below runs a nested event loop, and this window may be deleted inside it; the guard
    // tells whether `this` is still usable afterwards.
    const QPointer<ChattingDlg> self(this);
    // On the heap: the window may be deleted while the chooser runs, and the chooser with it.
    const QPointer<JoinOtherDlg> chooser = new JoinOtherDlg(room_().team, this);
    chooser->setWindowTitle(tr("Select JoinPeoples"));
    chooser->setWindowModality(Qt::WindowModal);
    chooser->emitJoinSignal_ = true;
    connect(chooser.data(), &JoinOtherDlg::sig_JoinUsers, this, &ChattingDlg::OnJoinUsers);
    chooser->exec();
    if (!self)
        return;
    // Deleting the finished chooser lets the next call open a new one. If the chooser was already
    // deleted, the QPointer is null and this deletes nothing.
    delete chooser.data();
}

void ChattingDlg::OnJoinUsers(QVector<quint64>& joinList, QWidget* widget)
{
    // With an empty selection, the notice is parented to the sending widget (normally the chooser)
    // and no request goes out.
    if (joinList.isEmpty()) {
        MsgBox::Information(widget, tr("Notice"), tr("There is no selected user. Please try again."));
        return;
    }
    InviteUsers(joinList, widget);
}

void ChattingDlg::OnDropUser(QVector<quint64> users)
{
    // An empty drop is ignored without any message; dropped users are invited with this window as
    // owner.
    if (!users.isEmpty())
        InviteUsers(users, this);
}

// Self and current members are filtered out. Example: members {5, 7}, me 3, users {3, 7, 9} give
// added {9}.
void ChattingDlg::InviteUsers(QVector<quint64>& users, QWidget* owner)
{
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    QVector<quint64> added;
    for (const quint64 user : users) {
        if (user != me && !room_().users.contains(user))
            added.append(user);
    }
    // Nothing is sent when no one new remains, or when OpenRoomWithMembers returns true for the
    // combined list (here {5, 7, 9}).
    if (added.isEmpty() || rooms_.OpenRoomWithMembers(room_().users + added))
        return;
    post_room_join_Arg arg;
    arg.room = room_().room;
    arg.users = added;
    // The room's team and member list at request time travel with the arg. The callback uses them
    // when the answer names a different room.
    arg.ctx_team = room_().team;
    arg.ctx_users = room_().users;
    arg.owner = owner;
    ChatRoomActions::SendJoin(&api_, arg, this, &ChattingDlg::_post_room_join_finished_callback);
}

void ChattingDlg::_post_room_join_finished_callback(const post_room_join_Ret& ret)
{
    if (closing_)
        return;
    // owner is null when the chooser was deleted before the answer came; messages then take this
    // window as parent.
    auto* owner = qobject_cast<QWidget*>(ret.arg.owner.data());
    auto* chooser = qobject_cast<JoinOtherDlg*>(owner);
    QWidget* parent = owner ? owner : this;
    // The chooser is enabled again before any message box, whatever the answer.
    if (chooser)
        chooser->setEnabled(true);
    if (ret.http_result == 413) {
        // A max_users of -1 selects the general "too many" text instead of a count.
        const QString text = ret.max_users != -1 ? tr("You can not invite more than %0 people.").arg(ret.max_users)
                                                 : tr("Too many users in room.");
        MsgBox::Information(parent, tr("Notify"), text);
        return;
    }
    if (ret.http_result == 403) {
        if (ret.invalid_users.isEmpty()) {
            MsgBox::Information(parent, tr("Notice"), tr("You do not have permission."));
            return;
        }
        // On 403 with refused users, the request is retried without them. Example: users {9, 11},
        // refused {11} leave {9}. If everyone was refused, only a notice is shown.
        post_room_join_Arg again = ret.arg;
        for (const quint64 refused : ret.invalid_users)
            again.users.removeAll(refused);
        if (again.users.isEmpty()) {
            MsgBox::Information(parent, tr("Notice"), tr("This user can not be invited."));
            return;
        }
        const QPointer<ChattingDlg> self(this);
        const QMessageBox::StandardButton answer =
            MsgBox::QuestionWithTexts(parent, tr("Notice"),
                                      tr("Someone can not be invited. Are you sure you want to proceed except this user?"),
                                      tr("yes"), tr("no"));
        // The question box runs an event loop, so the window may be gone, closing or hidden when
        // it returns. In any of those cases, or on "no", nothing is sent.
        if (!self || closing_ || !isVisible() || answer != QMessageBox::Yes)
            return;
        if (!rooms_.OpenRoomWithMembers(room_().users + again.users))
            ChatRoomActions::SendJoin(&api_, again, this, &ChattingDlg::_post_room_join_finished_callback);
        return;
    }
    if (ret.http_result != 0) {
        MsgBox::Information(parent, tr("Error"), tr("Unknown error has occurred."));
        return;
    }
    if (chooser)
        emit chooser->sig_Done(QMessageBox::Ok);
    // When the answer names another room, that room is asked for with the request-time team and
    // the old members plus the invited users; this window's room stays as it is.
    if (ret.room != room_().room) {
        if (RoomStore* store = rooms_.Store())
            store->RequestChat(ret.arg.ctx_team, ret.room, ret.arg.ctx_users + ret.arg.users, ChatOpenInfo());
        return;
    }
    // An unlisted room is updated locally by appending the invited users. A listed room is fetched
    // again from the service below.
    if (!rooms_.IsListed(room_().room)) {
        room_info entry = room_();
        entry.users += ret.arg.users;
        UpdateRoomInfo(entry, RoomStore::Name | RoomStore::Members);
        ui_.titleWidget_->update();
        if (roomMenu_ && room_().state == 1)
            roomMenu_->SetMembers(room_().users);
        RequestNewerPage(true, false);
        return;
    }
    get_room_Arg arg;
    arg.room = room_().room;
    ApiCallLater(&api_, &Holvikapi::get_room, arg, this, &ChattingDlg::_get_room_joined_finished_callback);
}

void ChattingDlg::_get_room_joined_finished_callback(const get_room_Ret& ret)
{
    if (closing_)
        return;
    if (ret.http_result != 0) {
        MsgBox::Information(this, tr("error"), tr("unknown error."));
        return;
    }
    // The entry is built fresh: the team comes from team_, while type, name and members come from
    // the service's answer.
    room_info entry;
    entry.team = team_;
    entry.room = room_().room;
    entry.roomtype = ret.room.roomtype;
    entry.name = ret.room.name;
    entry.users = ret.room.users;
    UpdateRoomInfo(entry, RoomStore::Name | RoomStore::Members);
    ui_.titleWidget_->update();
    if (roomMenu_ && room_().state == 1)
        roomMenu_->SetMembers(ret.room.users);
    RequestNewerPage(true, false);
}
