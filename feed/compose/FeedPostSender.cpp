/*
 * Carries out the composer's service calls: a local storage check, the team's storage request, one
 * upload at a time, and a new post or an edit. api_ serves storage and posts, while uploadApi_
 * serves only uploads, so CancelUpload can clear the upload without touching the other calls.
 * Upload and OnProgress share progressRow_ and lastPermille_. Each finished callback turns its
 * result into a signal.
 */
#include "feed/compose/FeedPostSender.h"

#include "api/ApiCallToTransfer.h"
#include "base/Log.h"
#include "chat/ImageAttachList.h"
#include "widgets/AttachTransferRow.h"

#include <QtCore/QFileInfo>

FeedPostSender::FeedPostSender(QObject* parent)
    : QObject(parent)
{
}

FeedPostSender::~FeedPostSender() = default;

bool FeedPostSender::IsBusy() const
{
    return api_.GetRequestCount() > 0 || uploadApi_.GetRequestCount() > 0;
}

composer_storage_check FeedPostSender::CheckStorage(quint64 used, quint64 quota, quint64 fileLimit,
                                                    const QStringList& localPaths)
{
    composer_storage_check check;
    // An empty list passes before any other check, even with the quota exceeded.
    if (localPaths.isEmpty())
        return check;
    // Links are looked for across all paths before any size check, so a link refuses the set
    // wherever it stands.
    for (const QString& path : localPaths) {
        if (QFileInfo(path).isSymLink()) {
            check.result = composer_storage_check::kLink;
            check.path = path;
            return check;
        }
    }
    if (quota > 0 && used > quota) {
        check.result = composer_storage_check::kOverQuota;
        return check;
    }
    // Here `used` is at most `quota`, so the subtraction cannot wrap. Example: with quota 1000 and
    // used 400, files of 300 and 350 bytes total 650, which is over 600 free, so the second file
    // is refused.
    const quint64 free = quota > 0 ? quota - used : 0;
    quint64 total = 0;
    for (const QString& path : localPaths) {
        const QFileInfo info(path);
        if (info.isDir())
            continue;
        // A negative size reading counts as 0 bytes.
        const quint64 size = quint64(qMax<qint64>(0, info.size()));
        if (fileLimit > 0 && size > fileLimit) {
            check.result = composer_storage_check::kFileTooLarge;
            check.path = path;
            return check;
        }
        total += size;
        if (quota > 0 && total > free) {
            check.result = composer_storage_check::kOverFree;
            check.path = path;
            return check;
        }
    }
    return check;
}

bool FeedPostSender::RequestStorage(quint64 team)
{
    get_storage_Arg arg;
    arg.team = team;
    return ApiCallTo(&api_, &Holvikapi::get_storage, arg, this, &FeedPostSender::_get_storage_finished_callback);
}

bool FeedPostSender::Upload(quint64 team, const QString& path, AttachTransferRow* row)
{
    post_files_premium_Arg arg;
    arg.team = team;
    arg.stash = 1;
    arg.path = path;
    // A new upload replaces the row, and -1 makes its first report always repaint.
    progressRow_ = row;
    lastPermille_ = -1;
    // The context is this sender, which outlives its own library objects and their reports.
    return ApiCallTo(&uploadApi_, &Holvikapi::post_files_premium, arg, static_cast<void*>(this),
                     &FeedPostSender::OnProgress, this, &FeedPostSender::_post_files_premium_finished_callback);
}

void FeedPostSender::CancelUpload()
{
    // Only the upload's library object is cleared. With the row released, any late report answers
    // "stop".
    uploadApi_.Clear();
    progressRow_ = nullptr;
}

bool FeedPostSender::Post(const post_feed_Arg& arg)
{
    return ApiCallTo(&api_, &Holvikapi::post_feed, arg, this, &FeedPostSender::_post_feed_finished_callback);
}

bool FeedPostSender::Put(const put_feed_Arg& arg)
{
    return ApiCallTo(&api_, &Holvikapi::put_feed, arg, this, &FeedPostSender::_put_feed_finished_callback);
}

void FeedPostSender::OnProgress(void* context, QString filePath, qint64 sent, qint64 total, bool& cancel)
{
    auto* sender = static_cast<FeedPostSender*>(context);
    AttachTransferRow* row = sender ? sender->progressRow_.data() : nullptr;
    // When the row is gone, because it was removed or the upload was cancelled, the upload is told
    // to stop.
    if (!row) {
        cancel = true;
        return;
    }
    // The bar moves in thousandths: a report that would not move it repaints nothing (reports come
    // every few kilobytes, and each repaint of the row costs the GUI thread more than the bytes).
    const int permille = total > 0 ? int(qBound<qint64>(0, sent * 1000 / total, 1000)) : 0;
    // Example: 1000 of 100000 bytes is 10 permille, and a next report of 1050 bytes is also 10, so
    // it is skipped. The final report (sent equals total) always goes through.
    if (permille == sender->lastPermille_ && sent != total) {
        // A skipped report still reads the row's cancel flag, so cancelling works between steps of
        // the bar.
        cancel = row->IsCancel();
        return;
    }
    sender->lastPermille_ = permille;
    ImageAttachList::OnUploadProgress(row, filePath, sent, total, cancel);
}

void FeedPostSender::_get_storage_finished_callback(const get_storage_Ret& ret)
{
    emit sig_StorageFinished(ret.http_result, ret.usesize, ret.arg.team);
}

void FeedPostSender::_post_files_premium_finished_callback(const post_files_premium_Ret& ret)
{
    WriteLog(1, "AddNewFeedDlg::_post_files_premium_finished_callback", "%d", ret.http_result);
    // The row is released when the upload ends, whatever its result.
    progressRow_ = nullptr;
    emit sig_UploadFinished(ret.http_result, ret.files.isEmpty() ? QString() : ret.files.first().id);
}

void FeedPostSender::_post_feed_finished_callback(const post_feed_Ret& ret)
{
    WriteLog(1, "AddNewFeedDlg::_post_feed_finished_callback", "%d", ret.http_result);
    emit sig_PostFinished(ret.http_result, ret.arg.team, ret.arg.feedgroup);
}

void FeedPostSender::_put_feed_finished_callback(const put_feed_Ret& ret)
{
    WriteLog(1, "AddNewFeedDlg::_put_feed_finished_callback", "%d", ret.http_result);
    emit sig_PutFinished(ret.http_result, ret.arg.feed);
}
