// What the message list does for the user on single messages: the context menu, deleting for all
// rooms or only in the own room, files (save, open, save to the cloud), long messages, bot buttons,
// links, post numbers and their summaries, link cards.

#include "chat/MsgListView.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/TextPatterns.h"
#include "app/TrackedWindow.h"
#include "widgets/ChatLinkPolicy.h"
#include "chat/LongMsgView.h"
#include "chat/MessageActions.h"
#include "chat/MsgListItemDelegate.h"
#include "image/ChatImageViewer.h"
#include "image/ImageViewerHost.h"
#include "events/PushNotifier.h"
#include "org/OrgSession.h"
#include "org/PostSummary.h"
#include "rooms/MsgListModel.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

namespace {

// Reads the edition singleton on every call and dereferences it without a null check, unlike the
// GlobalConfig lookup in BuildContextMenu.
const EditionConfig& Edition()
{
    return *EditionConfig::GetInstance();
}

// A link card's addresses open only as web pages of the document store the cards come from.
void OpenDocumentLink(const QString& address)
{
    // Both the scheme and the host have to match; any other address is dropped without a message
    // to the user.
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
    // Adds an action to the given menu, gives it an object name and connects its triggered signal
    // to the slot. It returns the action so that ShowContextMenu can enable it later.
    auto add = [this](QMenu* menu, const QString& text, const char* name, void (MsgListView::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(menu_, tr("All Select"), "selectAllAction", &MsgListView::OnSelectAllItem);
    copyAction_ = add(menu_, tr("CopyText"), "copyAction", &MsgListView::OnCopyText2Clipboard);
    // With deleteMessage_, the two delete commands sit in a submenu. Otherwise a single Delete
    // item runs delete-only-in-my-room, and deleteMenu_ and deleteAllAction_ stay null, which is
    // how ShowContextMenu tells the two layouts apart.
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
    // saveCloudAction_ stays null without the personal cloud, so every later use checks it first.
    if (Edition().personalCloud_)
        saveCloudAction_ = add(menu_, tr("Save to cloud"), "saveCloudAction", &MsgListView::OnFileSaveToCloud);
    const GlobalConfig* global = GlobalConfig::GetInstance();
    // GlobalConfig may be missing here; without it, or outside debug mode, the Show extra item is
    // never added.
    if (global && global->IsDebugMode())
        add(menu_, QStringLiteral("Show extra"), "showExtraAction", &MsgListView::OnShowExtra);
}

void MsgListView::ShowContextMenu(const QPoint& pos, const QPoint& globalPos)
{
    // The row under the click is kept so that DeleteFirstSelected can fall back to it when nothing
    // is selected.
    menuIndex_ = indexAt(pos);
    // Each time the menu opens, the file and delete commands start disabled and only the checks
    // below turn them on. A right-click outside any bubble therefore leaves all of them off. Null
    // entries are the items this edition did not build.
    for (QAction* action : {deleteAllAction_, deleteMyAction_, savePcAction_, saveCloudAction_}) {
        if (action)
            action->setEnabled(false);
    }
    const msg_info* msg = MessageAt(menuIndex_);
    if (msg && delegate_->GetBubbleRect(menuIndex_).contains(pos)) {
        // A right-click on a bubble other than the one holding the text selection replaces every
        // selection with that row. A right-click in the text-selected row keeps its text
        // selection, so Copy copies that text.
        if (QPersistentModelIndex(menuIndex_) != textSelIndex_) {
            selectionModel()->clear();
            ClearTextSelection();
            pressInBubble_ = false;
            setCurrentIndex(menuIndex_);
        }
        // Saving is offered only for type 2 messages whose file owner is not kAllOnesId.
        // DownloadFile treats that owner as a deleted or unavailable file.
        if (msg->type == 2 && msg->file.owner != kAllOnesId) {
            savePcAction_->setEnabled(true);
            if (saveCloudAction_)
                saveCloudAction_->setEnabled(true);
        }
        // Delete is enabled only when exactly one row is selected. For example, with two rows
        // selected, delete stays disabled even on a bubble.
        if (selectionModel()->selectedRows(0).size() == 1) {
            if (!deleteMenu_) {
                deleteMyAction_->setEnabled(true);
            } else {
                // Type 5 counts as deleted and disables the whole submenu. Delete from all rooms
                // also requires that the message's user is the signed-in user's index.
                const bool deleted = msg->type == 5;
                deleteMenu_->setEnabled(!deleted);
                deleteMyAction_->setEnabled(!deleted);
                deleteAllAction_->setEnabled(!deleted && msg->user == OrgSession::GetInstance()->GetMyUserIndex());
            }
        }
        viewport()->update();
    }
    // Copy is decided whether or not the click hit a bubble: a selected row under the click, or
    // any text selection anywhere, enables it.
    copyAction_->setEnabled(selectionModel()->isSelected(menuIndex_) || textSelIndex_.isValid());
    // The menu is shown without blocking, so this returns at once and the commands run later
    // through their slots, using menuIndex_.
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
    // The selected rows come first; with none, the right-clicked row is used.
    QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        indexes << menuIndex_;
    // Rows may come and go while the question is open.
    actions_->Delete(QPersistentModelIndex(indexes.first()), forAll);
}

void MsgListView::MarkDeleted(quint64 messageId)
{
    actions_->MarkDeleted(messageId);
}

void MsgListView::RemoveMessage(quint64 messageId)
{
    actions_->RemoveMessage(messageId);
}

// ---- Files ----

void MsgListView::SaveToPc(const QModelIndex& index)
{
    const msg_info* msg = MessageAt(index);
    if (msg && msg->type == 2)
        DownloadFile(msg->team, msg->room, msg->file, false);
}

void MsgListView::OpenFile(const QModelIndex& index)
{
    const msg_info* msg = MessageAt(index);
    if (!msg || msg->type != 2)
        return;
    // The viewer pages the room's files around this message.
    file_info file = msg->file;
    // A zero msg or room in the file record is filled in from the message. Only the local copy
    // changes; the row's record does not.
    if (file.msg == 0)
        file.msg = msg->msg;
    if (file.room == 0)
        file.room = msg->room;
    // File types other than 1, 2 and 3 do nothing.
    if (file.type == 1)
        DownloadFile(msg->team, msg->room, file, true);
    else if (file.type == 2 || file.type == 3)
        ShowImageViewer(msg->team, file);
}

void MsgListView::DownloadFile(quint64 team, quint64 room, const file_info& file, bool open)
{
    // An owner of kAllOnesId shows a notice instead of downloading.
    if (file.owner == kAllOnesId) {
        MsgBox::InformationWithIcon(this, tr("Notice"), tr("The original file is deleted or unavailable."),
                                    QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        return;
    }
    // In the search read view the host is given room 0 in place of the message's room.
    const quint64 source = readViewMode_ ? 0 : room;
    // The folder choice, then the download window.
    if (ImageViewerHost* host = ImageViewerHost::Get())
        host->DownloadFiles(this, team, source, open, {file});
}

void MsgListView::SaveToCloud(const QModelIndex& index)
{
    emit sig_SaveToCloud(index);
}

// ---- Image viewer ----

void MsgListView::ShowImageViewer(quint64 team, const file_info& file)
{
    // Any earlier viewer is closed first, so only one exists. The new one has no parent and
    // deletes itself on close, and its destroyed signal clears imageViewer_.
    CloseImageViewer();
    auto* viewer = new ChatImageViewer(nullptr);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    connect(viewer, &QObject::destroyed, this, &MsgListView::OnImageViewerFinished);
    imageViewer_ = viewer;
    viewer->OpenImage(team, roomName_, file);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

void MsgListView::CloseImageViewer()
{
    if (ChatImageViewer* viewer = ReleaseTrackedWindow(imageViewer_, this))
        viewer->close();
}

void MsgListView::RefreshImageViewer()
{
    // When the viewer has been destroyed, the QPointer is null and nothing happens.
    if (imageViewer_)
        imageViewer_->OnUpdateImageList();
}

void MsgListView::OnImageViewerFinished(QObject*)
{
    imageViewer_.clear();
}

// ---- Long messages ----

void MsgListView::OpenLongMessage(const QModelIndex& index)
{
    const msg_info* msg = MessageAt(index);
    if (!msg || !msg->cut)
        return;
    // An open window is brought forward instead of fetching the text again; it is restored first
    // if it is hidden or minimized.
    if (LongMsgView* open = FindLongMsgView(msg->msg)) {
        if (open->isHidden())
            open->show();
        if (open->isMinimized())
            open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    // Only one fetch runs at a time, and requests made meanwhile are dropped, not queued. The flag
    // comes from ApiCallTo's return value, so a call that does not start leaves it false.
    if (longMsgBusy_)
        return;
    get_message_Arg arg;
    // The room is the message's own, unless that is 0 and the list is in a chat window. For
    // example, room 0 in a chat window of room 42 asks room 42, while room 0 in the read view
    // stays 0.
    arg.room = msg->room != 0 || !actions_->InChatWindow() ? msg->room : actions_->ChatRoom();
    arg.msg = msg->msg;
    arg.created = msg->created;
    longMsgBusy_ = ApiCallTo(api_, &Holvikapi::get_message, arg, this, &MsgListView::OnLongMessage);
}

void MsgListView::OnLongMessage(const get_message_Ret& ret)
{
    longMsgBusy_ = false;
    // A failed or empty answer clears the busy flag and opens nothing, silently.
    if (ret.http_result != 0 || ret.body.isEmpty())
        return;
    // The id and creation time come from the echoed request, not from the row, which may have
    // moved or gone meanwhile.
    OpenLongMsgView(ret.body, ret.arg.msg, ret.arg.created);
}

// ---- Bot buttons, links, post numbers, link cards ----

void MsgListView::HandleBotButton(const extra_button_info& button)
{
    emit sig_BotButtonClicked(button);
}

void MsgListView::OpenUrl(const QString& href)
{
    if (!href.isEmpty())
        ChatLinkPolicy::Open(href);
}

void MsgListView::OpenTag(const TagRange& tag)
{
    // Only tags of kind 3 open anything; other tag kinds are ignored.
    if (tag.kind == 3)
        OrgSession::GetInstance()->ShowFeedDetail(tag.id, 0, 0);
}

void MsgListView::ShowTagToolTip(const QPoint& point)
{
    const TagRange tag = GetTagAt(point);
    // Moving off a kind 3 tag hides any summary tooltip.
    if (tag.kind != 3) {
        QToolTip::hideText();
        return;
    }
    // While a summary request is out, other hovers are ignored. The answer shows at the point
    // stored in the request, not at the current pointer.
    if (tagRequestBusy_)
        return;
    // One feed's summary is cached, with 0 meaning the cache is empty. For example, hovering post
    // 7 again after a kept answer shows the stored text without a request.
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
    // Empty text shows nothing and leaves the cache as it was; only answers flagged keep replace
    // it.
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
    // The point is in viewport coordinates, so it is mapped to the screen before the tooltip is
    // shown.
    CommonUtil::ShowToolTip(viewport()->mapToGlobal(point), text);
}

void MsgListView::HandleLinkCard(const QPoint& point, const QRect& bubble)
{
    const QModelIndex index = indexAt(point);
    const msg_info* msg = MessageAt(index);
    if (!msg || !MsgListItemDelegate::IsLinkCard(*msg))
        return;
    QRect property;
    QRect copy;
    // The footer is split into two halves. A click in the first half opens spare_text3, the second
    // half copies the message text and shows a tray notice, and anywhere else on the card opens
    // spare_text2.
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
