/*
 * Shows files kept on the server in the image viewer, choosing by file.type: 1 shows the file's
 * icon and owner, 2 a picture's original or thumbnail, 3 a video thumbnail with a play sign.
 * ShowFile takes what the pixmap cache and the image folder already hold, and otherwise starts a
 * request through api_, whose callbacks show the file they were started for. Large originals are
 * decoded on worker threads that report back on the viewer's thread. busy_ is set while a request
 * or worker is outstanding; together with api_'s request count it blocks paging, and it postpones
 * closing. Open, save, save to cloud and the shared-files list act on CurrentFile through the
 * viewer host or api_.
 */
#include "image/ServerImageViewer.h"

#include "api/ApiCallTo.h"
#include "api/ApiCallToTransfer.h"
#include "api/Holvikapi.h"
#include "api/StorageRecords.h"
#include "app/AnalyticsEvents.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FileIconTable.h"
#include "image/ImageStyle.h"
#include "image/ImageViewerHost.h"
#include "image/PixPool.h"
#include "image/PictureFile.h"
#include "image/PictureReductions.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>

#include <memory>

namespace S = ImageViewerStyle;

namespace {

// Delay between close attempts while busy_: closeEvent and reject schedule close again after 500
// ms, repeating until busy_ is cleared.
constexpr int kCloseRetryMs = 500;

}  // namespace

ServerImageViewer::ServerImageViewer(QWidget* parent)
    : ImageViewer(parent)
    , api_(std::make_unique<Holvikapi>())
{
    // The cloud button shows only in editions with a personal cloud; InitMenu adds the matching
    // menu action under the same condition.
    const bool cloud = EditionConfig::GetInstance()->personalCloud_;
    cloudButton_->setVisible(cloud);
    connect(prevButton_, &QAbstractButton::clicked, this, &ServerImageViewer::OnButtonPrev);
    connect(nextButton_, &QAbstractButton::clicked, this, &ServerImageViewer::OnButtonNext);
    connect(downButton_, &QAbstractButton::clicked, this, &ServerImageViewer::OnButtonSaveToPc);
    connect(cloudButton_, &QAbstractButton::clicked, this, &ServerImageViewer::OnButtonSaveToCloud);
    connect(fileViewButton_, &QAbstractButton::clicked, this, &ServerImageViewer::OnButtonFileView);

    // Each shortcut is a QAction added to the viewer, so the keys reach the same slots as the
    // buttons and pass the same CanPage check.
    auto key = [this](const QKeySequence& sequence, void (ServerImageViewer::*slot)()) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    key(QKeySequence(Qt::Key_Left), &ServerImageViewer::OnButtonPrev);
    key(QKeySequence(Qt::Key_Backspace), &ServerImageViewer::OnButtonPrev);
    key(QKeySequence(Qt::Key_Right), &ServerImageViewer::OnButtonNext);
    key(QKeySequence(Qt::Key_Space), &ServerImageViewer::OnButtonNext);

    // Created here but placed in menu_ only by InitMenu; UpdateView enables or disables them for
    // each file.
    openAction_ = new QAction(tr("Open"), this);
    saveAction_ = new QAction(tr("Save to pc"), this);
    cloudAction_ = new QAction(tr("Save to cloud"), this);
    connect(openAction_, &QAction::triggered, this, &ServerImageViewer::OnButtonOpen);
    connect(saveAction_, &QAction::triggered, this, &ServerImageViewer::OnButtonSaveToPc);
    connect(cloudAction_, &QAction::triggered, this, &ServerImageViewer::OnButtonSaveToCloud);

    // The file placeholder is cropped to a square of the scaled icon side; the picture placeholder
    // keeps its loaded size.
    const int side = DpiUtil::Scale(S::kFileIconSide);
    filePlaceholder_ =
        CommonUtil::CropPixmapCenter(CommonUtil::LoadScaledPixmap(QLatin1String(S::kFilePlaceholder)), side, side);
    picturePlaceholder_ = CommonUtil::LoadScaledPixmap(QLatin1String(S::kPicturePlaceholder));
}

ServerImageViewer::~ServerImageViewer()
{
    // A save to cloud still pending leaves the wait cursor running; it is stopped here.
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    // Its requests end with it, before the viewer they report to.
    api_.reset();
}

// Two records are the same file when the id and every location field match; name, size and type
// are not compared.
bool ServerImageViewer::IsSameFile(const file_info& a, const file_info& b)
{
    return a.id == b.id && a.msg == b.msg && a.feed == b.feed && a.reply == b.reply && a.note == b.note;
}

// The cache file is named by the SHA-256 hex of team, id and size, so a record with another size
// maps to another file. An empty result (no image folder) makes DownloadOriginal do nothing.
QString ServerImageViewer::OriginalCachePath(quint64 team, const file_info& file)
{
    const QString folder = CommonUtil::GetImageFolder();
    if (folder.isEmpty())
        return QString();
    // Separated, so that team 1 with id "23" and team 12 with id "3" never share a file.
    const QString key = QStringLiteral("%1|%2|%3").arg(team).arg(file.id).arg(file.size);
    return folder + QLatin1Char('/') + CommonUtil::HashToHex(key, QCryptographicHash::Sha256);
}

// The URL may be empty; callers then skip the cache, and RequestThumbnail sends nothing.
QString ServerImageViewer::ThumbUrl(const file_info& file, int size) const
{
    return PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, size);
}

QPixmap ServerImageViewer::WithPlaySign(const QPixmap& thumbnail)
{
    // Painting on the copy detaches it, so the thumbnail passed in, often the cached one, stays
    // without the icon.
    QPixmap signed_ = thumbnail;
    QPainter painter(&signed_);
    CommonUtil::DrawVideoPlayIcon(&painter, signed_.rect(), -1, -1);
    return signed_;
}

// ---- showing a file ----

void ServerImageViewer::ShowFile(file_info file)
{
    // Showing the current file again does nothing, unless the current id is empty, i.e. nothing
    // real is shown yet.
    if (IsSameFile(file, CurrentFile()) && !CurrentFile().id.isEmpty())
        return;
    // The previous file is cleared first, so a slow request leaves an empty view instead of the
    // last picture.
    SetProgress(0);
    SetOwnerName(QString());
    ShowImage(file_info(), QPixmap());
    // Records owned by kAllOnesId or carrying the expired id get a placeholder and no request: the
    // file placeholder for type 1, the picture placeholder otherwise.
    if (file.owner == kAllOnesId || file.id == QLatin1String(kExpiredId)) {
        ShowImage(file, file.type == 1 ? filePlaceholder_ : picturePlaceholder_);
        return;
    }
    // Pictures up to kMaxOriginalBytes use the original: read from the cache at once when at most
    // kMaxSyncCacheBytes, on a worker when larger, and downloaded when not cached. Larger pictures
    // only ever show their thumbnail.
    if (file.type == 2) {
        QPixmap picture;
        if (file.size <= kMaxOriginalBytes) {
            const QString path = OriginalCachePath(team_, file);
            if (PixPool::FileExists(path)) {
                if (file.size > kMaxSyncCacheBytes) {
                    // The file is made current with an empty picture first, so that the worker's
                    // result can be matched against CurrentFile when it arrives.
                    ShowImage(file, QPixmap());
                    LoadCachedOriginal(file, path);
                    return;
                }
                picture = PixPool::LoadCacheFile(path);
            }
            // With no usable cache file, a cached thumbnail is shown and the original is not
            // fetched; only without one does the original download.
            if (picture.isNull())
                picture = ThumbnailOrDownload(file, path);
        } else {
            const QString url = ThumbUrl(file, kPictureThumbSize);
            if (!url.isEmpty() && PixPool::HasThumb(url))
                picture = PixPool::GetThumbPixmap(url, false);
            // The view shows the empty picture until the thumbnail callback shows the fetched one.
            if (picture.isNull())
                RequestThumbnail(file, url);
        }
        ShowImage(file, picture);
        return;
    }
    // Videos never load the original: the cached thumbnail gets a play sign, or the view stays
    // empty while the thumbnail is requested.
    if (file.type == 3) {
        const QString url = ThumbUrl(file, kVideoThumbSize);
        const QPixmap thumbnail = !url.isEmpty() && PixPool::HasThumb(url) ? PixPool::GetThumbPixmap(url, false) : QPixmap();
        if (thumbnail.isNull()) {
            ShowImage(file, QPixmap());
            RequestThumbnail(file, url);
            return;
        }
        ShowImage(file, WithPlaySign(thumbnail));
        return;
    }
    // Generic files show the icon registered for their name, falling back to the placeholder, with
    // the owner's name. Any other type leaves the cleared, empty view.
    if (file.type == 1) {
        const int side = DpiUtil::Scale(S::kFileIconSide);
        const QPixmap icon = FileIconTable::IconForFile(file.name, false).pixmap(side, side);
        SetOwnerName(TeamPool::GetUserName(team_, file.owner));
        ShowImage(file, icon.isNull() ? filePlaceholder_ : icon);
    }
}

// A null result means a download has started (or could not, for an empty path); its callback shows
// the picture later.
QPixmap ServerImageViewer::ThumbnailOrDownload(const file_info& file, const QString& path)
{
    const QString url = ThumbUrl(file, kPictureThumbSize);
    if (!url.isEmpty() && PixPool::HasThumb(url))
        return PixPool::GetThumbPixmap(url, false);
    DownloadOriginal(file, path);
    return QPixmap();
}

void ServerImageViewer::LoadCachedOriginal(const file_info& file, const QString& path)
{
    // A large cached original decodes on a worker; the viewer is busy meanwhile.
    busy_ = true;
    // Shared by the worker and the finished handler, so the prepared data lives until both are
    // done with it.
    auto prepared = std::make_shared<prepared_original>();
    // The window size is read here on the GUI thread; the worker touches no widget.
    const QSize window = FitWindow();
    QThread* worker = QThread::create([prepared, path, window] {
        prepared->decoded.image = PixPool::ReadCacheImage(path);
        PrepareOriginal(*prepared, window);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // The handler runs on the viewer's thread, and only while the viewer exists. busy_ is cleared
    // even when another file has become current meanwhile and the result is dropped.
    connect(worker, &QThread::finished, this, [this, prepared, file, path] {
        busy_ = false;
        if (!IsSameFile(file, CurrentFile()))
            return;
        const QPixmap picture = QPixmap::fromImage(prepared->decoded.image);
        // An unreadable cache file falls back to the thumbnail or a fresh download, as a missing
        // one does in ShowFile.
        if (picture.isNull())
            ShowImage(file, ThumbnailOrDownload(file, path));
        else
            ShowImage(file, picture, prepared->reductions, prepared->fitted);
    });
    worker->start();
}

// Runs on the worker: the reductions and the fitted copy for the window are made from the decoded
// image before the GUI thread sees it.
void ServerImageViewer::PrepareOriginal(prepared_original& prepared, const QSize& window)
{
    prepared.reductions = PictureReductions::Make(prepared.decoded.image);
    prepared.fitted = FittedCopy(prepared.decoded.image, prepared.reductions, window);
}

void ServerImageViewer::DownloadOriginal(const file_info& file, const QString& path)
{
    // Without an image folder there is nowhere to put the original, so nothing is fetched and the
    // view keeps what it shows.
    if (path.isEmpty())
        return;
    busy_ = true;
    // Any earlier file at the cache path is removed before the download writes there.
    QFile::remove(path);
    get_file_Arg arg;
    arg.team = team_;
    arg.id = file.id;
    arg.msg = file.msg;
    arg.feed = file.feed;
    arg.reply = file.reply;
    arg.note = file.note;
    arg.path = path;
    // The record travels with the request and comes back in ret.arg.info, so the callback shows
    // the file the download was for.
    arg.info = file;
    // Progress goes to the base viewer; if the call cannot be issued, busy_ is cleared at once.
    if (!ApiCallTo(api_.get(), &Holvikapi::get_file, arg, this, &ImageViewer::OnDownloadProgress, this,
                   &ServerImageViewer::_get_file_finished_callback))
        busy_ = false;
}

void ServerImageViewer::_get_file_finished_callback(const get_file_Ret& ret)
{
    // Cleared before the result is handled; DecodeOriginal sets it again for its worker.
    busy_ = false;
    const file_info& file = ret.arg.info;
    switch (ret.http_result) {
    case 0:
        DecodeOriginal(file, ret.arg.path);
        return;
    // Result 6 ends quietly, with no message and no placeholder.
    case 6:
        return;
    // A missing original shows the picture placeholder without a message.
    case 404:
        ShowImage(file, picturePlaceholder_);
        return;
    default:
        break;
    }
    // The box waits in its own loop: open it once the library is done with this answer.
    const QString text = ret.http_result == 406
                             ? QStringLiteral("%1\n[ %2 ]").arg(tr("The original file has expired and cannot be loaded."), file.name)
                             : tr("File download is fail. Please try again.");
    QTimer::singleShot(0, this, [this, text] { MsgBox::Information(this, tr("FileDownload"), text, QMessageBox::Ok); });
}

void ServerImageViewer::DecodeOriginal(const file_info& file, const QString& path)
{
    // Decoding a large original and making its reduced and fitted copies take long: a worker does
    // that, and the viewer stays busy (no paging, closing postponed) until it is done. The worker
    // also puts the original's own bytes in the cache format in place of the download (encoding
    // the picture again would take longer than decoding it and add nothing).
    busy_ = true;
    auto prepared = std::make_shared<prepared_original>();
    const QSize window = FitWindow();
    QThread* worker = QThread::create([prepared, path, window] {
        QFile download(path);
        const QByteArray bytes = download.open(QIODevice::ReadOnly) ? download.readAll() : QByteArray();
        download.close();
        prepared->decoded = PictureFile::Read(bytes);
        // A file too large to decode is removed from the cache path, so a later ShowFile does not
        // find it there.
        if (prepared->decoded.tooLarge)
            QFile::remove(path);
        else if (!prepared->decoded.image.isNull())
            PixPool::WriteCacheBytes(path, bytes);
        PrepareOriginal(*prepared, window);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, prepared, file] { OnOriginalDecoded(file, *prepared); });
    worker->start();
}

void ServerImageViewer::OnOriginalDecoded(const file_info& file, const prepared_original& prepared)
{
    busy_ = false;
    // Too large to show: the placeholder stands in, and no thumbnail is tried.
    if (prepared.decoded.tooLarge) {
        ShowImage(file, picturePlaceholder_);
        return;
    }
    const QPixmap picture = QPixmap::fromImage(prepared.decoded.image);
    if (!picture.isNull()) {
        ShowImage(file, picture, prepared.reductions, prepared.fitted);
        return;
    }
    // Not a picture after all: its thumbnail stands in.
    const QString url = ThumbUrl(file, kPictureThumbSize);
    if (!url.isEmpty() && PixPool::HasThumb(url))
        ShowImage(file, PixPool::GetThumbPixmap(url, false));
    else
        RequestThumbnail(file, url);
}

void ServerImageViewer::RequestThumbnail(const file_info& file, const QString& url)
{
    // No thumbnail URL: nothing is requested and the view stays as it is.
    if (url.isEmpty())
        return;
    busy_ = true;
    get_thumb_file_Arg arg;
    arg.request_url = url;
    arg.info = file;
    if (!ApiCallTo(api_.get(), &Holvikapi::get_thumb_file, arg, this,
                   &ServerImageViewer::_get_thumb_file_finished_callback))
        busy_ = false;
}

void ServerImageViewer::_get_thumb_file_finished_callback(const get_thumb_file_Ret& ret)
{
    busy_ = false;
    const file_info& file = ret.arg.info;
    // A missing thumbnail shows the placeholder; other failures and undecodable data leave the
    // view unchanged, without a message.
    if (ret.http_result == 404) {
        ShowImage(file, picturePlaceholder_);
        return;
    }
    if (ret.http_result != 0)
        return;
    const QImage decoded = PictureFile::Decode(ret.data);
    QPixmap picture = QPixmap::fromImage(decoded);
    if (picture.isNull())
        return;
    // The plain thumbnail is stored under its request URL, where ShowFile's HasThumb finds it next
    // time; the play sign is added only for display.
    PixPool::StorePixmap(ret.arg.request_url, picture, true, false);
    if (file.type == 3)
        picture = WithPlaySign(picture);
    ShowImage(file, picture);
}

// ---- tools ----

void ServerImageViewer::InitMenu()
{
    ImageViewer::InitMenu();
    // Open and save always follow the base entries; save to cloud only in editions with a personal
    // cloud.
    menu_->addSeparator();
    menu_->addAction(openAction_);
    menu_->addAction(saveAction_);
    if (EditionConfig::GetInstance()->personalCloud_)
        menu_->addAction(cloudAction_);
}

void ServerImageViewer::UpdateView()
{
    // Records owned by kAllOnesId are the placeholders from ShowFile; every open and save action
    // and button is disabled for them.
    SetPictureToolsEnabled(IsLivePicture());
    const bool known = CurrentFile().owner != kAllOnesId;
    for (QAction* action : {openAction_, saveAction_, cloudAction_})
        action->setEnabled(known);
    downButton_->setEnabled(known);
    cloudButton_->setEnabled(known);
}

bool ServerImageViewer::CanPage() const
{
    // Paging waits for any outstanding api_ request, a pending save to cloud included, as well as
    // for workers and downloads marked by busy_.
    return !busy_ && api_->GetRequestCount() == 0;
}

void ServerImageViewer::GoNext()
{
    if (CanPage())
        ShowNext();
}

void ServerImageViewer::GoPrevious()
{
    if (CanPage())
        ShowPrevious();
}

void ServerImageViewer::OnButtonPrev()
{
    GoPrevious();
}

void ServerImageViewer::OnButtonNext()
{
    GoNext();
}

void ServerImageViewer::OpenFile()
{
    // Opening downloads the file and opens it; Save to pc downloads without opening.
    DownloadFile(true);
}

void ServerImageViewer::OnButtonOpen()
{
    DownloadFile(true);
}

void ServerImageViewer::OnButtonSaveToPc()
{
    DownloadFile(false);
}

void ServerImageViewer::DownloadFile(bool open)
{
    ImageViewerHost* host = ImageViewerHost::Get();
    // downloading_ keeps a second download from starting while the host is still handling this
    // one.
    if (downloading_ || !host || CurrentFile().id.isEmpty())
        return;
    downloading_ = true;
    // The viewer can be gone when DownloadFiles returns, so self is checked and no member is
    // touched after deletion.
    const QPointer<ServerImageViewer> self(this);
    const bool started = host->DownloadFiles(this, team_, 0, open, {CurrentFile()});
    if (!self)
        return;
    downloading_ = false;
    // The analytics event is sent only when the host reports that the download started.
    if (started)
        OrgSession::GetInstance()->SendAnalyticsEvent(AnalyticsEvents::kFileViewer, AnalyticsEvents::kFileViewerAction,
                                                      QString());
}

void ServerImageViewer::OnButtonFileView()
{
    ImageViewerHost* host = ImageViewerHost::Get();
    // showingFiles_ keeps the list from being asked for twice while the host is showing it.
    if (showingFiles_ || !host)
        return;
    showingFiles_ = true;
    const file_info& file = CurrentFile();
    // The list is found by the file's feed group and room and points at its id; the viewer closes
    // afterwards.
    host->ShowSharedFiles(team_, file.feedgroup, file.room, file.id);
    showingFiles_ = false;
    close();
}

void ServerImageViewer::OnButtonSaveToCloud()
{
    // The running wait cursor marks a save in progress, so a second click is ignored until the
    // callback stops it.
    if (waitCursor_.IsStarted())
        return;
    const file_info& file = CurrentFile();
    post_storage_files_Arg arg;
    arg.team = team_;
    // Extended storage names the file by room and message when it came from a message, otherwise
    // by group, feed, reply and id. Other editions send the location together with the file record
    // itself.
    if (EditionConfig::GetInstance()->extendedStorage_) {
        if (file.msg != 0) {
            storage_room_source source;
            source.room = file.room;
            source.msgs = {file.msg};
            arg.rooms = {source};
        } else {
            storage_feed_source feed;
            feed.feed = file.feed;
            feed.reply = file.reply;
            feed.ids = QStringList{file.id};
            storage_group_source group;
            group.group = file.feedgroup;
            group.feeds = {feed};
            arg.groups = {group};
        }
    } else if (file.msg != 0) {
        arg.room = file.room;
        arg.msgs = {file.msg};
        arg.files = {file};
    } else {
        arg.group = file.feedgroup;
        feeds_info post;
        post.feed = file.feed;
        post.files = {file};
        arg.feeds = {post};
        arg.files = {file};
    }
    waitCursor_.Start();
    // When the call cannot be issued, the cursor stops and a generic error box opens at once.
    if (!ApiCallTo(api_.get(), &Holvikapi::post_storage_files, arg, this,
                   &ServerImageViewer::_post_storage_files_finished_callback)) {
        waitCursor_.Stop();
        MsgBox::Information(this, tr("error"), tr("unknown error."), QMessageBox::Ok);
    }
}

void ServerImageViewer::_post_storage_files_finished_callback(const post_storage_files_Ret& ret)
{
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    // Result 6 ends without a message, as in the download callback.
    if (ret.http_result == 6)
        return;
    const QString cloud = tr("my cloud");
    QString title = tr("Save to cloud");
    QString text;
    switch (ret.http_result) {
    case 0:
        title = tr("Notice");
        // The cloud's name replaces %0 in the translated text.
        text = tr("It was saved to %0.").replace(QStringLiteral("%0"), cloud);
        break;
    // Result 9 reports that the cloud has no space left; 406 reports the expired original.
    case 9:
        text = tr("You can not save due to insufficient %0 space.").replace(QStringLiteral("%0"), cloud);
        break;
    case 406:
        text = tr("The original file has expired and cannot be loaded.");
        break;
    default:
        text = tr("It failed to save it to %0.").replace(QStringLiteral("%0"), cloud);
        break;
    }
    const bool withIcon = ret.http_result == 0;
    // Opened on a later turn of the event loop, as in the download callback, after the library has
    // finished with this answer.
    QTimer::singleShot(0, this, [this, title, text, withIcon] {
        if (withIcon)
            MsgBox::InformationWithIcon(this, title, text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        else
            MsgBox::Information(this, title, text, QMessageBox::Ok);
    });
}

// ---- closing ----

void ServerImageViewer::closeEvent(QCloseEvent* event)
{
    // While busy_ the close is refused and tried again after kCloseRetryMs, until the pending work
    // has ended.
    if (busy_) {
        event->ignore();
        QTimer::singleShot(kCloseRetryMs, this, &QWidget::close);
        return;
    }
    ImageViewer::closeEvent(event);
}

void ServerImageViewer::reject()
{
    // Esc and other rejects are postponed the same way, retrying through close rather than reject.
    if (busy_) {
        QTimer::singleShot(kCloseRetryMs, this, &QWidget::close);
        return;
    }
    ImageViewer::reject();
}
