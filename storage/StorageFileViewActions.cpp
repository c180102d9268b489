// The shared-files window's file actions: view, open, download, save to the cloud, copy the post
// number, go to the post or message, the cloud link and the attached-files manager.

#include "storage/StorageFileView.h"

#include "api/ApiCallTo.h"
#include "api/StorageRecords.h"
#include "app/AnalyticsEvents.h"
#include "app/EditionConfig.h"
#include "image/ImageViewerHost.h"
#include "org/OrgSession.h"
#include "storage/AttachFileView.h"
#include "storage/StorageFileListView.h"
#include "storage/StorageFileModel.h"
#include "storage/StorageImageViewer.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

// May return null; every caller in this file checks the result before using it.
OrgSessionProvider* Provider()
{
    return OrgSession::GetInstance()->GetProvider();
}

// Several callers send this after starting a download or save, whether or not that action went
// ahead.
void SendEvent(const QLatin1String& label)
{
    OrgSession::GetInstance()->SendAnalyticsEvent(AnalyticsEvents::kSharedFiles, AnalyticsEvents::kOpen, label);
}

// A file whose stored copy is gone cannot be fetched or copied.
bool HasOwner(const file_info& file)
{
    return file.owner != kAllOnesId;
}

}  // namespace

// Double-click and Enter both run the row. Each button shares one slot with its context-menu
// action. saveToCloudAction_ is connected only when it exists.
void StorageFileView::ConnectActions()
{
    connect(ui_.fileList_, &QAbstractItemView::doubleClicked, this, &StorageFileView::OnRunFile);
    connect(ui_.fileList_, &StorageFileListView::sig_OnKeyPressEnter, this, &StorageFileView::OnRunFile);
    connect(ui_.linkBtn_, &QPushButton::clicked, this, &StorageFileView::OnLinkOpen);
    connect(gotoAction_, &QAction::triggered, this, &StorageFileView::OnLinkOpen);
    connect(ui_.openBtn_, &QPushButton::clicked, this, &StorageFileView::OnFileOpen);
    connect(openAction_, &QAction::triggered, this, &StorageFileView::OnFileOpen);
    connect(ui_.saveBtn_, &QPushButton::clicked, this, &StorageFileView::OnFileSave);
    connect(downloadAction_, &QAction::triggered, this, &StorageFileView::OnFileSave);
    connect(ui_.saveCloudBtn_, &QPushButton::clicked, this, &StorageFileView::OnFileSaveToCloud);
    if (saveToCloudAction_)
        connect(saveToCloudAction_, &QAction::triggered, this, &StorageFileView::OnFileSaveToCloud);
    connect(copyFeedNumberAction_, &QAction::triggered, this, &StorageFileView::OnFeedCopy);
    connect(ui_.cloudButton_, &QPushButton::clicked, this, &StorageFileView::OnCloudButtonClicked);
    connect(ui_.manageAttachFileButton_, &QPushButton::clicked, this,
            &StorageFileView::OnManageAttachFileButtonClicked);
}

// Gives one index per fully selected row, in column 0, so a row counts once however many columns
// it spans; callers need only its row.
QModelIndexList StorageFileView::SelectedRows() const
{
    return ui_.fileList_->selectionModel()->selectedRows(0);
}

// Drops rows without a file id or whose owner is kAllOnesId; e.g. three selected rows with one
// expired give two files. Returns false without calling the host when nothing is left or there is
// no host, otherwise the host's own result.
bool StorageFileView::DownloadFiles(const QModelIndexList& indexes, quint64 team, bool open)
{
    QVector<file_info> files;
    for (const QModelIndex& index : indexes) {
        const file_info file = model_->GetFileInfo(index.row());
        if (!file.id.isEmpty() && HasOwner(file))
            files.append(file);
    }
    ImageViewerHost* host = ImageViewerHost::Get();
    if (files.isEmpty() || !host)
        return false;
    return host->DownloadFiles(this, team, 0, open, files);
}

void StorageFileView::OnFileOpen()
{
    const QModelIndexList rows = SelectedRows();
    // Opening works on exactly one row; none or several do nothing.
    if (rows.size() != 1)
        return;
    // Uses the team stored in the model along with the loaded rows.
    DownloadFiles(rows, model_->teamId_, true);
    SendEvent(AnalyticsEvents::kOpenOtherApp);
}

void StorageFileView::OnFileSave()
{
    const QModelIndexList rows = SelectedRows();
    // Unlike open, any number of rows may be saved; only an empty selection is reported.
    if (rows.isEmpty()) {
        MsgBox::Information(this, tr("Notice"), tr("There is no selected item."), QMessageBox::Ok);
        return;
    }
    DownloadFiles(rows, model_->teamId_, false);
    SendEvent(AnalyticsEvents::kSaveLocal);
}

void StorageFileView::OnRunFile(QModelIndex index)
{
    // Both the selection and the activated index are checked, so Enter or a double-click while
    // several rows are selected does nothing.
    if (SelectedRows().size() != 1 || !index.isValid())
        return;
    // One viewer at a time. With WA_DeleteOnClose, close() deletes the old viewer later, so its
    // destroyed signal arrives after imageViewer_ already holds the new one;
    // OnStorageImageViewerDestroyed allows for that.
    if (imageViewer_)
        imageViewer_->close();
    // The viewer gets the list's current filter, so the pages it loads past the handed-over rows
    // follow the same order; e.g. sortColumn_ 1 and sortOrder_ 2 give order "created" with reverse
    // 1.
    StorageFileFilter filter;
    filter.type = fileTypeFilter_;
    filter.order = sortColumn_ == 0 ? QStringLiteral("name") : QStringLiteral("created");
    filter.reverse = sortOrder_ == 2 ? 1 : 0;
    filter.own = myFilesOnly_ ? 1 : 0;
    filter.keyword = ui_.fileList_->GetSearchKeyword();
    // No parent: the viewer is its own top-level window and deletes itself on close.
    auto* viewer = new StorageImageViewer(nullptr);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    imageViewer_ = viewer;
    // The viewer starts from the rows loaded so far, at the activated file's place among them.
    viewer->SetFiles(model_->teamId_, filter, model_->GetFileList(), model_->GetFileInfo(index.row()));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    connect(viewer, &QObject::destroyed, this, &StorageFileView::OnStorageImageViewerDestroyed);
    if (OrgSessionProvider* provider = Provider())
        provider->SendScreenView(QStringLiteral("FileViewer"), model_->teamId_);
    SendEvent(AnalyticsEvents::kFilesView);
}

void StorageFileView::OnStorageImageViewerDestroyed(QObject* obj)
{
    // Only the viewer still held is forgotten; a late signal from a replaced viewer leaves the
    // pointer alone.
    if (obj == imageViewer_.data())
        imageViewer_ = nullptr;
}

void StorageFileView::OnFeedCopy()
{
    const QModelIndexList rows = SelectedRows();
    if (rows.size() != 1)
        return;
    const file_info file = model_->GetFileInfo(rows.first().row());
    // The clipboard gets the post number with a leading '#', e.g. feed 1234 gives "#1234". The
    // tray notice shows only when a host exists.
    QGuiApplication::clipboard()->setText(QStringLiteral("#%1").arg(file.feed));
    if (ImageViewerHost* host = ImageViewerHost::Get())
        host->ShowTrayMessage(tr("Notice"), tr("Feed post number was copied."));
}

void StorageFileView::OnLinkOpen()
{
    const QModelIndexList rows = SelectedRows();
    if (rows.size() != 1)
        return;
    const file_info file = model_->GetFileInfo(rows.first().row());
    OrgSessionProvider* provider = Provider();
    if (!provider)
        return;
    // A feed post comes before a chat room: a file with a feed opens that post, passing its reply;
    // a file with only a room opens the chat at its message; a file with neither does nothing.
    if (file.feed != 0)
        provider->ShowFeedDetail(file.feed, file.reply, 0);
    else if (file.room != 0)
        provider->OpenChatRoomAt(file.room, file.msg);
}

void StorageFileView::OnFileViewContextMenu(QPoint globalPos)
{
    const QModelIndexList rows = SelectedRows();
    // Texts are set only for a single selected row; with none or several, the menu pops up with
    // the texts it had before. In chat-room mode the copy-number entry also keeps its old text.
    if (rows.size() == 1) {
        if (CurrentKind() == 1) {
            gotoAction_->setText(tr("Goto Chat"));
        } else if (CurrentKind() == 0) {
            const file_info file = model_->GetFileInfo(rows.first().row());
            // E.g. feed 1234 gives "Copy Feed number to clipboard (#1234)".
            copyFeedNumberAction_->setText(QStringLiteral("%1 (#%2)").arg(tr("Copy Feed number to clipboard")).arg(file.feed));
            gotoAction_->setText(tr("Goto Feed"));
        }
    }
    contextMenu_->popup(globalPos);
}

// Edition type 3 keeps its files in the customer's document store: the button opens its folder
// (the top bar checks the right and reads the preferences' path). Every other edition opens the
// cloud's web pages.
void StorageFileView::OnCloudButtonClicked()
{
    OrgSessionProvider* provider = Provider();
    if (!provider)
        return;
    if (EditionConfig::GetInstance()->editionType_ == 3)
        provider->OpenDocumentFolder();
    else
        provider->OpenWebMyPage(CurrentTeam());
}

void StorageFileView::OnManageAttachFileButtonClicked()
{
    // One manager at a time: a second click brings the open one forward instead of creating
    // another.
    if (attachFileView_) {
        attachFileView_->raise();
        attachFileView_->activateWindow();
        return;
    }
    auto* manager = new AttachFileView(nullptr);
    manager->setAttribute(Qt::WA_DeleteOnClose);
    // teamIndex_ receives the selected team's id as CurrentTeam() returns it.
    manager->teamIndex_ = CurrentTeam();
    attachFileView_ = manager;
    // The pointer is cleared only when the destroyed window is the held one or the pointer is
    // already null, so an older window cannot clear a newer one.
    connect(manager, &QObject::destroyed, this, [this](QObject* obj) {
        if (obj == attachFileView_.data() || !attachFileView_)
            attachFileView_ = nullptr;
    });
    if (manager->isMinimized())
        manager->showNormal();
    manager->show();
    manager->raise();
    manager->activateWindow();
}

// ---- cloud save

void StorageFileView::OnFileSaveToCloud()
{
    const QModelIndexList rows = SelectedRows();
    // The analytics event below is sent even when SaveFilesToCloud then returns without sending a
    // request.
    if (rows.isEmpty()) {
        MsgBox::Information(this, tr("Notice"), tr("There is no selected item."), QMessageBox::Ok);
        return;
    }
    SaveFilesToCloud(rows);
    SendEvent(AnalyticsEvents::kSaveCloud);
}

void StorageFileView::SaveFilesToCloud(const QModelIndexList& indexes)
{
    // actionWaitCursor_ doubles as the busy flag: it runs from the request until
    // OnSaveToCloudFinished, so a save started while one is on its way is silently ignored.
    if (actionWaitCursor_.IsStarted())
        return;
    post_storage_files_Arg arg;
    arg.team = model_->teamId_;
    bool any = false;
    const EditionConfig* edition = EditionConfig::GetInstance();
    // Two request shapes. With extended storage, or no edition config, files are grouped by where
    // they were shared. Otherwise the request names the model's room and feed group and lists the
    // files flat.
    if (!edition || edition->extendedStorage_) {
        for (const QModelIndex& index : indexes) {
            const file_info file = model_->GetFileInfo(index.row());
            if (!HasOwner(file) || file.id.isEmpty())
                continue;
            any = true;
            // Chat-room mode collects message ids per room; e.g. messages 10 and 11 in room 7 and
            // message 12 in room 8 give rooms [{7, [10, 11]}, {8, [12]}].
            if (CurrentKind() == 1) {
                auto room = std::find_if(arg.rooms.begin(), arg.rooms.end(),
                                         [&file](const storage_room_source& entry) { return entry.room == file.room; });
                if (room != arg.rooms.end())
                    room->msgs.append(file.msg);
                else
                    arg.rooms.append(storage_room_source{file.room, {file.msg}});
                continue;
            }
            // Feed mode groups files by feed group, then by post; e.g. files a and b on post 5 and
            // c on reply 9 of post 5, all in group 3, give group 3 with {5, 0, [a, b]} and {5, 9,
            // [c]}.
            const storage_feed_source fresh{file.feed, file.reply, {file.id}};
            auto group = std::find_if(arg.groups.begin(), arg.groups.end(), [&file](const storage_group_source& entry) {
                return entry.group == file.feedgroup;
            });
            if (group == arg.groups.end()) {
                arg.groups.append(storage_group_source{file.feedgroup, {fresh}});
                continue;
            }
            // A reply's file skips the search and always gets its own entry; only files on the
            // post itself (reply 0) share one entry per post.
            auto feed = file.reply != 0 ? group->feeds.end()
                                        : std::find_if(group->feeds.begin(), group->feeds.end(),
                                                       [&file](const storage_feed_source& entry) {
                                                           return entry.reply == 0 && entry.feed == file.feed;
                                                       });
            if (feed != group->feeds.end())
                feed->ids.append(file.id);
            else
                group->feeds.append(fresh);
        }
    } else {
        arg.room = model_->roomId_;
        arg.group = model_->feedGroupId_;
        for (const QModelIndex& index : indexes) {
            const file_info file = model_->GetFileInfo(index.row());
            // In this shape an owner of 0 is skipped as well.
            if (file.id.isEmpty() || !HasOwner(file) || file.owner == 0)
                continue;
            any = true;
            arg.files.append(file);
            // A message's file adds its message id; a post's file adds a one-file post entry, with
            // no merging of files from the same post.
            if (file.msg != 0) {
                arg.msgs.append(file.msg);
            } else if (file.feed != 0) {
                feeds_info post;
                post.feed = file.feed;
                post.files = {file};
                arg.feeds.append(post);
            }
        }
    }
    if (!any) {
        // Nothing left that could be copied: say so instead of sending an empty request.
        MsgBox::Information(this, tr("Save to cloud"), tr("The original file has expired and cannot be loaded."),
                            QMessageBox::Ok);
        return;
    }
    // Started just before the call and stopped by the answer. When ApiCallTo returns false no
    // request went out, so the cursor is stopped right here.
    actionWaitCursor_.Start();
    if (!ApiCallTo(&fileApi_, &Holvikapi::post_storage_files, arg, this, &StorageFileView::OnSaveToCloudFinished)) {
        actionWaitCursor_.Stop();
        MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok);
    }
}

void StorageFileView::OnSaveToCloudFinished(const post_storage_files_Ret& ret)
{
    // The cursor is stopped first on every result, which frees the next save.
    if (actionWaitCursor_.IsStarted())
        actionWaitCursor_.Stop();
    const QString cloud = tr("my cloud");
    QString text;
    // Result 6 ends silently with no box; 9 and 406 have their own texts; any other non-zero
    // result gets the general failure text.
    switch (ret.http_result) {
    case 0: {
        text = tr("It was saved to %0.");
        // ret.arg.files is filled only in the flat request shape. The scan stops at the first file
        // without a message id; a message file whose id is "AA" switches to the text about
        // excluded expired files.
        for (const file_info& file : ret.arg.files) {
            if (file.msg == 0)
                break;
            if (file.id == QLatin1String("AA")) {
                text = tr("It was saved to %0. \n(Expired files have been excluded)");
                break;
            }
        }
        // %0 becomes the translated "my cloud", e.g. "It was saved to my cloud.".
        text.replace(QLatin1String("%0"), cloud);
        // The box waits until the library's callback has returned.
        QTimer::singleShot(0, this, [this, text] {
            MsgBox::InformationWithIcon(this, tr("Notice"), text, QMessageBox::Ok, QMessageBox::Ok, QPixmap());
        });
        return;
    }
    case 6:
        return;
    case 9:
        text = tr("You can not save due to insufficient %0 space.");
        break;
    case 406:
        text = tr("The original file has expired and cannot be loaded.");
        break;
    default:
        text = tr("It failed to save it to %0.");
        break;
    }
    text.replace(QLatin1String("%0"), cloud);
    // The timer's context is this window, so the box is dropped if the window is destroyed before
    // the timer fires.
    QTimer::singleShot(0, this, [this, text] {
        MsgBox::Information(this, tr("Save to cloud"), text, QMessageBox::Ok);
    });
}
