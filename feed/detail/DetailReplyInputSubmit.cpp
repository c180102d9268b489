// The reply input's submission: the storage query, the uploads of the pending attachment one
// after the other with progress and the cancel question, the post, and every failure's message.

#include "feed/detail/DetailReplyInput.h"

#include "api/ApiCallTo.h"
#include "api/ApiCallToTransfer.h"
#include "app/AnalyticsEvents.h"
#include "feed/detail/FeedFileList.h"
#include "feed/detail/FeedFileListItem.h"
#include "feed/list/FeedHost.h"
#include "widgets/ContentsEdit.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtCore/QVariantMap>

namespace {
// Only the synchronous start is guarded; it covers a nested call from a box of a receiver.
bool startingSubmit = false;
// The highest percent shown while an upload runs. The finished callback alone sets 100.
constexpr qint64 kLastPercentBeforeAnswer = 99;
}  // namespace

void DetailReplyInput::StartSubmit()
{
    // startingSubmit is one flag in the namespace, shared by every input. submitting_ belongs to
    // this input and covers the whole asynchronous run.
    if (startingSubmit || submitting_)
        return;
    startingSubmit = true;
    // The input is disabled before the contents are read, so the text cannot change during the
    // submission.
    SetInputEnabled(false);
    QString text;
    QVector<TagRange> ranges;
    GetContents(text, ranges);
    // With no text and no file, sig_FileUploadComplete is still emitted, so listeners see the
    // submission end, and the input is enabled again.
    if (text.trimmed().isEmpty() && fileList_->count() == 0) {
        emit sig_FileUploadComplete();
        SetInputEnabled(true);
        startingSubmit = false;
        return;
    }
    submitting_ = true;
    // Each submission gets a new generation. Answers tagged with an older one are ignored by the
    // callbacks.
    ++generation_;
    get_storage_Arg arg;
    arg.team = team_;
    // The storage query comes first, and its answer starts the uploads. If the call cannot be
    // issued, the submission ends at once with the input enabled and no message.
    if (!ApiCallTo(&api_, &Holvikapi::get_storage, arg, this, &DetailReplyInput::_get_storage_finished_callback)) {
        EndSubmit();
        SetInputEnabled(true);
    }
    startingSubmit = false;
}

// Drops every request of both call objects and moves the generation on, so late answers are
// ignored. The input is enabled again only if a submission was running.
void DetailReplyInput::AbortSubmit()
{
    uploadApi_.Clear();
    api_.Clear();
    ++generation_;
    if (submitting_) {
        submitting_ = false;
        SetInputEnabled(true);
    }
}

// Ends the submission without enabling the input. Each caller decides whether and when to enable
// it.
void DetailReplyInput::EndSubmit()
{
    submitting_ = false;
    ++generation_;
}

// The generation is read after EndSubmit has moved it on. The box opens from the event loop once
// the current callback has returned.
void DetailReplyInput::FailSubmit(const QString& title, const QString& text)
{
    EndSubmit();
    const quint64 generation = generation_;
    QTimer::singleShot(0, this, [this, title, text, generation] {
        MsgBox::Information(window(), title, text);
        // A new submission may have started meanwhile; it keeps its controls disabled.
        if (!submitting_ || generation_ != generation)
            SetInputEnabled(!submitting_);
    });
}

void DetailReplyInput::_get_storage_finished_callback(const get_storage_Ret& ret)
{
    if (!submitting_)
        return;
    // Storage result 6 ends the submission quietly, without a box. Any other nonzero result gets
    // the unknown-error box.
    if (ret.http_result == 6) {
        EndSubmit();
        SetInputEnabled(true);
        return;
    }
    if (ret.http_result != 0) {
        FailSubmit(tr("error"), tr("unknown error."));
        return;
    }
    UploadNextFile();
}

// Uploads run one at a time. Each finished callback calls this again until no row is pending.
// While the cancel question is open, askingCancel_ holds the loop, and OnFileUploadCancel resumes
// it.
void DetailReplyInput::UploadNextFile()
{
    if (askingCancel_ || !submitting_)
        return;
    FeedFileListItem* pending = fileList_->NextPendingUpload();
    if (!pending) {
        // A visible register button means a new reply, so PostReply sends it.
        if (!registButton_->isHidden()) {
            PostReply();
        } else {
            // Editing: the host reads the contents and the file ids and sends the change.
            EndSubmit();
            emit sig_FileUploadComplete();
        }
        return;
    }
    post_files_premium_Arg arg;
    arg.team = team_;
    // The upload is tagged with the current generation, so its answer can be matched. path is also
    // used to find the row when the answer arrives.
    arg.stash = 1;
    arg.path = pending->GetLocalPath();
    arg.tag = generation_;
    if (!ApiCallTo(&uploadApi_, &Holvikapi::post_files_premium, arg, this, &DetailReplyInput::_post_files_premium_progress_callback,
                   this, &DetailReplyInput::_post_files_premium_finished_callback))
        FailSubmit(tr("FileUpload"), tr("File upload is fail. Please try again."));
}

// Static callback, with the input passed as context. A total of zero or less is skipped, so the
// division below never divides by zero.
void DetailReplyInput::_post_files_premium_progress_callback(void* context, QString, qint64 sent, qint64 total, bool&)
{
    auto* input = static_cast<DetailReplyInput*>(context);
    if (!input || (sent == 0 && total == 0) || total <= 0)
        return;
    // The progress goes to the first pending row, which is the one being uploaded because uploads
    // run one at a time.
    FeedFileListItem* pending = input->fileList_->NextPendingUpload();
    if (!pending)
        return;
    // 100 only once the service has confirmed the file.
    const qint64 percent = sent * 100 / total;
    pending->SetProgress(int(qMin(percent, kLastPercentBeforeAnswer)));
}

void DetailReplyInput::_post_files_premium_finished_callback(const post_files_premium_Ret& ret)
{
    // An answer of an earlier submission (or of a row since replaced) changes nothing.
    if (!submitting_ || ret.arg.tag != generation_)
        return;
    // Results 9 and 413 both get the capacity message, and result 6 gets the canceled message.
    if (ret.http_result == 9 || ret.http_result == 413) {
        FailSubmit(tr("FileUpload"), tr("You can not upload capacity is insufficient."));
        return;
    }
    if (ret.http_result == 6) {
        FailSubmit(tr("FileUpload"), tr("It has been canceled."));
        return;
    }
    if (ret.http_result != 0) {
        FailSubmit(tr("FileUpload"), tr("File upload is fail. Please try again."));
        return;
    }
    // The row is found again by its local path among the pending rows, since it may have been
    // removed during the upload. If no row matches, the loop simply moves on.
    FeedFileListItem* row = nullptr;
    for (int i = 0; i < fileList_->count(); ++i) {
        FeedFileListItem* item = fileList_->Item(i);
        if (item->IsPendingUpload() && item->GetLocalPath() == ret.arg.path) {
            row = item;
            break;
        }
    }
    if (row && !ret.files.isEmpty()) {
        // The service's first file record replaces the row's local one, with the own user and the
        // feed filled in, and the row is marked complete.
        file_info file = ret.files.first();
        file.owner = MyUserIndex();
        file.feed = feed_;
        row->SetFile(file);
        row->SetProgress(100);
        // A picture this input wrote is not kept once the service holds it.
        if (clipFiles_.removeAll(ret.arg.path) > 0)
            QFile::remove(ret.arg.path);
    } else if (row) {
        // The service confirmed nothing: the same row would be sent again forever.
        FailSubmit(tr("FileUpload"), tr("File upload is fail. Please try again."));
        return;
    }
    UploadNextFile();
}

void DetailReplyInput::OnFileUploadCancel(QModelIndex)
{
    // Without an upload in flight, the remove button needs no question.
    if (uploadApi_.GetRequestCount() == 0)
        return;
    // The modal box runs a nested event loop in which this input may be deleted. The QPointer
    // tells whether it still exists.
    const QPointer<DetailReplyInput> alive(this);
    const quint64 generation = generation_;
    // While the box is open, a finished upload does not start the next one, because UploadNextFile
    // returns early.
    askingCancel_ = true;
    const QMessageBox::StandardButton answer =
        MsgBox::Question(window(), tr("notice"), tr("Do you want to cancel your comment?"), QMessageBox::Yes | QMessageBox::No);
    if (!alive)
        return;
    askingCancel_ = false;
    // "No" keeps the attachment whose remove button asked.
    if (answer != QMessageBox::Yes)
        fileList_->KeepRemovedRow();
    // Only a submission that still runs is stopped or resumed.
    if (!submitting_ || generation != generation_)
        return;
    // Yes drops the request in flight and ends the submission quietly, with the input enabled
    // again.
    if (answer == QMessageBox::Yes) {
        uploadApi_.Clear();
        EndSubmit();
        SetInputEnabled(true);
        return;
    }
    // No resumes the submission. If the upload finished while the box was open, nothing is in
    // flight, so the next upload starts here.
    if (uploadApi_.GetRequestCount() == 0)
        UploadNextFile();
}

void DetailReplyInput::PostReply()
{
    QString text;
    QVector<TagRange> ranges;
    // The contents are read again here. The input has been disabled since StartSubmit, so they are
    // the same text.
    GetContents(text, ranges);
    text = text.trimmed();
    if (text.isEmpty()) {
        if (fileList_->count() == 0) {
            EndSubmit();
            emit sig_FileUploadComplete();
            SetInputEnabled(true);
            return;
        }
        // A reply with files but no text is sent with a translated "[FileAttached]" placeholder as
        // its content.
        text = QStringLiteral("[%1]").arg(tr("FileAttached"));
    }
    post_feed_reply_Arg arg;
    arg.feed = feed_;
    arg.parent = parentReply_;
    arg.content = text;
    // Tags of kind 1 or 2 go to the users, and kind 3 goes to the feeds. Other kinds are not sent.
    for (const TagRange& range : ranges) {
        if (range.kind == 1 || range.kind == 2)
            arg.tagusers << qint64(range.id);
        else if (range.kind == 3)
            arg.tagfeeds << qint64(range.id);
    }
    // By now every uploaded row carries the service's file record, from which GetFileIds takes the
    // ids.
    arg.ids = GetFileIds();
    arg.tag = generation_;
    if (!ApiCallTo(&api_, &Holvikapi::post_feed_reply, arg, this, &DetailReplyInput::_post_feed_reply_finished_callback))
        FailSubmit(tr("Error"), tr("Write fail. Please try again."));
}

void DetailReplyInput::_post_feed_reply_finished_callback(const post_feed_reply_Ret& ret)
{
    if (!submitting_ || ret.arg.tag != generation_)
        return;
    // Results 403, 413 and 406 each get their own message. Any other nonzero result gets the
    // generic write failure.
    switch (ret.http_result) {
    case 0:
        break;
    case 403:
        FailSubmit(tr("Error"), tr("this group has no permission."));
        return;
    case 413:
        FailSubmit(tr("Notice"), tr("Cannot send because contents is too much."));
        return;
    case 406:
        FailSubmit(tr("Notice"), tr("The original file has expired and cannot be loaded."));
        return;
    default:
        FailSubmit(tr("Error"), tr("Write fail. Please try again."));
        return;
    }
    // The team is copied before the signal, whose receivers may change or delete this input.
    const quint64 team = team_;
    EndSubmit();
    SetInputEnabled(true);
    // On success the text, the edit state and the attachment are all cleared, ready for the next
    // reply.
    inputEdit_->clear();
    editReply_.Clear();
    HideFiles();
    // Receivers of sig_AddedReply may delete this input. host_ is touched only if the QPointer
    // still holds.
    const QPointer<DetailReplyInput> alive(this);
    emit sig_AddedReply(ret.reply, true);
    if (alive && host_)
        host_->SendAnalyticsEventWith(AnalyticsEvents::kGroupfeed, AnalyticsEvents::kCommentsSend,
                                      AnalyticsEvents::kComments, QVariantMap{{AnalyticsEvents::kCustomTeam, team}});
}
