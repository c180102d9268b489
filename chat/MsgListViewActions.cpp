// What the message list does for the user on single messages: the context menu, deleting for all
// rooms or only in the own room, files (save, open, save to the cloud), long messages, bot buttons,
// links, post numbers and their summaries, link cards.

#include "chat/MsgListView.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "api/StorageRecords.h"
#include "app/AnalyticsEvents.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/TextPatterns.h"
#include "chat/ChatLinkPolicy.h"
#include "chat/ChattingDlg.h"
#include "chat/LongMsgView.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/MsgListModel.h"
#include "chat/QuickChatHost.h"
#include "chat/QuickChatWidget.h"
#include "chat/RoomListDlg.h"
#include "events/PushNotifier.h"
#include "org/OrgSession.h"
#include "org/PostSummary.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

namespace {

const int kDateRow = -9;

const EditionConfig& Edition()
{
    return *EditionConfig::GetInstance();
}

// A link card's addresses open only as web pages of the document store the cards come from.
void OpenDocumentLink(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (web && url.host() == QLatin1String(HOLVIK_VORN_DOC_HOST))
        ChatLinkPolicy::Open(url);
}

}  // namespace

// ---- Context menu ----

void MsgListView::BuildContextMenu()
{
    menu_ = new QMenu();
    menu_->setObjectName(QStringLiteral("msgListMenu"));
    CommonUtil::SetMenuStyle(menu_);
    auto add = [this](QMenu* menu, const QString& text, const char* name, void (MsgListView::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(menu_, tr("All Select"), "selectAllAction", &MsgListView::OnSelectAllItem);
    copyAction_ = add(menu_, tr("CopyText"), "copyAction", &MsgListView::OnCopyText2Clipboard);
    if (Edition().deleteMessage_) {
        deleteMenu_ = new QMenu(tr("Delete"), menu_);
        deleteMenu_->setObjectName(QStringLiteral("deleteMenu"));
        menu_->addMenu(deleteMenu_);
        deleteAllAction_ = add(deleteMenu_, tr("Delete from all rooms"), "deleteAllAction", &MsgListView::OnDeleteAllRoomMsg);
        deleteMyAction_ = add(deleteMenu_, tr("Delete only in my room"), "deleteMyAction", &MsgListView::OnDeleteMyRoomMsg);
    } else {
        deleteMyAction_ = add(menu_, tr("Delete"), "deleteMyAction", &MsgListView::OnDeleteMyRoomMsg);
    }
    menu_->addSeparator();
    savePcAction_ = add(menu_, tr("Save to pc"), "savePcAction", &MsgListView::OnFileSaveToPc);
    if (Edition().personalCloud_)
        saveCloudAction_ = add(menu_, tr("Save to cloud"), "saveCloudAction", &MsgListView::OnFileSaveToCloud);
    const GlobalConfig* global = GlobalConfig::GetInstance();
    if (global && global->IsDebugMode())
        add(menu_, QStringLiteral("Show extra"), "showExtraAction", &MsgListView::OnShowExtra);
}

void MsgListView::ShowContextMenu(const QPoint& pos, const QPoint& globalPos)
{
    menuPos_ = pos;
    menuIndex_ = indexAt(pos);
    for (QAction* action : {deleteAllAction_, deleteMyAction_, savePcAction_, saveCloudAction_}) {
        if (action)
            action->setEnabled(false);
    }
    const msg_info* msg = MessageAt(menuIndex_);
    if (msg && delegate_->GetBubbleRect(menuIndex_).contains(pos)) {
        if (QPersistentModelIndex(menuIndex_) != textSelIndex_) {
            selectionModel()->clear();
            ClearTextSelection();
            pressInBubble_ = false;
            setCurrentIndex(menuIndex_);
        }
        if (msg->type == 2 && msg->file.owner != kAllOnesId) {
            savePcAction_->setEnabled(true);
            if (saveCloudAction_)
                saveCloudAction_->setEnabled(true);
        }
        if (selectionModel()->selectedRows(0).size() == 1) {
            if (!deleteMenu_) {
                deleteMyAction_->setEnabled(true);
            } else {
                const bool deleted = msg->type == 5;
                deleteMenu_->setEnabled(!deleted);
                deleteMyAction_->setEnabled(!deleted);
                deleteAllAction_->setEnabled(!deleted && msg->user == OrgSession::GetInstance()->GetMyUserIndex());
            }
        }
        viewport()->update();
    }
    copyAction_->setEnabled(selectionModel()->isSelected(menuIndex_) || textSelIndex_.isValid());
    menu_->move(globalPos);
    menu_->show();
}

// ---- Deleting ----

void MsgListView::OnDeleteAllRoomMsg()
{
    DeleteFirstSelected(true);
}

void MsgListView::OnDeleteMyRoomMsg()
{
    DeleteFirstSelected(false);
}

void MsgListView::DeleteFirstSelected(bool forAll)
{
    bool& busy = forAll ? deleteAllBusy_ : deleteMyBusy_;
    if (busy || busyCursor_.IsStarted())
        return;
    QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        indexes << menuIndex_;
    // Rows may come and go while the question is open.
    const QPersistentModelIndex target(indexes.first());
    const QString text =
        forAll ? tr("Are you sure you want to delete the selected message? Deleted messages apply to all chat rooms.")
               : tr("Are you sure you want to delete the selected messages? Messages you delete will only be in "
                    "your chat room, not in the members room.");
    const QPointer<MsgListView> alive(this);
    busy = true;
    const QMessageBox::StandardButton answer =
        MsgBox::Question(this, tr("Delete message"), text, QMessageBox::Yes | QMessageBox::No);
    if (!alive)
        return;
    busy = false;
    // A log-out while the question was open leaves nothing to delete.
    if (!OrgSession::GetInstance()->IsSignedIn())
        return;
    const msg_info* msg = MessageAt(target);
    if (answer != QMessageBox::Yes || !msg || msg->msg == 0)
        return;
    delete_message_Arg arg;
    arg.room = msg->room != 0 || !chatWindow_ ? msg->room : chatWindow_->GetRoom();
    arg.msg = msg->msg;
    arg.kind = forAll ? 1 : (Edition().deleteMessage_ ? 0 : -1);
    busyCursor_.Start();
    if (!ApiCallTo(api_, &Holvikapi::delete_message, arg, this, &MsgListView::OnMessageDeleted))
        StopBusyCursor();
}

void MsgListView::OnMessageDeleted(const delete_message_Ret& ret)
{
    StopBusyCursor();
    if (ret.http_result != 0) {
        ShowBoxLater(tr("Delete message"),
                     ret.http_result == 403 ? tr("You do not have permission.") : tr("Failed to delete message."), false);
        return;
    }
    if (ret.arg.kind == 1)
        MarkDeleted(ret.arg.msg);
    else
        RemoveMessage(ret.arg.msg);
    if (RoomListDlg* rooms = RoomList())
        rooms->RefreshRoomIfLast(ret.arg.room, ret.arg.msg);
}

void MsgListView::MarkDeleted(quint64 messageId)
{
    msg_info* msg = messageId != 0 ? model_->FindMessage(messageId) : nullptr;
    if (!msg)
        return;
    msg->type = 5;
    msg->len = 0;
    msg->cut = false;
    msg->content.clear();
    msg->file = file_info();
    msg->extras = extra_info();
    doItemsLayout();
    viewport()->update();
    if (chatWindow_)
        chatWindow_->UpdateInputMode();
}

void MsgListView::RemoveMessage(quint64 messageId)
{
    const QModelIndex index = model_->FindIndex(messageId);
    const msg_info* msg = MessageAt(index);
    if (!msg || msg->msg == 0)
        return;
    const int row = index.row();
    model_->RemoveRow(row);
    const msg_info* above = row > 0 ? MessageAt(model_->index(row - 1, 0)) : nullptr;
    const msg_info* below = MessageAt(model_->index(row, 0));
    if (above && above->type == kDateRow && (!below || below->type == kDateRow))
        model_->RemoveRow(row - 1);
    doItemsLayout();
    viewport()->update();
    if (chatWindow_)
        chatWindow_->UpdateInputMode();
}

void MsgListView::StopBusyCursor()
{
    if (busyCursor_.IsStarted())
        busyCursor_.Stop();
}

void MsgListView::ShowBoxLater(const QString& title, const QString& text, bool withIcon)
{
    QTimer::singleShot(0, this, [this, title, text, withIcon] {
        // Nothing of the list is touched once the box has returned: it may be gone.
        if (withIcon)
            MsgBox::InformationWithIcon(this, title, text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        else
            MsgBox::Information(this, title, text, QMessageBox::Ok);
    });
}

RoomListDlg* MsgListView::RoomList()
{
    QuickChatHost* host = QuickChatWidget::GetHost();
    return host ? host->GetRoomListDlg() : nullptr;
}

// ---- Files ----

void MsgListView::SaveToPc(const QModelIndex& index)
{
    Record(QStringLiteral("SaveToPc:%1").arg(index.row()));
    const msg_info* msg = MessageAt(index);
    if (msg && msg->type == 2)
        DownloadFile(msg->team, msg->room, msg->file, false);
}

void MsgListView::OpenFile(const QModelIndex& index)
{
    Record(QStringLiteral("OpenFile:%1").arg(index.row()));
    const msg_info* msg = MessageAt(index);
    if (!msg || msg->type != 2)
        return;
    if (msg->file.type == 1)
        DownloadFile(msg->team, msg->room, msg->file, true);
    else if (msg->file.type == 2 || msg->file.type == 3)
        ShowImageViewer(msg->team, msg->file);
}

void MsgListView::DownloadFile(quint64 team, quint64 room, const file_info& file, bool open)
{
    if (file.owner == kAllOnesId) {
        MsgBox::InformationWithIcon(this, tr("Notice"), tr("The original file is deleted or unavailable."),
                                    QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        return;
    }
    // The download folder choice and the download window are not part of this program yet.
    Record(QStringLiteral("DownloadFile:%1,%2,%3,%4").arg(team).arg(readViewMode_ ? 0 : room).arg(file.id).arg(open ? 1 : 0));
}

void MsgListView::SaveToCloud(const QModelIndex& index)
{
    Record(QStringLiteral("SaveToCloud:%1").arg(index.row()));
    const msg_info* msg = MessageAt(index);
    if (!msg || msg->type != 2 || busyCursor_.IsStarted())
        return;
    busyCursor_.Start();
    post_storage_files_Arg arg;
    arg.team = msg->team;
    if (Edition().extendedStorage_) {
        storage_room_source source;
        source.room = msg->room;
        source.msgs = {msg->msg};
        arg.rooms = {source};
    } else {
        arg.room = msg->room;
        arg.msgs = {msg->msg};
    }
    arg.files = {msg->file};
    if (!ApiCallTo(api_, &Holvikapi::post_storage_files, arg, this, &MsgListView::OnSavedToCloud)) {
        StopBusyCursor();
        MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok);
    }
}

void MsgListView::OnSavedToCloud(const post_storage_files_Ret& ret)
{
    StopBusyCursor();
    const QString cloud = tr("my cloud");
    const QString title = tr("Save to cloud");
    switch (ret.http_result) {
    case 0:
        break;
    case 6:
        return;
    case 9:
        ShowBoxLater(title, tr("You can not save due to insufficient %0 space.").replace(QStringLiteral("%0"), cloud), false);
        return;
    case 406:
        ShowBoxLater(title, tr("The original file has expired and cannot be loaded."), false);
        return;
    default:
        ShowBoxLater(title, tr("It failed to save it to %0.").replace(QStringLiteral("%0"), cloud), false);
        return;
    }
    if (Edition().downloadReceipts_ && !readViewMode_ && !ret.arg.rooms.isEmpty()) {
        if (RoomListDlg* rooms = RoomList())
            rooms->PostFileCheckedMessage(ret.arg.rooms.first().room, ret.arg.files);
    }
    ShowBoxLater(tr("Notice"), tr("It was saved to %0.").replace(QStringLiteral("%0"), cloud), true);
    OrgSession::GetInstance()->SendAnalyticsEvent(AnalyticsEvents::kConversations, AnalyticsEvents::kConversationStorage,
                                                  AnalyticsEvents::kChatCloud);
}

// ---- Image viewer (not part of this program yet) ----

void MsgListView::ShowImageViewer(quint64 team, const file_info& file)
{
    Record(QStringLiteral("ShowImageViewer:%1,%2").arg(team).arg(file.id));
}

void MsgListView::CloseImageViewer()
{
    Record(QStringLiteral("CloseImageViewer"));
}

void MsgListView::RefreshImageViewer()
{
    Record(QStringLiteral("RefreshImageViewer"));
}

void MsgListView::OnImageViewerFinished(QObject* obj)
{
    Q_UNUSED(obj);
    Record(QStringLiteral("OnImageViewerFinished"));
}

// ---- Long messages ----

void MsgListView::OpenLongMessage(const QModelIndex& index)
{
    Record(QStringLiteral("OpenLongMessage:%1").arg(index.row()));
    const msg_info* msg = MessageAt(index);
    if (!msg || !msg->cut)
        return;
    if (LongMsgView* open = FindLongMsgView(msg->msg)) {
        if (open->isHidden())
            open->show();
        if (open->isMinimized())
            open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    if (longMsgBusy_)
        return;
    get_message_Arg arg;
    arg.room = msg->room != 0 || !chatWindow_ ? msg->room : chatWindow_->GetRoom();
    arg.msg = msg->msg;
    arg.created = msg->created;
    longMsgBusy_ = ApiCallTo(api_, &Holvikapi::get_message, arg, this, &MsgListView::OnLongMessage);
}

void MsgListView::OnLongMessage(const get_message_Ret& ret)
{
    longMsgBusy_ = false;
    if (ret.http_result != 0 || ret.body.isEmpty())
        return;
    OpenLongMsgView(ret.body, ret.arg.msg, ret.arg.created);
}

// ---- Bot buttons, links, post numbers, link cards ----

void MsgListView::HandleBotButton(const extra_button_info& button)
{
    Record(QStringLiteral("HandleBotButton:%1,%2").arg(button.type, button.button_text));
    if (button.type == QLatin1String("text")) {
        if (button.response_text.isEmpty() || !chatWindow_)
            return;
        extra_info extra;
        extra.version = button.version;
        extra.type = QStringLiteral("user");
        extra.id = button.id;
        chatWindow_->SendTextWithExtra(button.response_text, extra);
    } else if (button.type == QLatin1String("url")) {
        // Case-sensitive, as the bots write their addresses.
        if (button.url.startsWith(QLatin1String("http://")) || button.url.startsWith(QLatin1String("https://")))
            ChatLinkPolicy::Open(button.url);
        else
            MsgBox::Information(this, tr("error"), tr("Invalid link."), QMessageBox::Ok);
    }
}

void MsgListView::OpenUrl(const QString& href)
{
    Record(QStringLiteral("OpenUrl:%1").arg(href));
    if (!href.isEmpty())
        ChatLinkPolicy::Open(href);
}

void MsgListView::OpenTag(const TagRange& tag)
{
    Record(QStringLiteral("OpenTag:%1,%2").arg(tag.kind).arg(tag.id));
    if (tag.kind == 3)
        OrgSession::GetInstance()->ShowFeedDetail(tag.id, 0, 0);
}

void MsgListView::ShowTagToolTip(const QPoint& point)
{
    const TagRange tag = GetTagAt(point);
    if (tag.kind != 3) {
        QToolTip::hideText();
        return;
    }
    if (tagRequestBusy_)
        return;
    if (tag.id == tagToolTipFeed_ && tagToolTipFeed_ != 0) {
        ShowSummaryToolTip(point, tagToolTipText_);
        return;
    }
    get_feed_summary_Arg arg;
    arg.feed = tag.id;
    arg.mode = false;
    arg.pos = point;
    tagRequestBusy_ = ApiCallTo(api_, &Holvikapi::get_feed_summary, arg, this, &MsgListView::OnFeedSummary);
}

void MsgListView::OnFeedSummary(const get_feed_summary_Ret& ret)
{
    tagRequestBusy_ = false;
    bool keep = false;
    const QString text = PostSummary::Text(ret, &keep, "LongMsgView");
    if (text.isEmpty())
        return;
    if (keep) {
        tagToolTipFeed_ = ret.arg.feed;
        tagToolTipText_ = text;
    }
    ShowSummaryToolTip(ret.arg.pos, text);
}

void MsgListView::ShowSummaryToolTip(const QPoint& point, const QString& text)
{
    CommonUtil::ShowToolTip(viewport()->mapToGlobal(point), PostSummary::PlainToolTip(text));
}

void MsgListView::HandleLinkCard(const QPoint& point, const QRect& bubble)
{
    Record(QStringLiteral("HandleLinkCard:%1,%2").arg(point.x()).arg(point.y()));
    const QModelIndex index = indexAt(point);
    const msg_info* msg = MessageAt(index);
    if (!msg || !MsgListItemDelegate::IsLinkCard(*msg))
        return;
    QRect property;
    QRect copy;
    MsgListItemDelegate::SplitHalves(delegate_->GetLinkFooterRect(index, bubble), property, copy);
    if (property.contains(point)) {
        OpenDocumentLink(msg->spare.spare_text3);
    } else if (copy.contains(point)) {
        QGuiApplication::clipboard()->setText(msg->content, QClipboard::Clipboard);
        PushNotifier::GetInstance()->ShowTrayMessage(tr("Notice"), tr("Copied to clipboard."));
    } else {
        OpenDocumentLink(msg->spare.spare_text2);
    }
}
