// The chat window's files: every source (the file button, drops, pasted and captured images, the
// emoticon picker, the cloud chooser, files handed over by the room list) ends in SendFiles, which
// either offers the list peer to peer or checks the room team's storage and uploads the files one
// after another. Each uploaded file goes out as a file message whose answer reconciles the upload
// row with the service's row, as the text messages' answers do.
//
// One upload of a window runs at a time; its answer starts the next. The running upload has its
// own progress record (MsgUploadProgress), so cancelling in one window never touches another's.
// Every answer is dropped once the window has begun to close; boxes open after the library's
// callback has returned.

#include "chat/ChattingDlg.h"

#include "api/ApiCallTo.h"
#include "api/ApiCallToTransfer.h"
#include "api/StorageRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPixmap.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "login/AgreementDlg.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/MsgListView.h"
#include "image/PixPool.h"
#include "org/DepartmentTree.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "storage/MyCloudDlg.h"
#include "transfer/P2P_SessionWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/FileChooser.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QRunnable>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QImageReader>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QFileDialog>

namespace {

const char kItemRows[] = "application/x-qabstractitemmodeldatalist";

// Files dragged from the cloud picker that `cloudDlg` is.
bool IsDropFromCloud(QWidget* cloudDlg, const QDropEvent* event)
{
    auto* cloud = qobject_cast<MyCloudDlg*>(cloudDlg);
    return cloud && cloud->IsCloudDrop(ChatUploadQueue::DropSource(event), event->mimeData());
}

// Colleagues dragged from the organisation tree, of `team`.
bool IsColleagueDropForTeam(const QDropEvent* event, quint64 team)
{
    auto* tree = qobject_cast<DepartmentTree*>(ChatUploadQueue::DropSource(event));
    quint64 dragged = 0;
    return tree && tree->GetDraggedTeam(dragged) && dragged != 0 && dragged == team;
}

int EditionType()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    return edition ? edition->editionType_ : 0;
}

int P2pPort()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    return edition ? edition->p2pPort_ : 0;
}

// A notice row after every other row of the window's list, scrolled into view.
void NoticeAtEnd(ChattingDlg* window, ChatPageLoader* loader, const QString& text)
{
    loader->AddNoticeAtEnd(text);
    window->ScrolltoLast();
}

// True (after the notice row) while an upload of the window runs and was not cancelled.
bool RefusedWhileBusy(ChattingDlg* window, ChatPageLoader* loader, const ChatUploadQueue& uploads)
{
    if (!uploads.IsBusy())
        return false;
    NoticeAtEnd(window, loader, ChattingDlg::tr("Other files are already transferred."));
    return true;
}

}  // namespace

// ---- choosing the road

bool ChattingDlg::SendFiles(const QStringList& paths)
{
    if (closing_)
        return false;
    QString notice;
    switch (uploads_.Choose(paths, &notice)) {
    case ChatUploadQueue::Road::Refused:
        NoticeAtEnd(this, loader_, notice);
        return false;
    case ChatUploadQueue::Road::Relay:
        PostRelay(paths, notice);
        return false;
    case ChatUploadQueue::Road::Upload:
        break;
    }
    uploads_.SetUploading(true);
    get_storage_Arg arg;
    arg.team = team_;
    arg.folders = -1;
    if (ApiCallTo(&api_, &Holvikapi::get_storage, arg, this, &ChattingDlg::_get_storage_finished_callback)) {
        uploads_.SetStorageQueryPending(true);
        return true;
    }
    uploads_.EndAttempt();
    return false;
}

// ---- the storage check

void ChattingDlg::_get_storage_finished_callback(const get_storage_Ret& ret)
{
    if (closing_)
        return;
    QString text;
    switch (uploads_.Check(ret, team_, &text)) {
    case ChatUploadQueue::Verdict::Upload:
        // A file still on its way (its cancel was asked) starts the new queue from its answer.
        if (!uploads_.IsInFlight())
            UploadNextFile();
        return;
    case ChatUploadQueue::Verdict::Silent:
        break;
    case ChatUploadQueue::Verdict::Error:
        QTimer::singleShot(0, this, [this] {
            if (!closing_)
                MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok);
        });
        break;
    case ChatUploadQueue::Verdict::Notice:
        NoticeAtEnd(this, loader_, text);
        break;
    case ChatUploadQueue::Verdict::Relay:
        PostRelay(uploads_.Paths(), text);
        break;
    }
    uploads_.EndAttempt();
}

// ---- uploading, one file at a time

void ChattingDlg::UploadNextFile()
{
    while (!closing_) {
        if (uploads_.IsEmpty()) {
            uploads_.Finish();
            return;
        }
        emit uploads_.sig_SourcesEnabled(false);
        const QString path = uploads_.TakeFirst();
        if (!QFileInfo(path).isFile())
            continue;
        const bool image = CommonUtil::GetFileType(path) == 2;
        if (image)
            QPixmapCache::clear();
        if (loader_->Model()->rowCount() == 0)
            AddDateRow(CommonUtil::FormatFullDate(CommonUtil::CurrentDateTime().date(), CommonUtil::CurrentDateTime()), 0);
        const quint64 key = loader_->GetTimeline()->NextLocalKey();
        uploads_.Begin(ui_.msgListView_->GetDelegate(), AddUploadRow(image ? -5 : -4, key, path));
        if (image)
            loader_->StartUploadPreview(path, key);
        JumpToLatest();

        post_files_Arg arg;
        arg.team = team_;
        arg.stash = 1;
        arg.path = path;
        arg.tag = key;
        if (ApiCallTo(&uploadApi_, &Holvikapi::post_files, arg, uploads_.Progress(), &MsgListItemDelegate::OnUploadProgress,
                      this, &ChattingDlg::_post_files_finished_callback)) {
            uploads_.Issued(key);
            return;
        }
        MarkRowFailed(key);
    }
}

// The cancel mark: the upload's next progress report aborts it. An upload whose bytes have all
// gone out reports no more progress, so the window ends it itself after the click has returned.
void ChattingDlg::OnFileUploadCancel(QModelIndex index)
{
    if (!uploads_.IsInFlight())
        return;
    uploads_.Cancel();
    const quint64 key = uploads_.Key();
    QTimer::singleShot(0, this, [this, key] {
        if (closing_ || !uploads_.IsOnItsWay(key))
            return;
        uploadApi_.Clear();
        post_files_Ret canceled;
        canceled.http_result = 6;
        canceled.arg.tag = key;
        _post_files_finished_callback(canceled);
    });
}

void ChattingDlg::_post_files_finished_callback(const post_files_Ret& ret)
{
    if (closing_)
        return;
    uploads_.Landed();
    const quint64 key = ret.arg.tag;
    // The next file of the queue, unless a new attempt's storage query is on its way: its answer
    // starts the new queue once the files have passed.
    const auto next = [this] {
        if (uploads_.IsStorageQueryPending())
            uploads_.SetUploading(true);
        else
            UploadNextFile();
    };
    if (ret.http_result == 0 && !ret.files.isEmpty()) {
        next();
        post_message_Arg arg;
        arg.room = room_().room;
        arg.type = 2;
        arg.content = ret.files.first().id;
        arg.local_time = key;
        arg.local_data = key;
        loader_->Timeline(room_())->Post(arg);
        return;
    }
    if (ret.http_result == 6) {
        const QModelIndex index = loader_->Model()->FindIndex(key);
        const msg_info* row = loader_->Model()->GetMessage(index);
        if (row && (row->type == -4 || row->type == -5))
            RemoveRow(index.row());
    } else {
        MarkRowFailed(key);
    }
    // The queue goes on at once; the box about the service's size limit follows.
    next();
    if (ret.http_result == 9 || ret.http_result == 413) {
        QTimer::singleShot(0, this, [this] {
            if (!closing_)
                MsgBox::Information(this, tr("FileUpload"), tr("You can not upload capacity is insufficient."), QMessageBox::Ok);
        });
    }
}

// ---- the peer-to-peer offer

void ChattingDlg::PostRelay(const QStringList& paths, const QString& notice)
{
    if (paths.isEmpty() || closing_)
        return;
    if (!notice.isEmpty())
        NoticeAtEnd(this, loader_, notice);
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    for (const quint64 user : room_().users) {
        if (user == me)
            continue;
        post_relay_Arg arg;
        arg.team = team_;
        arg.user = user;
        arg.files = paths;
        ApiCallTo(&api_, &Holvikapi::post_relay, arg, this, &ChattingDlg::_post_relay_finished_callback);
    }
}

void ChattingDlg::_post_relay_finished_callback(const post_relay_Ret& ret)
{
    if (closing_)
        return;
    const user_info* member = TeamPool::GetUser(ret.arg.team, ret.arg.user);
    if (!member) {
        NoticeAtEnd(this, loader_, tr("can't not get other user info."));
        return;
    }
    if (ret.http_result == 0) {
        if (ret.others.isEmpty()) {
            NoticeAtEnd(this, loader_, tr("can't not get other ip info."));
            return;
        }
        const relay_peer_info& peer = ret.others.first();
        // The relay key opens the transfer: it never goes to the log.
        WriteLog(2, "ChattingDlg::_post_relay_finished_callback", "%ls",
                 qUtf16Printable(QStringLiteral("[sender] [user:%1]\n").arg(member->name)));
        WriteLog(3, "ChattingDlg::_post_relay_finished_callback", "%ls",
                 qUtf16Printable(QStringLiteral("[sender] [inip:%1, exip:%2]\n").arg(peer.clientip, peer.remoteip)));
        P2P_SessionWidget* sessions = P2P_SessionWidget::GetInstance();
        sessions->AddSession(room_().room, member->name, ret.relaykey, 1, peer.clientip, peer.remoteip, P2pPort(),
                             ret.arg.files, ret.relayhost);
        sessions->RequestSession(ret.relaykey);
        return;
    }
    if (ret.http_result == 403 || ret.http_result == 404)
        NoticeAtEnd(this, loader_, member->name + tr(" is not logon in pc."));
    else
        NoticeAtEnd(this, loader_, tr("unknown error."));
}

// ---- sources

void ChattingDlg::OnFileButtonClicked()
{
    ui_.inputText_->HideTagWidgets();
    if (EditionType() == 3) {
        // The customer's security rules are agreed to before each choice.
        const QPointer<ChattingDlg> self(this);
        AgreementDlg agreement(this);
        const int agreed = agreement.exec();
        if (!self || closing_ || agreed != 1)
            return;
    }
    if (RefusedWhileBusy(this, loader_, uploads_))
        return;
    UserConfig* config = UserConfig::GetInstance();
    QString folder = config ? config->LastOpenDirPath() : QString();
    if (folder.isEmpty())
        folder = CommonUtil::GetDownloadsFolder();
    QFileDialog dialog(this, tr("Select Files"), folder, tr("Files(*.*)"));
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const QPointer<ChattingDlg> self(this);
    QStringList chosen;
    if (!FileChooser::Run(dialog, chosen) || !self || closing_)
        return;
    if (config)
        config->SetLastOpenDirPath(dialog.directory().absolutePath());
    SendFiles(chosen);
}

// A captured picture goes through the drawing preview when the user wants one, else it is sent
// as it is.
void ChattingDlg::OnCaptureImage(QPixmap pixmap)
{
    if (pixmap.isNull() || closing_ || RefusedWhileBusy(this, loader_, uploads_))
        return;
    UserConfig* config = UserConfig::GetInstance();
    if (config && config->PreViewChattImage())
        ShowImagePreview(pixmap);
    else
        OnSendImageFile(pixmap);
}

void ChattingDlg::OnAttachImage(QPixmap& pix)
{
    if (pix.isNull() || closing_ || RefusedWhileBusy(this, loader_, uploads_))
        return;
    UserConfig* config = UserConfig::GetInstance();
    if (config && config->PreViewChattImage()) {
        ShowImagePreview(pix);
        return;
    }
    const QPointer<ChattingDlg> self(this);
    const QPixmap picture = pix;
    const QMessageBox::StandardButton answer =
        MsgBox::Question(this, tr("ClipboardImage"), tr("Do you want to send the clipboard image?"));
    if (!self || closing_ || answer == QMessageBox::No || answer == QMessageBox::Cancel || answer == QMessageBox::NoButton)
        return;
    QPixmap copy = picture;
    OnSendImageFile(copy);
}

// The picture (with the edition's watermark below it) becomes a PNG in the clip folder under a
// name of its own, and goes out as that file.
void ChattingDlg::OnSendImageFile(QPixmap& pixmap)
{
    if (closing_ || pixmap.isNull())
        return;
    EditionConfig* edition = EditionConfig::GetInstance();
    QPixmap picture = pixmap;
    if (edition && edition->imageWatermark_) {
        const QPixmap watermark =
            CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/%1/watermark.png").arg(edition->GetResourceFolder()));
        if (!watermark.isNull())
            picture = CommonUtil::ComposeImageWithFooter(picture, watermark);
    }
    const QString folder = CommonUtil::GetClipFolder();
    const QString name = QStringLiteral("%1_%2.png")
                             .arg(edition ? edition->GetApplicationName() : QCoreApplication::applicationName(),
                                  CommonUtil::MakeTimestampName());
    const QString path = folder.isEmpty() ? QString() : CommonUtil::MakeUniqueFilePath(folder, name);
    if (path.isEmpty() || !picture.save(path, "PNG")) {
        NoticeAtEnd(this, loader_, tr("Failed to save the image."));
        return;
    }
    SendFiles({path});
}

void ChattingDlg::OnEmoticonImage(QString filePath)
{
    if (closing_ || filePath.isEmpty() || RefusedWhileBusy(this, loader_, uploads_))
        return;
    SendFiles({filePath});
}

void ChattingDlg::OnDropFile(const QList<QUrl>& urls)
{
    if (closing_ || RefusedWhileBusy(this, loader_, uploads_))
        return;
    QList<QUrl> local;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            local << url;
    }
    QStringList files;
    CommonUtil::LocalFilesFromUrls(local, files);
    SendFiles(files);
}

// Files from the cloud live on the server already: each goes out as a file message at once.
void ChattingDlg::OnCloudAttach(QVector<file_info>& files)
{
    if (closing_)
        return;
    for (const file_info& file : qAsConst(files)) {
        post_message_Arg arg;
        arg.room = room_().room;
        arg.type = 2;
        arg.content = file.id;
        loader_->Timeline(room_())->Post(arg);
    }
}

// ---- drag and drop

void ChattingDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (uploads_.IsBusy() || closing_ || event->dropAction() != Qt::CopyAction) {
        event->ignore();
        return;
    }
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() || (data->hasFormat(QLatin1String(kItemRows)) && (IsColleagueDropForTeam(event, room_().team) || IsDropFromCloud(cloudDlg_.data(), event))))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ChattingDlg::dropEvent(QDropEvent* event)
{
    if (closing_ || event->dropAction() != Qt::CopyAction) {
        event->ignore();
        return;
    }
    const QMimeData* data = event->mimeData();
    if (data->hasUrls()) {
        OnDropFile(data->urls());
        event->acceptProposedAction();
        return;
    }
    if (!data->hasFormat(QLatin1String(kItemRows))) {
        event->ignore();
        return;
    }
    if (IsColleagueDropForTeam(event, room_().team)) {
        QVector<quint64> users;
        qobject_cast<DepartmentTree*>(ChatUploadQueue::DropSource(event))->GetDraggedUsers(users);
        if (!users.isEmpty())
            InviteUsers(users, this);
        event->acceptProposedAction();
        return;
    }
    if (IsDropFromCloud(cloudDlg_.data(), event)) {
        bool folder = false;
        QVector<file_info> files = qobject_cast<MyCloudDlg*>(cloudDlg_.data())->GetSelectedFiles(folder);
        event->acceptProposedAction();
        const QPointer<ChattingDlg> self(this);
        if (folder) {
            MsgBox::InformationWithIcon(this, tr("Notice"), tr("Folders can not be added."), QMessageBox::Ok,
                                        QMessageBox::NoButton, QPixmap());
            if (!self)
                return;
        }
        OnCloudAttach(files);
        return;
    }
    event->ignore();
}
