// The room actions of the conversations list: its context menu (notification switch, backup,
// leaving), the paced leave of several rooms, files dropped on a room, and the messages posted
// into rooms for other windows.

#include "chat/RoomListDlg.h"

#include "api/ApiCallTo.h"
#include "api/FileRecords.h"
#include "api/MessageRecords.h"
#include "api/PermissionRecords.h"
#include "app/ApiCallLater.h"
#include "app/EditionConfig.h"
#include "backup/BackupRoomDlg.h"
#include "chat/ChattingDlg.h"
#include "chat/RoomListHost.h"
#include "chat/RoomListView.h"
#include "events/AlertStore.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "rooms/RoomListModel.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressDialog>

namespace {

// The pause in milliseconds between one leave answer and the next leave request. Only
// SetLeaveDelayForTest changes it.
int g_leaveDelayMs = 1000;

// Both No and Cancel count as a refusal. Any other button, Yes included, lets the action go on.
bool Declined(QMessageBox::StandardButton answer)
{
    return answer == QMessageBox::No || answer == QMessageBox::Cancel;
}

}  // namespace

void RoomListDlg::SetLeaveDelayForTest(int ms)
{
    g_leaveDelayMs = ms;
}

// All three actions are always created, so OnRButtonClicked can retext and enable them. The backup
// action is put on the menu only when the edition has backup.
void RoomListDlg::CreateRoomMenu()
{
    backupAction_ = new QAction(tr("RoomBackupDlg"), this);
    backupAction_->setObjectName(QStringLiteral("backupAction_"));
    connect(backupAction_, &QAction::triggered, this, &RoomListDlg::OnBackupChattingRoom);
    exitAction_ = new QAction(tr("ExitChattingRoom"), this);
    connect(exitAction_, &QAction::triggered, this, &RoomListDlg::OnExitChattingRoom);
    alertAction_ = new QAction(tr("NotificationOff"), this);
    alertAction_->setCheckable(true);
    connect(alertAction_, &QAction::triggered, this, &RoomListDlg::OnSetAlert);
    roomMenu_ = new QMenu(this);
    roomMenu_->setObjectName(QStringLiteral("roomMenu_"));
    roomMenu_->addAction(alertAction_);
    roomMenu_->addSeparator();
    if (EditionConfig::GetInstance()->backup_)
        roomMenu_->addAction(backupAction_);
    roomMenu_->addAction(exitAction_);
}

// `index` only has to be valid. The row the menu acts on is the one under the cursor, looked up
// again from the global point.
void RoomListDlg::OnRButtonClicked(QPoint globalpt, QModelIndex index)
{
    if (!index.isValid())
        return;
    const RoomListEntry* entry = GetModel()->EntryAt(roomList_->indexAt(roomList_->viewport()->mapFromGlobal(globalpt)));
    if (!entry)
        return;
    // One selected row: the check mark means notifications are off, and both alert and exit work
    // only for an active room (state 1). With several rows, alert is hidden and exit stays
    // enabled, because OnExitChattingRoom skips rows that are not active.
    if (roomList_->GetSelectedIndexes().size() < 2) {
        alertAction_->setChecked(!AlertStore::GetInstance()->IsRoomAlertOn(entry->room));
        alertAction_->setEnabled(entry->state == 1);
        alertAction_->setVisible(true);
        exitAction_->setEnabled(entry->state == 1);
    } else {
        alertAction_->setVisible(false);
        exitAction_->setEnabled(true);
    }
    // The texts are set again on every show. The exit text depends on the edition: "Remove" when
    // rooms are left for good, otherwise "Hide" for roomtype 1 and "Exit" for the rest.
    alertAction_->setText(tr("NotificationOff"));
    backupAction_->setText(tr("RoomBackupDlg"));
    if (EditionConfig::GetInstance()->LeavesRoomsForGood())
        exitAction_->setText(tr("RemoveChattingRoom"));
    else
        exitAction_->setText(entry->roomtype == 1 ? tr("HideChattingRoom") : tr("ExitChattingRoom"));
    roomMenu_->move(globalpt);
    roomMenu_->show();
}

void RoomListDlg::ShowCommunicationError()
{
    MsgBox::Information(this, EditionConfig::GetProductName(),
                        tr("An error occurred while communicating with the server."));
}

// Acts on the first selected active room only, however many rows are selected.
void RoomListDlg::OnSetAlert()
{
    const RoomListEntry* chosen = nullptr;
    for (const QModelIndex& index : roomList_->GetSelectedIndexes()) {
        const RoomListEntry* entry = GetModel()->EntryAt(index);
        if (entry && entry->state == 1) {
            chosen = entry;
            break;
        }
    }
    if (!chosen)
        return;
    put_room_Arg arg;
    arg.room = chosen->room;
    // Checked means notifications off. So checked sends alert 0, and unchecked sends 1.
    arg.alert = alertAction_->isChecked() ? 0 : 1;
    if (!ApiCallLater(&api_, &Holvikapi::put_room, arg, this, &RoomListDlg::_put_room_finished_callback))
        ShowCommunicationError();
}

// Takes the room and the value from the echoed request, not from the menu, which may have changed
// since. On success, both the list and the room's open window are repainted.
void RoomListDlg::_put_room_finished_callback(const put_room_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    AlertStore::GetInstance()->SetRoomAlert(ret.arg.room, ret.arg.alert == 1);
    roomList_->viewport()->update();
    if (ChattingDlg* window = FindChattingDlg(ret.arg.room))
        window->RepaintAll();
}

void RoomListDlg::OnBackupChattingRoom()
{
    QVector<room_info> rooms;
    for (const QModelIndex& index : roomList_->GetSelectedIndexes()) {
        if (const RoomListEntry* entry = GetModel()->EntryAt(index))
            rooms.append(*entry);
    }
    if (rooms.isEmpty())
        return;
    if (Declined(MsgBox::QuestionWithTexts(this, tr("Confirm"),
                                           tr("Are you sure you want to back up the selected chat rooms?"),
                                           tr("yes"), tr("no"))))
        return;
    BackupRooms(this, rooms);
}

// Edition type 3 asks the service for a permission check before opening anything. Other editions
// go straight to the dialog.
void RoomListDlg::BackupRooms(QWidget* parent, const QVector<room_info>& rooms)
{
    if (EditionConfig::GetInstance()->editionType_ != 3) {
        OpenBackupDialog(parent, rooms);
        return;
    }
    // The rooms travel by value in the request; the parent is watched, never a raw pointer.
    permissionParent_ = parent;
    get_internal_permission_check_Arg arg;
    arg.rooms = rooms;
    if (!ApiCallLater(&api_, &Holvikapi::get_internal_permission_check, arg, this,
                      &RoomListDlg::_permission_check_finished_callback))
        ShowCommunicationError();
}

// When the parent window has gone meanwhile, the answer is dropped without a message. A 403 gets
// its own message, and any other failure gets the communication error.
void RoomListDlg::_permission_check_finished_callback(const get_internal_permission_check_Ret& ret)
{
    QWidget* parent = permissionParent_.data();
    if (!parent)
        return;
    if (ret.http_result == 0)
        OpenBackupDialog(parent, ret.arg.rooms);
    else if (ret.http_result == 403)
        MsgBox::Information(this, EditionConfig::GetProductName(), tr("You do not have permission."));
    else
        ShowCommunicationError();
}

// A host must be set, because it picks the folder. When no folder is chosen, nothing opens.
void RoomListDlg::OpenBackupDialog(QWidget* parent, const QVector<room_info>& rooms)
{
    if (!parent || rooms.isEmpty())
        return;
    // One backup at a time: a second request brings the open one up; its rooms stay as they were.
    if (BackupBaseDlg::BringUp(backupDialog_))
        return;
    QString folder;
    if (!host_ || !host_->SelectBackupFolder(parent, &folder))
        return;
    auto* dialog = new BackupRoomDlg(rooms, folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    backupDialog_ = dialog;  // guarded: null again once the dialog is gone
    dialog->show();
}

// The queue is rebuilt from the current selection and holds copies of the active rows only.
// Answering no returns before any request goes out.
void RoomListDlg::OnExitChattingRoom()
{
    pendingDeletes_.clear();
    for (const QModelIndex& index : roomList_->GetSelectedIndexes()) {
        const RoomListEntry* entry = GetModel()->EntryAt(index);
        if (entry && entry->state == 1)
            pendingDeletes_.append(*entry);
    }
    const QString question =
        EditionConfig::GetInstance()->LeavesRoomsForGood() ? tr("Are you sure you want to remove the selected chat room from the list?")
                        : tr("change to the exit room and conversations are not deleted.\nDo you exit the chatting room?");
    if (Declined(MsgBox::QuestionWithTexts(this, tr("Confirm"), question, tr("yes"), tr("no"))))
        return;
    // The progress dialog is made before the first takeFirst, so its range is the full count of
    // rooms.
    ShowDeleteProgress();
    RequestMultiDeleteRoom();
}

// Shown only for two or more rooms, and never twice. Cancel closes it. Because it deletes on
// close, its destruction empties the queue, and the next scheduled RequestMultiDeleteRoom then
// finds nothing and stops.
void RoomListDlg::ShowDeleteProgress()
{
    if (pendingDeletes_.size() < 2 || deleteProgress_)
        return;
    auto* progress = new QProgressDialog(this);
    progress->setObjectName(QStringLiteral("deleteProgress_"));
    progress->setRange(0, pendingDeletes_.size());
    progress->setValue(0);
    progress->setWindowTitle(tr("RemoveChattingRoom"));
    progress->setCancelButtonText(tr("Cancel"));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    // Without the help and close buttons, Cancel is the only way to end it early.
    progress->setWindowFlags(progress->windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    connect(progress, &QProgressDialog::canceled, progress, &QWidget::close);
    connect(progress, &QObject::destroyed, this, [this] { pendingDeletes_.clear(); });
    deleteProgress_ = progress;
    progress->show();
}

// Sends one leave at a time. The next one is scheduled only by this one's answer. The name sent is
// the display name from MakeRoomName. delete_flag is 1 when the edition leaves rooms for good, and
// use_query is set for edition type 4.
void RoomListDlg::RequestMultiDeleteRoom()
{
    if (pendingDeletes_.isEmpty())
        return;
    const RoomListEntry entry = pendingDeletes_.takeFirst();
    delete_room_Arg arg;
    arg.room = entry.room;
    arg.name = MakeRoomName(entry.team, entry.name, entry.users);
    arg.delete_flag = EditionConfig::GetInstance()->LeavesRoomsForGood() ? 1 : 0;
    arg.use_query = EditionConfig::GetInstance()->editionType_ == 4;
    if (!ApiCallLater(&api_, &Holvikapi::delete_room, arg, this, &RoomListDlg::_delete_room_finished_callback))
        ShowCommunicationError();
}

// A failed answer shows an error and schedules nothing more, so the chain stops there.
void RoomListDlg::_delete_room_finished_callback(const delete_room_Ret& ret)
{
    if (ret.http_result != 0) {
        MsgBox::Information(this, tr("Error"), tr("Unknown error has occurred."));
        return;
    }
    // Asks for the room again, so its row shows the new state.
    RequestRoom(ret.arg.room);
    if (deleteProgress_) {
        // Progress is the maximum minus what is still queued. For example, with 3 rooms the value
        // goes 1, 2, 3 over the answers, and the dialog closes at 3.
        deleteProgress_->setValue(deleteProgress_->maximum() - pendingDeletes_.size());
        if (pendingDeletes_.isEmpty())
            deleteProgress_->close();
    }
    // Tied to this object's lifetime, so no request follows once the list is gone. It still fires
    // after the last room and then returns on the empty queue.
    QTimer::singleShot(g_leaveDelayMs, this, &RoomListDlg::RequestMultiDeleteRoom);
}

// Only a listed room takes files. The URL list is copied before the modal question, and the room
// is looked up again after it.
void RoomListDlg::OnDropFile(qulonglong room, QList<QUrl>& urls)
{
    const RoomListEntry* listed = room != 0 ? FindRoom(room) : nullptr;
    if (!listed)
        return;
    const QString name = MakeRoomName(listed->team, listed->name, listed->users);
    const QList<QUrl> files = urls;
    if (Declined(MsgBox::QuestionWithTexts(this, tr("Notice"), tr("Are you sure you want to send the file to %0?").replace(QStringLiteral("%0"), name),
                                           tr("yes"), tr("no"))))
        return;
    // The list may have changed while the question was open.
    if (const RoomListEntry* still = FindRoom(room))
        OpenChatWindow(*still, false, ChatOpenInfo(QString(), files, 0));
}

// The message takes the form "[FileSend] complete (me -> recipient)", then a line of 24 '=', the
// file list, and the same rule. It is posted as type 1. The call's result is not checked, so no
// error is shown for it.
void RoomListDlg::PostFileSendMessage(int kind, quint64 room, const QString& recipient, const QString& files)
{
    const RoomListEntry* listed = room != 0 ? FindRoom(room) : nullptr;
    if (!listed || kind != 1)
        return;
    const QString me = TeamPool::GetUserName(listed->team, OrgSession::GetInstance()->GetMyUserIndex());
    QString text = QStringLiteral("%1 %2").arg(tr("[FileSend]"), tr("complete"));
    text += QStringLiteral(" (%1 -> %2)").arg(me, recipient);
    const QString rule(24, QLatin1Char('='));
    text += QLatin1Char('\n') + rule;
    if (!files.isEmpty())
        text += QLatin1Char('\n') + files;
    text += rule;
    post_message_Arg arg;
    arg.room = room;
    arg.type = 1;
    arg.content = text;
    ApiCallTo(&api_, &Holvikapi::post_message, arg, this, &RoomListDlg::_post_message_finished_callback);
}

void RoomListDlg::PostFileCheckedMessage(quint64 room, const QVector<file_info>& files)
{
    // Room 0, an empty file list or a room that is not listed posts nothing.
    if (room == 0 || files.isEmpty() || !FindRoom(room))
        return;
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    QStringList names;
    for (const file_info& file : files) {
        if (file.owner != me)
            names << file.name;
    }
    if (names.isEmpty())
        return;
    post_message_Arg arg;
    arg.room = room;
    arg.type = 1;
    arg.content = tr("I checked the %0.").replace(QStringLiteral("%0"), names.join(QStringLiteral(", ")));
    ApiCallTo(&api_, &Holvikapi::post_message, arg, this, &RoomListDlg::_post_message_finished_callback);
}

// A failed post is ignored. On success, an open window gets the message directly, sent by the
// signed-in user. Without a window, the room is asked again so its row shows the new last message.
void RoomListDlg::_post_message_finished_callback(const post_message_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    if (ChattingDlg* window = FindChattingDlg(ret.arg.room))
        window->OnEventUpdateRecentMsgs(ret.msg, OrgSession::GetInstance()->GetMyUserIndex());
    else
        RequestRoom(ret.arg.room);
}
