// The note viewer's actions: answers through the composer, cancelling a reservation, deleting,
// saving attachments to the cloud, people and posts, links and the visible thumbnails.

#include "note/NoteWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/PermissionRecords.h"
#include "api/StorageRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "backup/BackupNoteDlg.h"
#include "widgets/ChatLinkPolicy.h"
#include "events/NotifyWidget.h"
#include "feed/detail/FeedPeopleDetailView.h"
#include "feed/detail/FeedPeopleList.h"
#include "feed/detail/FeedPeopleListItem.h"
#include "image/FeedImageViewer.h"
#include "image/PixPool.h"
#include "note/ContentImageListItem.h"
#include "note/ContentImageListWidget.h"
#include "note/NoteBoxDlg.h"
#include "note/NoteHost.h"
#include "note/NoteStyle.h"
#include "org/PostSummary.h"
#include "widgets/MsgBox.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolTip>

// Opens the composer addressed to the sender alone, with the note attached and mode 2, the same
// mode reply-all uses. Without a host nothing happens.
void NoteWidget::OnReplyButtonClicked()
{
    if (NoteHost* host = NoteHost::Get())
        host->ShowNewNote(note_.team, {note_.user}, 2, &note_);
}

// The sender comes first, then every recipient except the current user. For example, sender 7 and
// recipients {3, 5, 9}, where 5 is the current user, give {7, 3, 9}.
void NoteWidget::OnReplyAllButtonClicked()
{
    NoteHost* host = NoteHost::Get();
    if (!host)
        return;
    QVector<quint64> users{note_.user};
    for (const note_to_info& to : note_.to) {
        if (to.user != host->GetMyUserIndex())
            users.append(to.user);
    }
    host->ShowNewNote(note_.team, users, 2, &note_);
}

void NoteWidget::OnForwardButtonClicked()
{
    if (NoteHost* host = NoteHost::Get())
        host->ShowNewNote(note_.team, {}, 3, &note_);
}

// BringUp returning true for the guarded export window, or a note not yet loaded (index 0), ends
// the click here. Only one export per viewer can be running.
void NoteWidget::OnBackupButtonClicked()
{
    if (BackupBaseDlg::BringUp(backupDialog_) || note_.note == 0)
        return;
    // One edition asks the service first whether this user may export.
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        // A false return means the question was never sent, so the error shows at once. Otherwise
        // OnBackupPermission carries on when the answer arrives.
        if (!ApiCallLater(&api_, &Holvikapi::get_internal_permission_check, get_internal_permission_check_Arg(), this,
                          &NoteWidget::OnBackupPermission))
            MsgBox::Information(this, EditionConfig::GetProductName(), tr("An error occurred while communicating with the server."));
        return;
    }
    OpenBackupDialog();
}

// Result 0 opens the export, 403 means this user may not export, and any other code is reported as
// a communication error.
void NoteWidget::OnBackupPermission(const get_internal_permission_check_Ret& ret)
{
    if (ret.http_result == 0)
        OpenBackupDialog();
    else if (ret.http_result == 403)
        MsgBox::Information(this, EditionConfig::GetProductName(), tr("You do not have permission."));
    else
        MsgBox::Information(this, EditionConfig::GetProductName(), tr("An error occurred while communicating with the server."));
}

// The checks are repeated because this also runs later, from the permission answer, and by then
// another export window may have opened.
void NoteWidget::OpenBackupDialog()
{
    if (BackupBaseDlg::BringUp(backupDialog_) || note_.note == 0)
        return;
    NoteHost* host = NoteHost::Get();
    const QString folder = host ? host->SelectDownloadFolder(this) : QString();
    // No host, or a folder choice the user cancelled, leaves the folder empty and stops here.
    if (folder.isEmpty())
        return;
    auto* dialog = new BackupNoteDlg(note_.note, folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    backupDialog_ = dialog;  // guarded: null again once the dialog is gone
    dialog->show();
}

// Resending addresses every recipient but not the sender, and opens the composer with mode 1.
void NoteWidget::OnResendButtonClicked()
{
    QVector<quint64> users;
    for (const note_to_info& to : note_.to)
        users.append(to.user);
    if (NoteHost* host = NoteHost::Get())
        host->ShowNewNote(note_.team, users, 1, &note_);
}

// The question box runs its own event loop, and the viewer can be destroyed meanwhile. The
// QPointer catches that. Any answer other than No or Cancel goes on to delete the note.
void NoteWidget::OnReserveCancelButtonClicked()
{
    const QPointer<NoteWidget> alive(this);
    const QMessageBox::StandardButton answer = MsgBox::Question(
        this, tr("Note"), tr("Are you sure you want to cancel your reservation?"), QMessageBox::Yes | QMessageBox::No);
    if (alive && answer != QMessageBox::No && answer != QMessageBox::Cancel)
        DeleteNote();
}

// Unlike cancelling a reservation, only an explicit Yes deletes.
void NoteWidget::ConfirmDelete()
{
    const QPointer<NoteWidget> alive(this);
    const QMessageBox::StandardButton answer =
        MsgBox::Question(this, tr("Notice"), tr("Do you delete the message?"), QMessageBox::Yes | QMessageBox::No);
    if (alive && answer == QMessageBox::Yes)
        DeleteNote();
}

// The answer arrives in OnNoteDeleted, which also serves cancelled reservations.
void NoteWidget::DeleteNote()
{
    delete_note_Arg arg;
    arg.note = note_.note;
    ApiCallTo(&api_, &Holvikapi::delete_note, arg, this, &NoteWidget::OnNoteDeleted);
}

// Results 0, 403 and 404 are all handled as the note being gone. Any other code only shows an
// error, deferred so that the box does not open inside the API callback.
void NoteWidget::OnNoteDeleted(const delete_note_Ret& ret)
{
    const int code = ret.http_result;
    if (code != 0 && code != 403 && code != 404) {
        QTimer::singleShot(0, this, [this] { MsgBox::Information(this, tr("error"), tr("unknown error.")); });
        return;
    }
    // The notification panel refetches its news. The note box gets an event whose note index comes
    // from the request (ret.arg.note), not from note_.
    NoteHost* host = NoteHost::Get();
    if (NotifyWidget* panel = host ? host->GetNotifyWidget() : nullptr)
        panel->RequestNews();
    get_events_Ret::Event_Note gone;
    if (NoteBoxDlg* box = host ? host->GetNoteBoxDlg() : nullptr) {
        gone = NoteEvent(note_.user);
        gone.note = ret.arg.note;
        box->OnEventRemoveNote(&gone);
    }
    // Embedded in the search, the viewer stays open and the search is told instead. The event is a
    // local, valid only during the emit, and default-constructed when no note box exists.
    if (viewMode_ == 1) {
        emit sig_NoteDeleted(&gone);
        return;
    }
    // The window goes after the library's callback has returned.
    QTimer::singleShot(0, this, &QWidget::close);
}

// Builds one request for this note's team: a single source entry for the note holding the ids of
// all given files.
void NoteWidget::OnSaveCloudFiles(QVector<file_info>& files)
{
    post_storage_files_Arg arg;
    arg.team = note_.team;
    storage_note_source source;
    source.note = note_.note;
    for (const file_info& file : files)
        source.ids << file.id;
    arg.notes.append(source);
    if (!ApiCallTo(&api_, &Holvikapi::post_storage_files, arg, this, &NoteWidget::OnCloudSaved))
        MsgBox::Information(this, EditionConfig::GetProductName(), tr("An error occurred while communicating with the server."));
}

// Result 6 shows nothing. Otherwise 0 reports success, 9 reports too little space, and any other
// code reports failure. Each message is deferred to the event loop.
void NoteWidget::OnCloudSaved(const post_storage_files_Ret& ret)
{
    const int code = ret.http_result;
    if (code == 6)
        return;
    QTimer::singleShot(0, this, [this, code] {
        const QString cloud = tr("my cloud");
        if (code == 0)
            MsgBox::InformationWithIcon(this, tr("Notice"), tr("It was saved to %0.").replace(QStringLiteral("%0"), cloud),
                                        QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        else if (code == 9)
            MsgBox::Information(this, tr("Save to cloud"),
                                tr("You can not save due to insufficient %0 space.").replace(QStringLiteral("%0"), cloud));
        else
            MsgBox::Information(this, tr("Save to cloud"), tr("It failed to save it to %0.").replace(QStringLiteral("%0"), cloud));
    });
}

void NoteWidget::OnUserProfileClicked()
{
    if (NoteHost* host = NoteHost::Get())
        host->ShowUserProfile(this, note_.team, note_.user);
}

// Kinds 1 and 2 carry a user index and open that profile. Kind 3 opens a post's detail. Other
// kinds are ignored.
void NoteWidget::OnTagClicked(TagRange tag)
{
    NoteHost* host = NoteHost::Get();
    if (!host)
        return;
    if (tag.kind == 1 || tag.kind == 2)
        host->ShowUserProfile(this, note_.team, tag.id);
    else if (tag.kind == 3)
        host->ShowFeedDetail(tag.id, 0);
}

void NoteWidget::OnContentsAnchorClicked(QUrl link)
{
    // Only web pages, and only on a click.
    ChatLinkPolicy::Open(link);
}

// Any earlier window in the slot is closed first, so each slot holds at most one window. The new
// one is parented to the viewer. `tabs` switches both the tabs and the time display.
void NoteWidget::ShowPeople(QPointer<FeedPeopleDetailView>& slot, const QList<people_info>& first,
                            const QList<people_info>& second, const QString& title, bool tabs)
{
    if (FeedPeopleDetailView* open = slot.data())
        open->close();
    auto* view = new FeedPeopleDetailView(first, second, note_.team, this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->SetShowTime(tabs);
    view->ShowTabs(tabs);
    view->setWindowTitle(title);
    // A picture opens the person's profile through the top bar.
    for (int tab = 0; tab < 2; ++tab) {
        FeedPeopleList* list = view->GetList(tab);
        // The lambda's context is the view, so the connection ends with it. An invalid index, or a
        // row that is no FeedPeopleListItem, does nothing.
        connect(list, &FeedPeopleList::sig_UserIconClicked, view, [view, list](QModelIndex index) {
            const auto* person = index.isValid() ? dynamic_cast<const FeedPeopleListItem*>(list->item(index.row())) : nullptr;
            if (NoteHost* host = person ? NoteHost::Get() : nullptr)
                host->ShowUserProfile(view, person->team_, person->user_);
        });
    }
    slot = view;  // guarded: null again once the window is gone
    view->show();
    view->raise();
    view->activateWindow();
}

// SplitReaders sorts the recipients into read and unread for the two tabs.
void NoteWidget::OnShowReadUsersWidget()
{
    if (note_.note == 0)
        return;
    QList<people_info> read;
    QList<people_info> unread;
    FeedPeopleDetailView::SplitReaders(note_.team, note_.to, read, unread);
    ShowPeople(readersView_, read, unread, tr("People who read"), true);
}

// Each recipient's read time goes into `created`. The title carries the count, for example
// "Recipients (3)" for three recipients, shown as one list without tabs or times.
void NoteWidget::OnShowRecipientsWidget()
{
    if (note_.note == 0)
        return;
    QList<people_info> recipients;
    for (const note_to_info& to : note_.to) {
        people_info person;
        person.user = to.user;
        person.created = to.readtime;
        recipients.append(person);
    }
    ShowPeople(recipientsView_, recipients, {},
               QStringLiteral("%1 (%2)").arg(tr("Recipients"), QString::number(recipients.size())), false);
}

// Every picture row is collected in list order. The clicked file is normalised in the same way, so
// it matches its entry in the list. The viewer has no parent, so it is a top-level window.
void NoteWidget::OnImageClicked(QListWidgetItem* item)
{
    auto* clicked = dynamic_cast<ContentImageListItem*>(item);
    if (!clicked)
        return;
    // The viewer pages through the note's pictures, each known as a file of this note.
    auto ofThisNote = [this](file_info file) {
        if (file.note == 0)
            file.note = note_.note;
        return file;
    };
    QVector<file_info> files;
    ContentImageListWidget* list = ui_.imageListWidget_;
    for (int row = 0; row < list->count(); ++row) {
        if (auto* entry = dynamic_cast<ContentImageListItem*>(list->item(row)))
            files << ofThisNote(entry->info_);
    }
    if (FeedImageViewer* open = imageViewer_.data())
        open->close();
    auto* viewer = new FeedImageViewer(nullptr);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    imageViewer_ = viewer;
    viewer->SetFiles(note_.team, files, ofThisNote(clicked->info_));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

// The passed rect is ignored. Say the list starts 300 px into the scroll content and the content
// is scrolled by 350 px: the scroll viewport's origin maps to (0, 50) in the list, so rows meeting
// (0, 50, viewport width, viewport height) are asked for.
void NoteWidget::OnScrollVisibleRect(QRect viewRC)
{
    Q_UNUSED(viewRC);
    ContentImageListWidget* list = ui_.imageListWidget_;
    if (!list->isVisible())
        return;
    // The part of the image list that the scroll area shows, in the list's coordinates.
    const QRect shown = QRect(list->viewport()->mapFrom(ui_.scrollArea->viewport(), QPoint(0, 0)),
                              ui_.scrollArea->viewport()->size());
    for (int row = 0; row < list->count(); ++row) {
        auto* item = dynamic_cast<ContentImageListItem*>(list->item(row));
        if (item && list->visualItemRect(item).intersects(shown))
            RequestThumbnail(item->info_);
    }
}

// Nothing is asked for a file whose owner is all ones, whose id is "AA", or whose type is neither
// 2 nor 3. An empty thumbnail URL also ends here.
void NoteWidget::RequestThumbnail(const file_info& file)
{
    if (file.owner == ~quint64(0) || file.id == QLatin1String("AA") || (file.type != 2 && file.type != 3))
        return;
    const QString url = PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path, NoteStyle::kThumbRequestSide);
    if (url.isEmpty())
        return;
    // The pool asks nothing for a picture it holds or one on its way, keeps one request per
    // address (a mark that a dropped request left behind goes stale), and repaints the list
    // when the picture is in.
    PixPool::GetInstance()->RequestThumbFile(&api_, url, ui_.imageListWidget_->viewport());
}

// Only kind 3 (posts) gets a summary tooltip, and any other tag hides it. While a request is out,
// hovers are dropped. A post that is already cached is shown without asking again.
void NoteWidget::OnTagOver(QPoint pt, TagRange tag)
{
    if (tag.kind != 3) {
        QToolTip::hideText();
        return;
    }
    if (tooltipBusy_)
        return;
    if (tag.id == tooltipFeedIndex_) {
        CommonUtil::ShowToolTip(pt, tooltipText_);
        return;
    }
    get_feed_summary_Arg arg;
    arg.feed = tag.id;
    arg.mode = false;
    arg.pos = pt;
    // Busy follows whether the request was sent, so a failed send does not block later hovers. The
    // hover point travels in the request.
    tooltipBusy_ = ApiCallTo(&api_, &Holvikapi::get_feed_summary, arg, this, &NoteWidget::OnFeedSummary);
}

// Busy is cleared before anything else, so later hovers can ask again. The keep flag decides
// whether the text is cached for its post. The tooltip appears where the hover started.
void NoteWidget::OnFeedSummary(const get_feed_summary_Ret& ret)
{
    tooltipBusy_ = false;
    bool keep = false;
    const QString text = PostSummary::Text(ret, &keep, "NoteWidget");
    if (text.isEmpty())
        return;
    if (keep) {
        tooltipText_ = text;
        tooltipFeedIndex_ = ret.arg.feed;
    }
    CommonUtil::ShowToolTip(ret.arg.pos, text);
}
