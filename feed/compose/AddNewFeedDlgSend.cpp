// Posting: the checks, the storage check, the uploads one at a time, the post or its change, and
// every answer with its message.

#include "feed/compose/AddNewFeedDlg.h"

#include "api/TeamRecords.h"
#include "app/AnalyticsEvents.h"
#include "app/BusyGuard.h"
#include "app/CommonUtilFormat.h"
#include "app/EditionConfig.h"
#include "chat/ImageAttachList.h"
#include "chat/ImageAttachListItem.h"
#include "feed/compose/AttachFilesTransferWidget.h"
#include "feed/compose/FeedPostSender.h"
#include "feed/list/FeedHost.h"
#include "org/TeamComboBox.h"
#include "org/TeamPool.h"
#include "storage/MyCloudDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinToggleButton.h"
#include "widgets/TabCountButton.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QProgressBar>

namespace {
// Shared by every composer: a second Post while the first one's boxes are open does nothing.
bool g_startWriteBusy = false;

// The plain capacity notice for editions without the personal cloud is built as the first
// sentence, a run of spaces whose length depends on usedOverQuota, a newline, then the second
// sentence.
QString CapacityText(bool usedOverQuota)
{
    const QString spaces(usedOverQuota ? 64 : 68, QLatin1Char(' '));
    return AddNewFeedDlg::tr("My capacity is exceeded could not upload files.") + spaces + QLatin1Char('\n') +
           AddNewFeedDlg::tr("Please clean up the space and try uploading the file again.");
}
}  // namespace

void AddNewFeedDlg::InformLater(const QString& title, const QString& text, bool withIcon)
{
    // A zero-delay single shot with this as context opens the box from the event loop after the
    // current callback has returned; if the window is destroyed first, Qt drops the call. The
    // title and text are copied into the lambda.
    QTimer::singleShot(0, this, [this, title, text, withIcon] {
        if (withIcon)
            MsgBox::InformationWithIcon(this, title, text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        else
            MsgBox::Information(this, title, text);
    });
}

void AddNewFeedDlg::OnWriteFeedButtonClicked()
{
    // The mention and tag popups are hidden first, whatever the click goes on to do.
    ui_.inputEdit_->HideTagWidgets();
    // While posting, the button reads "Cancel": the click ends the posting state, and that cancels
    // any running upload.
    if (posting_) {
        SetPostingState(false);
        return;
    }
    // The sender can be busy without posting_, for example during the storage request or the final
    // send, and a click then does nothing.
    if (sender_->IsBusy())
        return;
    OnStartWrite();
}

void AddNewFeedDlg::OnStartWrite()
{
    if (g_startWriteBusy)
        return;
    BusyGuard guard(&g_startWriteBusy);
    // The shared flag stays set through the checks below, whose boxes run their own event loops; a
    // Post from any composer during that time returns at the top.
    g_startWriteBusy = true;
    // Alt+S reaches here directly: nothing starts over a running post.
    if (posting_ || sender_->IsBusy())
        return;
    const auto alert = [this](const QString& text) {
        MsgBox::InformationWithIcon(this, tr("Notice"), text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
    };
    const bool blank = ui_.inputEdit_->toPlainText().trimmed().isEmpty();
    // Example: a new post with empty text and two files goes on; in modify mode, empty text is
    // refused even when files are attached.
    if (blank && (modifyMode_ || ui_.imageList_->count() == 0)) {
        alert(tr("Please input contents."));
        return;
    }
    const feedgroups_info group = SelectedGroup();
    // Both ids must be non-zero; the "Select group." entry carries 0 for both.
    if (group.team == 0 || group.feedgroup == 0) {
        alert(tr("Please select feed group."));
        return;
    }
    // Write permission is checked only for new posts; a change to an existing post skips this
    // check.
    if (!modifyMode_ && !group.writable) {
        MsgBox::Information(this, tr("Notice"), tr("Select group is no have to a permission."));
        return;
    }
    // The cloud picker is closed so nothing more is attached once the send starts.
    if (cloudDlg_)
        cloudDlg_->close();
    // The flow goes on in OnStorageFinished when the service answers with the team's used size.
    sender_->RequestStorage(group.team);
}

void AddNewFeedDlg::OnStorageFinished(int code, quint64 usesize, quint64 team)
{
    // Code 6 ends the flow with no message; any other non-zero code shows the unknown-error box.
    if (code == 6)
        return;
    if (code != 0) {
        InformLater(tr("error"), tr("unknown error."));
        return;
    }
    // With no attachments, the storage limits do not matter and the post is sent at once.
    if (ui_.imageList_->count() == 0) {
        SendPost();
        return;
    }
    const team_info* info = TeamPool::GetTeam(team);
    // Without a team record, both the quota and the per-file limit go to CheckStorage as 0.
    const quint64 quota = info ? info->storage_capacity : 0;
    const quint64 fileLimit = info ? info->file_limit : 0;
    QStringList localPaths;
    QVector<ImageAttachListItem*> queue;
    // Every item is queued, cloud files included, but only items without a file id are checked as
    // local paths against the limits.
    for (ImageAttachListItem* item : ui_.imageList_->GetItems()) {
        queue << item;
        if (item->GetFileId().isEmpty())
            localPaths << item->pathOrName_;
    }
    const composer_storage_check check = FeedPostSender::CheckStorage(usesize, quota, fileLimit, localPaths);
    // Each failed check shows one message and returns before posting starts, so the form stays
    // editable for another try.
    switch (check.result) {
    case composer_storage_check::kOverQuota:
        ShowCapacityMessage(true, team);
        return;
    case composer_storage_check::kOverFree:
        ShowCapacityMessage(false, team);
        return;
    case composer_storage_check::kFileTooLarge:
        InformLater(tr("notice"), tr("You can upload up to %0 per file.")
                                      .replace(QLatin1String("%0"), CommonUtil::FormatFileSize(qint64(fileLimit))));
        return;
    case composer_storage_check::kLink:
        InformLater(tr("notice"), tr("A link to a file can not be uploaded: %0")
                                      .replace(QLatin1String("%0"), QFileInfo(check.path).fileName()));
        return;
    default:
        break;
    }
    // Once every check passes, the queue is fixed, the form is locked and the first upload starts.
    uploadQueue_ = queue;
    SetPostingState(true);
    UploadNextFile();
}

void AddNewFeedDlg::ShowCapacityMessage(bool usedOverQuota, quint64 team)
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    // Editions without the personal cloud get the plain notice; the others get a Yes/No question
    // that offers to open the cloud page.
    if (!edition || !edition->personalCloud_) {
        InformLater(tr("notice"), CapacityText(usedOverQuota));
        return;
    }
    const QString cloud = tr("my cloud");
    const QString text = tr("%0 capacity is exceeded could not upload the file.").replace(QLatin1String("%0"), cloud) +
                         QStringLiteral("\n%1\n").arg(tr("Please try and clean up the capacity of the file and upload it again.")) +
                         tr("would you open the %0?").replace(QLatin1String("%0"), cloud);
    QTimer::singleShot(0, this, [this, text, team] {
        // The guard covers the question's own event loop; Yes opens the team's web page through
        // the host only if the window is still alive.
        const QPointer<AddNewFeedDlg> alive(this);
        const QMessageBox::StandardButton answer =
            MsgBox::Question(this, tr("notice"), text, QMessageBox::Yes | QMessageBox::No);
        if (!alive || answer != QMessageBox::Yes)
            return;
        if (FeedHost* host = Host())
            host->OpenWebMyPage(team);
    });
}

void AddNewFeedDlg::SetPostingState(bool on)
{
    // Only turning posting off while an upload is running cancels it and shows the cancel notice;
    // the ends of posting after the last upload, or after a failure, do not.
    if (!on && posting_ && uploadRunning_) {
        // The running upload stops now: its row is unlocked below and may go at once.
        sender_->CancelUpload();
        uploadRunning_ = false;
        InformLater(tr("FileUpload"), tr("It has been canceled."));
    }
    if (on)
        uploadedFileIds_list_.clear();
    if (!on)
        uploadQueue_.clear();
    posting_ = on;
    // This locks the group, the editor, the attachment buttons and the notification toggle, while
    // Post stays enabled so it can work as Cancel.
    for (QWidget* widget : {static_cast<QWidget*>(ui_.teamCombo_), ui_.inputWidget_,
                            static_cast<QWidget*>(ui_.imageButton_), static_cast<QWidget*>(ui_.cloudButton_),
                            static_cast<QWidget*>(ui_.captureButton_), static_cast<QWidget*>(ui_.forcingPushButton_)})
        widget->setEnabled(!on);
    ui_.writetButton_->setText(on ? tr("Cancel") : tr("Post"));
    ui_.imageList_->uploading_ = on;
    // The list is told an upload is running and row removal is turned off, so queued rows cannot
    // be removed during posting.
    ui_.imageList_->SetRemoveEnabled(!on);
}

bool AddNewFeedDlg::UploadNextFile()
{
    // Example: with a queue of [cloud A, local B, cloud C], A's id is collected with no request
    // and B starts uploading; C is handled on the next call, after B's answer.
    while (!uploadQueue_.isEmpty()) {
        ImageAttachListItem* item = uploadQueue_.takeFirst();
        auto* row = new AttachFilesTransferWidget(ui_.imageList_);
        row->SetType(1);
        ui_.imageList_->setItemWidget(item, row);
        if (!item->GetFileId().isEmpty()) {
            row->transferProgress_->hide();
            uploadedFileIds_list_ << item->GetFileId();
            continue;
        }
        // The item stays in the queue's head until its answer: put it back.
        uploadQueue_.prepend(item);
        if (sender_->Upload(SelectedGroup().team, item->pathOrName_, row)) {
            uploadRunning_ = true;
            return true;
        }
        // If the sender refuses the upload at once, the form is unlocked and the user is told.
        SetPostingState(false);
        InformLater(tr("FileUpload"), tr("File upload is fail. Please try again."));
        return false;
    }
    // This is reached when only items that already had ids were left: posting ends before the
    // send, and the sender's busy state then blocks a second Post.
    SetPostingState(false);
    SendPost();
    return true;
}

void AddNewFeedDlg::OnUploadFinished(int code, const QString& fileId)
{
    // The flag is cleared first, so a later SetPostingState(false) does not cancel an upload that
    // has already answered.
    uploadRunning_ = false;
    if (code == 0) {
        // A success that arrives after a cancel is dropped.
        if (!posting_)
            return;
        if (fileId.isEmpty()) {
            // Without the file's id the post would go out without it.
            SetPostingState(false);
            InformLater(tr("FileUpload"), tr("File upload is fail. Please try again."));
            return;
        }
        uploadedFileIds_list_ << fileId;
        if (!uploadQueue_.isEmpty())
            uploadQueue_.removeFirst();
        if (!uploadQueue_.isEmpty()) {
            // Goes on once the library's callback has returned.
            QTimer::singleShot(0, this, [this] {
                if (posting_)
                    UploadNextFile();
            });
        } else {
            // The last upload is done: the post goes out while the form is still locked.
            SendPost();
        }
        return;
    }
    if (!posting_)
        return;
    // Codes 9 and 413 give the capacity message, 6 gives the cancel message, and any other code
    // gives the general failure.
    if (code == 9 || code == 413)
        InformLater(tr("FileUpload"), tr("You can not upload capacity is insufficient."));
    else if (code == 6)
        InformLater(tr("FileUpload"), tr("It has been canceled."));
    else
        InformLater(tr("FileUpload"), tr("File upload is fail. Please try again."));
    SetPostingState(false);
}

void AddNewFeedDlg::SendPost()
{
    // While the close question is open, the send waits, and postDeferred_ records that a send is
    // still owed.
    if (closeQuestionOpen_) {
        postDeferred_ = true;
        return;
    }
    bool html = false;
    QVector<TagRange> tags;
    // GetContents reports whether the body is HTML, which is sent as type 2 (plain text is type
    // 1), along with the tag ranges.
    QString content = ui_.inputEdit_->GetContents(html, tags);
    QVector<qint64> tagusers;
    QVector<qint64> tagfeeds;
    for (const TagRange& tag : qAsConst(tags)) {
        // Kinds 1 and 2 go to tagusers and kind 3 to tagfeeds; any other kind is left out.
        if (tag.kind == 1 || tag.kind == 2)
            tagusers << qint64(tag.id);
        else if (tag.kind == 3)
            tagfeeds << qint64(tag.id);
    }
    const feedgroups_info group = SelectedGroup();
    if (modifyMode_) {
        put_feed_Arg arg;
        arg.team = group.team;
        arg.feed = feed_record_.feed;
        arg.type = html ? 2 : 1;
        arg.content = content;
        arg.ids = uploadedFileIds_list_;
        arg.tagusers = tagusers;
        arg.tagfeeds = tagfeeds;
        // A change carries the group's ids and the new file ids but no forced-notification flag.
        arg.feedgroup = group.feedgroup;
        // Also reached from a library answer: the box opens after it.
        if (!sender_->Put(arg))
            InformLater(tr("Error"), tr("Modify fail. Please try again."));
        return;
    }
    if (ui_.imageList_->count() > 0 && ui_.inputEdit_->toPlainText().trimmed().isEmpty())
        content = QStringLiteral("[%1]").arg(tr("FileAttached"));
    post_feed_Arg arg;
    arg.team = group.team;
    arg.feedgroup = group.feedgroup;
    arg.type = html ? 2 : 1;
    arg.content = content;
    arg.tagusers = tagusers;
    arg.tagfeeds = tagfeeds;
    arg.ids = uploadedFileIds_list_;
    arg.push = ui_.forcingPushButton_->isChecked();
    if (!sender_->Post(arg))
        InformLater(tr("Error"), tr("Post fail. Please try again."));
}

void AddNewFeedDlg::OnPostFinished(int code, quint64 team, quint64 feedgroup)
{
    if (code == 0) {
        const QPointer<AddNewFeedDlg> alive(this);
        // The signal goes out first; a receiver may close the composer, so the guard is tested
        // before the analytics events are sent.
        emit sig_PostFeed(qlonglong(feedgroup));
        if (!alive)
            return;
        if (FeedHost* host = Host()) {
            host->SendAnalyticsEventWith(AnalyticsEvents::kGroupfeed, AnalyticsEvents::kPostCreate,
                                         AnalyticsEvents::kPostAll,
                                         QVariantMap{{AnalyticsEvents::kCustomTeam, QVariant::fromValue(team)}});
            // Local and cloud attachments each add their own event, chosen by the list's counts.
            if (ui_.imageList_->GetLocalFileCount() > 0)
                host->SendAnalyticsEvent(AnalyticsEvents::kGroupfeed, AnalyticsEvents::kPostCreate,
                                         AnalyticsEvents::kAttachedLocal);
            if (ui_.imageList_->GetServerFileCount() > 0)
                host->SendAnalyticsEvent(AnalyticsEvents::kGroupfeed, AnalyticsEvents::kPostCreate,
                                         AnalyticsEvents::kAttachedCloud);
        }
        // The clip pictures are removed once the post is accepted, and the close is deferred until
        // this callback has returned.
        RemoveClipFiles();
        QTimer::singleShot(0, this, &AddNewFeedDlg::forceClose);
        return;
    }
    ShowSendFailure(code, tr("Post fail. Please try again."));
}

void AddNewFeedDlg::OnPutFinished(int code, quint64 feed)
{
    if (code == 0) {
        const QPointer<AddNewFeedDlg> alive(this);
        emit sig_PutFeed(qulonglong(feed));
        if (!alive)
            return;
        RemoveClipFiles();
        QTimer::singleShot(0, this, &AddNewFeedDlg::forceClose);
        return;
    }
    ShowSendFailure(code, tr("Modify fail. Please try again."));
}

void AddNewFeedDlg::ShowSendFailure(int code, const QString& otherText)
{
    // A 403 also reloads the group list through the host.
    if (code == 403) {
        InformLater(tr("Notice"), tr("Select group is no have to a permission."));
        if (FeedHost* host = Host())
            host->ReloadFeedGroupList();
    } else if (code == 9) {
        InformLater(tr("Notice"), tr("You can not upload capacity is insufficient."));
    } else if (code == 413) {
        InformLater(tr("Notice"), tr("Cannot send because contents is too much."));
    } else {
        InformLater(tr("Error"), otherText);
    }
}
