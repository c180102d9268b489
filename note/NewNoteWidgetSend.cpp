// Sending a note: the checks, the transfers of the attachments, the post and its answers; the
// reservation; a note made from another one.

#include "note/NewNoteWidget.h"

#include "app/CommonUtilFormat.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "events/EdgeLimits.h"
#include "feed/compose/AttachFilesTransferWidget.h"
#include "note/NoteBoxDlg.h"
#include "note/NoteDraft.h"
#include "note/NoteHost.h"
#include "note/NoteSender.h"
#include "storage/MyCloudDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/DateTimePickWidget.h"
#include "chat/ImageAttachList.h"
#include "chat/ImageAttachListItem.h"
#include "widgets/MsgBox.h"
#include "widgets/PastedHtml.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>
#include <QtWidgets/QProgressBar>

namespace {
// The signed-in user's index as NoteHost reports it; attachment owners are compared against it
// below.
quint64 Me()
{
    return NoteHost::MyUserIndex();
}

// An attachment counts as the sender's own when its owner is -1 or equals Me(); any other owner
// makes it another user's file.
bool IsOwn(const ImageAttachListItem* item)
{
    return item->GetOwner() == -1 || quint64(item->GetOwner()) == Me();
}
}  // namespace

// Shows the message box from the event loop on its next pass instead of inside the current call,
// so the caller (often a transfer or post callback) returns first. The lambda captures copies of
// the title and text. When alert is true, the variant with an icon and an explicit Ok button is
// used.
void NewNoteWidget::InformLater(const QString& title, const QString& text, bool alert)
{
    QTimer::singleShot(0, this, [this, title, text, alert] {
        if (alert)
            MsgBox::InformationWithIcon(this, title, text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        else
            MsgBox::Information(this, title, text);
    });
}

// Returns true as soon as one attachment row has no server file id yet or has an owner other than
// Me(). Rows that aren't ImageAttachListItem are skipped. An empty list gives false, and
// OnSendButtonClicked then posts straight away.
bool NewNoteWidget::HasFilesToUpload() const
{
    for (int row = 0; row < ui_.fileListWidget_->count(); ++row) {
        const auto* item = dynamic_cast<const ImageAttachListItem*>(ui_.fileListWidget_->item(row));
        if (!item)
            continue;
        if (item->GetFileId().isEmpty() || quint64(item->GetOwner()) != Me())
            return true;
    }
    return false;
}

// The checks run in order: reservation time, busy sender, team, recipients, subject, then body or
// attachments. Each failure shows a message and returns before anything is queued.
void NewNoteWidget::OnSendButtonClicked()
{
    // A reserved draft whose picked time is not in the future is refused. With no picker held,
    // this check is skipped.
    if (draft_->IsReserved() && dateTimePickWidget_ &&
        !DateTimePickWidget::IsFuture(dateTimePickWidget_->GetDateTime())) {
        MsgBox::InformationWithIcon(this, tr("Send Note"),
                                    tr("Please set the reservation time to a time later than the current time."),
                                    QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        return;
    }
    // The only guard against a second send: also what makes "Cancel" inert.
    if (sender_->IsBusy())
        return;
    if (GetSelectedTeam() == 0) {
        MsgBox::Information(this, tr("Notice"), tr("There is no selected Team. Please try again."));
        return;
    }
    const auto alert = [this](const QString& text) {
        MsgBox::InformationWithIcon(this, tr("Notice"), text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
    };
    if (draft_->Recipients().isEmpty()) {
        alert(tr("Please enter a recipient."));
        return;
    }
    QVector<TagRange> ranges;
    if (ui_.titleEdit_->GetPlainContents(ranges).isEmpty()) {
        alert(tr("Please enter a subject."));
        return;
    }
    bool html = false;
    // The body may be empty only when at least one file is attached.
    if (ui_.inputEdit_->GetContents(html, ranges).isEmpty() && ui_.fileListWidget_->count() == 0) {
        alert(tr("Please input contents."));
        return;
    }

    // A note that carries only attachments gets a bracketed "FileAttached" placeholder as its
    // body, so the posted content is never blank.
    if (ui_.fileListWidget_->count() > 0 && ui_.inputEdit_->toPlainText().trimmed().isEmpty())
        ui_.inputEdit_->setPlainText(QStringLiteral("[%1]").arg(tr("FileAttached")));
    ui_.inputEdit_->HideTagWidgets();
    if (cloudDlg_)
        cloudDlg_->close();
    if (!HasFilesToUpload()) {
        PostNote();
        return;
    }
    // Builds one queue entry per attachment row and keeps the row index, so later callbacks can
    // find the list item again. Rows of type kNone are left out. An entry with no file id is
    // kLocal (uploaded from its path), one with an id and IsOwn is kOwn, and one with an id and
    // another owner is kForeign.
    QVector<note_upload_info> queue;
    for (int row = 0; row < ui_.fileListWidget_->count(); ++row) {
        const auto* item = dynamic_cast<const ImageAttachListItem*>(ui_.fileListWidget_->item(row));
        if (!item || item->GetFileType() == ImageAttachListItem::kNone)
            continue;
        note_upload_info upload;
        upload.row = row;
        upload.fileId = item->GetFileId();
        upload.path = item->pathOrName_;
        upload.kind = upload.fileId.isEmpty() ? note_upload_info::kLocal
                      : IsOwn(item)           ? note_upload_info::kOwn
                                              : note_upload_info::kForeign;
        queue.append(upload);
    }
    sender_->SetQueue(queue);
    UploadNextFile();
}

// Walks the queue from the head. Own files already on the server are popped at once and shown
// without a progress bar. The first entry that needs a transfer starts it and returns, and
// OnTransferFinished resumes the walk later. PostNote runs once the loop ends.
void NewNoteWidget::UploadNextFile()
{
    SetSending(true);
    while (!sender_->IsQueueEmpty()) {
        const note_upload_info head = sender_->Head();
        // If the row no longer holds an attachment item, the loop ends and PostNote runs with
        // whatever has been sent.
        auto* item = dynamic_cast<ImageAttachListItem*>(ui_.fileListWidget_->item(head.row));
        if (!item)
            break;
        // The row's display is replaced by a transfer widget that shows the progress.
        auto* row = new AttachFilesTransferWidget(ui_.fileListWidget_);
        ui_.fileListWidget_->setItemWidget(item, row);
        // Sent before (a failed send went on with what was left), or the sender's own file.
        if (!item->GetFileId().isEmpty() && IsOwn(item)) {
            row->GetProgressBar()->hide();
            sender_->PopHead();
            continue;
        }
        bool issued = false;
        // Local files are uploaded. A foreign file is copied only when the draft refers to another
        // note; otherwise issued stays false and the send stops with an error.
        if (item->GetFileId().isEmpty())
            issued = sender_->UploadHead(GetSelectedTeam(), static_cast<AttachTransferRow*>(row),
                                         &ImageAttachList::OnUploadProgress);
        else if (draft_->Reference().note != 0)
            issued = sender_->CopyHead(GetSelectedTeam(), draft_->Reference().note);
        // If the request could not be issued, the whole queue is dropped and the sending state is
        // cleared.
        if (!issued) {
            sender_->ClearQueue();
            SetSending(false);
            MsgBox::Information(this, tr("FileUpload"), tr("File upload is fail. Please try again."));
        }
        return;
    }
    PostNote();
}

// A code of 0 takes the success path. Any other code clears the queue and the sending state: 9 or
// 413 shows the capacity message, 6 the canceled message, and anything else the generic failure.
void NewNoteWidget::OnTransferFinished(int code, const QString& newId)
{
    if (code == 0) {
        // A success still ends the send when it arrives after sending stopped, carries no new id,
        // or finds the queue empty.
        if (!sending_ || newId.isEmpty() || sender_->IsQueueEmpty()) {
            const bool wasSending = sending_;
            sender_->ClearQueue();
            SetSending(false);
            // Without a file the send cannot go on: tell the user instead of stopping silently.
            if (wasSending && newId.isEmpty())
                InformLater(tr("FileUpload"), tr("File upload is fail. Please try again."), false);
            return;
        }
        // The new id and Me() as owner are stored on the row, so a later send after a failure
        // skips this file instead of transferring it again.
        if (auto* item = dynamic_cast<ImageAttachListItem*>(ui_.fileListWidget_->item(sender_->Head().row)))
            item->SetUploaded(newId, qint64(Me()));
        sender_->PopHead();
        // Goes on after the library's callback has returned.
        QTimer::singleShot(0, this, &NewNoteWidget::UploadNextFile);
        return;
    }
    sender_->ClearQueue();
    SetSending(false);
    if (code == 9 || code == 413)
        InformLater(tr("FileUpload"), tr("You can not upload capacity is insufficient."), false);
    else if (code == 6)
        InformLater(tr("FileUpload"), tr("It has been canceled."), false);
    else
        InformLater(tr("FileUpload"), tr("File upload is fail. Please try again."), false);
}

// Gathers the title, body, tags and attachment ids into the post argument and sends it. If a close
// question is pending (closeAsking_), it only clears the sending state.
void NewNoteWidget::PostNote()
{
    if (closeAsking_) {
        SetSending(false);
        return;
    }
    const quint64 team = GetSelectedTeam();
    bool html = false;
    QVector<TagRange> tags;
    const QString content = ui_.inputEdit_->GetContents(html, tags);
    QVector<TagRange> titleTags;
    const QString title = ui_.titleEdit_->GetPlainContents(titleTags);
    RefreshRecipients();
    QStringList fileIds;
    // Only rows with a file id and an owner other than -1 go into fileIds.
    for (const ImageAttachListItem* item : ui_.fileListWidget_->GetItems()) {
        if (!item->GetFileId().isEmpty() && item->GetOwner() != -1)
            fileIds << item->GetFileId();
    }
    const post_note_Arg arg = draft_->MakePostArg(team, title, content, html, tags, fileIds, Me());
    if (arg.note.to.isEmpty()) {
        // Only the signed-in user was chosen: nobody to send to.
        SetSending(false);
        InformLater(tr("Notice"), tr("Please enter a recipient."), true);
        return;
    }
    // If the post can't be issued, the widget is left ready to send again; otherwise the answer
    // arrives in OnPostFinished.
    if (!sender_->Post(arg))
        SetSending(false);
}

// Result 0 hands the new note to the note box as a new-note event and closes the widget on the
// next event-loop pass. 413 reports the recipient limit from EdgeLimits, or a plain message when
// the limit is -1. 403 with a list of invalid users removes them and offers to send again; other
// results show a generic error.
void NewNoteWidget::OnPostFinished(const post_note_Ret& ret)
{
    switch (ret.http_result) {
    case 0: {
        if (NoteHost* host = NoteHost::Get()) {
            if (NoteBoxDlg* box = host->GetNoteBoxDlg()) {
                get_events_Ret::Event_Note event;
                event.note = ret.note;
                event.user = host->GetMyUserIndex();
                box->OnEventNewNote(&event);
            }
        }
        QTimer::singleShot(0, this, &NewNoteWidget::forceClose);
        return;
    }
    case 413:
        SetSending(false);
        if (EdgeLimits::note_max_usercount == -1)
            InformLater(tr("Notify"), tr("Too many recipients."), false);
        else
            InformLater(tr("Notify"), tr("The maximum number of recipients is %0.")
                                          .replace(QStringLiteral("%0"), QString::number(EdgeLimits::note_max_usercount)),
                        false);
        return;
    case 403: {
        if (ret.invalid_users.isEmpty()) {
            SetSending(false);
            InformLater(tr("Notice"), tr("You do not have permission."), false);
            return;
        }
        post_note_Arg arg = ret.arg;
        // Walks backwards so removeAt never shifts an index still to be visited. For to = [A, B,
        // C] and invalid {B, C}: i = 2 removes C, i = 1 removes B, and [A] is left.
        for (int i = arg.note.to.size() - 1; i >= 0; --i) {
            if (ret.invalid_users.contains(arg.note.to.at(i).user))
                arg.note.to.removeAt(i);
        }
        if (arg.note.to.isEmpty()) {
            SetSending(false);
            InformLater(tr("Notice"), tr("You cannot send a message because the recipient is a stopped or deleted user."),
                        false);
            return;
        }
        // The question is asked from the event loop with a copy of the trimmed argument, after
        // this callback has returned.
        QTimer::singleShot(0, this, [this, arg] { AskPostWithout(arg); });
        return;
    }
    default:
        SetSending(false);
        InformLater(tr("Error"), tr("Post fail. Please try again."), false);
        return;
    }
}

// The modal question runs its own event loop, and the widget may be destroyed meanwhile. The
// QPointer shows whether it still exists before sender_ is used. Answering no, or a Post that
// fails, clears the sending state.
void NewNoteWidget::AskPostWithout(post_note_Arg arg)
{
    const QPointer<NewNoteWidget> alive(this);
    const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
        this, tr("Notice"),
        tr("Stopped or deleted users will not receive messages. Would you like to send a message except those users?"),
        tr("yes"), tr("no"));
    if (!alive)
        return;
    if (answer != QMessageBox::Yes || !sender_->Post(arg))
        SetSending(false);
}

// ---- reservation

void NewNoteWidget::PlacePicker()
{
    // Places the picker above the reserve button, with its right edge aligned to the edit area. x
    // is the file list's left edge plus the edit width minus the picker width minus one; y is the
    // reserve button's top minus the picker height. adjustSize runs first so the width and height
    // are current.
    DateTimePickWidget* picker = dateTimePickWidget_;
    picker->adjustSize();
    const QPoint listTopLeft = ui_.fileListWidget_->mapToGlobal(QPoint(0, 0));
    const QPoint reserveTopLeft = ui_.reserveButton_->mapToGlobal(QPoint(0, 0));
    picker->move(listTopLeft.x() + ui_.editBaseWidget->width() - picker->width() - 1,
                 reserveTopLeft.y() - picker->height());
    picker->show();
}

void NewNoteWidget::OnClickedReserveButton()
{
    // The picker is created only once and has no parent, so it floats as its own window; later
    // clicks only place it again.
    if (!dateTimePickWidget_) {
        auto* picker = new DateTimePickWidget(nullptr);
        dateTimePickWidget_ = picker;
        connect(picker, &DateTimePickWidget::sig_selectedDateTime, this, &NewNoteWidget::OnSelectedReserveDateTime);
        // When a reservation is set, the closed picker is kept so the date button can reopen it.
        // Without one, the pointer is cleared and the widget is deleted later.
        connect(picker, &DateTimePickWidget::sig_closed, this, [this] {
            DateTimePickWidget* closed = dateTimePickWidget_;
            if (!closed)
                return;
            closed->close();
            if (draft_->IsReserved())
                return;
            // Its own signal is running: it goes once that has returned.
            dateTimePickWidget_ = nullptr;
            closed->deleteLater();
        });
    }
    PlacePicker();
}

void NewNoteWidget::OnClickedReserveDateButton()
{
    if (dateTimePickWidget_)
        PlacePicker();
}

void NewNoteWidget::OnSelectedReserveDateTime(QString dateTime)
{
    // A selection is ignored when no picker is held. Otherwise the time goes into the draft, the
    // reserve button gives way to the date button labelled with the time, and the cancel button
    // appears.
    if (!dateTimePickWidget_)
        return;
    draft_->SetReservation(dateTime);
    ui_.reserveButton_->hide();
    ui_.reserveDateButton_->setText(QStringLiteral("%1 %2").arg(dateTime, tr("Reservation")));
    ui_.reserveDateButton_->adjustSize();
    ui_.cancelReserveButton_->show();
    ui_.reserveDateButton_->show();
    dateTimePickWidget_->close();
}

void NewNoteWidget::OnClickedCancelReserveButton()
{
    // The QPointer guards against the widget being destroyed while the question is open. After
    // Yes, the picker is deleted outright and the reservation cleared, which brings back the plain
    // reserve button.
    const QPointer<NewNoteWidget> alive(this);
    const QMessageBox::StandardButton answer =
        MsgBox::Question(this, tr("Note"), tr("Are you sure you want to cancel your reservation?"),
                         QMessageBox::Yes | QMessageBox::No);
    if (!alive || answer != QMessageBox::Yes)
        return;
    delete dateTimePickWidget_.data();
    draft_->CancelReservation();
    ui_.reserveDateButton_->hide();
    ui_.cancelReserveButton_->hide();
    ui_.reserveButton_->show();
}

// ---- a note made from another one

void NewNoteWidget::SetNote(const note_info* note, int mode)
{
    // SetReference decides whether the source note can be used; on false the composer is left
    // untouched.
    if (!draft_->SetReference(note, mode))
        return;
    SetTeam(note->team);
    ui_.titleEdit_->setPlainText(NoteDraft::PrefixedTitle(mode, note->title));
    // Only reply and forward get a quoted header at the cursor. Edition type 0 is used when no
    // EditionConfig exists.
    if (mode == NoteDraft::kReply || mode == NoteDraft::kForward) {
        const EditionConfig* edition = EditionConfig::GetInstance();
        QTextCursor cursor = ui_.inputEdit_->textCursor();
        cursor.insertText(draft_->MakeQuotedHeader(edition ? edition->editionType_ : 0));
        ui_.inputEdit_->setTextCursor(cursor);
    }
    QVector<quint64> mentions;
    for (const qint64 user : note->tagusers)
        mentions.append(quint64(user));
    // Type 2 content is markup. If cleaning it cannot parse, its plain text is used instead. Every
    // other type is set as plain text with its mentions resolved.
    if (note->type == 2) {
        // Another user's markup: only what the pasted-HTML rules keep, and no remote loads.
        const QString stripped = StripPastedHtml(NoteDraft::ResolveMentions(note->content, note->team, true));
        bool parsed = false;
        const QString clean = CleanPastedHtmlStyles(stripped, &parsed);
        if (parsed)
            ui_.inputEdit_->SetHtmlContents(clean, mentions, false);
        else
            ui_.inputEdit_->SetPlainContents(PlainTextOfMarkup(stripped), mentions, false);
    } else {
        ui_.inputEdit_->SetPlainContents(NoteDraft::ResolveMentions(note->content, note->team, false), mentions, false);
    }
    // The cursor moves to the end and the format is reset, so typing continues after the inserted
    // content in the default format.
    ui_.inputEdit_->moveCursor(QTextCursor::End);
    ui_.inputEdit_->ResetCharFormat();
    // Resend and forward carry the source note's server files over; a reply carries none.
    if (mode == NoteDraft::kResend || mode == NoteDraft::kForward)
        ui_.fileListWidget_->AddServerFiles(note->files);
}
