// The chat window's actions on the room as a whole: the side menu, notifications on and off,
// renaming, leaving, the in-room search, the shared files and a member's profile. Invitations are
// in ChattingDlgInvite.cpp.

#include "chat/ChattingDlg.h"

#include "api/ApiCallTo.h"
#include "app/AnalyticsEvents.h"
#include "app/ApiCallLater.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "chat/RoomMenuWidget.h"
#include "chat/RoomSearchOpener.h"
#include "events/AlertStore.h"
#include "org/OrgSession.h"
#include "rooms/RoomNames.h"
#include "widgets/ContentsEdit.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/SimpleTextEditDlg.h"

#include <QtWidgets/QAction>

// ---- side menu

void ChattingDlg::OnMenuButtonClicked()
{
    // Any open tag popup of the input box is hidden before the menu opens or closes.
    ui_.inputText_->HideTagWidgets();
    // The button toggles the menu: a second click while a menu exists closes it instead of opening
    // another.
    if (roomMenu_) {
        CloseRoomMenu();
        return;
    }
    // The menu has no parent widget and is deleted when it closes. Its destroyed signal is relayed
    // to OnMenuDlgDestroyed, so the window hears when it is gone.
    auto* menu = new RoomMenuWidget(nullptr, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->SetMembers(room_().users);
    // While sending is blocked, the menu cannot invite members.
    if (IsSendBlocked())
        menu->DisableInviteButton();
    connect(menu, &QObject::destroyed, this, &ChattingDlg::OnMenuDlgDestroyed);
    // The height is fixed to the window's height less the scaled 100. For example, a 700-pixel
    // window with Scale(100) giving 150 leaves 550.
    const int menuHeight = height() - DpiUtil::Scale(100);
    menu->setMinimumHeight(menuHeight);
    menu->setMaximumHeight(menuHeight);
    // The menu's right edge one pixel right of the button's, its top on the button's bottom row.
    const QPoint corner = ui_.optionButton_->mapToGlobal(QPoint(0, 0));
    // Example: a button at global x 500 and 30 wide, with a menu 300 wide, gives x = 500 + 30 -
    // 300 + 1 = 231. The menu then ends at 531, one past the button's edge at 530.
    menu->move(corner.x() + ui_.optionButton_->width() - menu->width() + 1, corner.y() + ui_.optionButton_->height() - 1);
    roomMenu_ = menu;
    menu->show();
}

// ---- notifications

void ChattingDlg::OnAlertOnOffButtonClicked()
{
    // The request asks for the opposite of the stored state: alerts that are on send 0, and alerts
    // that are off send 1.
    const int alert = AlertStore::GetInstance()->IsRoomAlertOn(room_().room) ? 0 : 1;
    ApiCallLater(&api_, &Holvikapi::put_room, ChatRoomActions::AlertRequest(room_().room, alert), this,
                 &ChattingDlg::_put_room_alert_finished_callback);
}

void ChattingDlg::OnSetAlert()
{
    // Same request as the button, driven by the action's check state: checked sends 0, unchecked
    // sends 1.
    const int alert = ui_.alertAction_->isChecked() ? 0 : 1;
    ApiCallLater(&api_, &Holvikapi::put_room, ChatRoomActions::AlertRequest(room_().room, alert), this,
                 &ChattingDlg::_put_room_alert_finished_callback);
}

void ChattingDlg::_put_room_alert_finished_callback(const put_room_Ret& ret)
{
    // On failure, or while the window closes, nothing changes locally. The store follows only what
    // the service accepted.
    if (closing_ || ret.http_result != 0)
        return;
    // The values come from ret.arg, the request as sent. The menu's button is repainted to match
    // them.
    rooms_.ApplyAlert(ret.arg.room, ret.arg.alert);
    if (roomMenu_)
        roomMenu_->RepaintAlertButton();
}

// ---- renaming

void ChattingDlg::OnChangeNameButtonClicked()
{
    // exec() runs a nested event loop during which this window may be deleted. The guard tells
    // afterwards whether it still exists.
    const QPointer<ChattingDlg> self(this);
    // On the heap: the window may be deleted while the dialog runs, and the dialog with it.
    const QPointer<SimpleTextEditDlg> dialog = new SimpleTextEditDlg(this);
    dialog->SetText(RoomNames::MakeRoomName(room_().team, room_().name, room_().users));
    // The placeholder is the name built from the team and members alone, with no custom name.
    dialog->placeholder_ = RoomNames::MakeRoomName(room_().team, QString(), room_().users);
    dialog->setWindowTitle(tr("Room name change"));
    dialog->caption_ = tr("Please enter a chat room name.");
    const int result = dialog->exec();
    if (!self || closing_)
        return;
    // The dialog can vanish with its parent, so its text is read only through the guarded pointer.
    QString name = dialog ? dialog->GetText() : QString();
    // Deleting a null pointer does nothing, so this line also covers a dialog that is already
    // gone.
    delete dialog.data();
    if (result != QMessageBox::Ok)
        return;
    put_room_Arg arg;
    arg.room = room_().room;
    // An empty text renames to "", never leaves the name out.
    arg.name = name.isNull() ? QStringLiteral("") : name;
    ApiCallLater(&api_, &Holvikapi::put_room, arg, this, &ChattingDlg::_put_room_name_finished_callback);
}

void ChattingDlg::_put_room_name_finished_callback(const put_room_Ret& ret)
{
    if (closing_)
        return;
    // 400 means the service rejected the name itself. Other non-zero results get a generic
    // message.
    if (ret.http_result == 400) {
        MsgBox::Information(this, tr("Room name change"), tr("Invalid input."));
        return;
    }
    if (ret.http_result != 0) {
        MsgBox::Information(this, tr("error"), tr("unknown error."));
        return;
    }
    // The name applied is the text that was sent. The title and the painted strip are then rebuilt
    // from it.
    rooms_.ApplyName(ret.arg.name);
    UpdateTitle();
    ui_.titleWidget_->update();
}

// ---- leaving

void ChattingDlg::OnExitRoomAction()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    // With no edition config the type is 0 and delete_flag stays 0.
    const int type = edition ? edition->editionType_ : 0;
    delete_room_Arg arg;
    arg.room = room_().room;
    arg.name = RoomNames::MakeRoomName(room_().team, room_().name, room_().users);
    // delete_flag is 1 only when an edition exists and LeavesRoomsForGood says so.
    arg.delete_flag = edition && edition->LeavesRoomsForGood() ? 1 : 0;
    // use_query is set only for edition type 4.
    arg.use_query = type == 4;
    ApiCallLater(&api_, &Holvikapi::delete_room, arg, this, &ChattingDlg::_delete_room_finished_callback);
}

void ChattingDlg::_delete_room_finished_callback(const delete_room_Ret& ret)
{
    if (closing_ || ret.http_result != 0)
        return;
    // The room is left at the service: the window says so whatever the refresh answers.
    rooms_.ApplyLeft();
    // Once the room is left, input is disabled and the menu is closed.
    SetInputEnable(false);
    CloseRoomMenu();
    ui_.titleWidget_->update();
    // If the room is still listed, its record is fetched again and the window closes only after
    // that answer. Otherwise it closes at once.
    if (rooms_.IsListed(ret.arg.room)) {
        get_room_Arg arg;
        arg.room = ret.arg.room;
        ApiCallLater(&api_, &Holvikapi::get_room, arg, this, &ChattingDlg::_get_room_left_finished_callback);
        return;
    }
    ChatRoomActions::CloseAfterLeave(this, rooms_.Store());
}

void ChattingDlg::_get_room_left_finished_callback(const get_room_Ret& ret)
{
    // The window closes only when ApplyLeftAnswer accepts the answer.
    if (!closing_ && rooms_.ApplyLeftAnswer(ret))
        ChatRoomActions::CloseAfterLeave(this, rooms_.Store());
}

// ---- in-room search, shared files, profiles

void ChattingDlg::OnRoomSearchAction()
{
    ui_.inputText_->HideTagWidgets();
    // Any earlier search widget is closed first, so at most one exists.
    CloseRoomSearch();
    QWidget* search = RoomSearchOpener::Make(room_());
    // Make may return null; nothing is shown then.
    if (!search)
        return;
    roomSearch_ = search;
    search->show();
    // destroyed is relayed to OnRoomSearchWidgetDestroyed when the widget goes.
    connect(search, &QObject::destroyed, this, &ChattingDlg::OnRoomSearchWidgetDestroyed);
}

void ChattingDlg::OnFileViewButtonClicked()
{
    // An empty file id goes down the same path as the action.
    OnFileViewAction(QString());
}

void ChattingDlg::OnFileViewAction(QString fileId)
{
    OrgSession* session = OrgSession::GetInstance();
    session->ShowSharedFiles(room_().team, 0, room_().room, fileId);
    // Each opening of the shared files also sends one analytics event.
    session->SendAnalyticsEvent(AnalyticsEvents::kConversations, AnalyticsEvents::kConversationStorage,
                                AnalyticsEvents::kChatSharedFiles);
}

void ChattingDlg::OnShowProfile(qulonglong user)
{
    OrgSession::GetInstance()->ShowUserProfile(this, room_().team, user, 0);
}
