// Moving file contents: multipart uploads, downloads into a local file, thumbnails and profile
// pictures from full URLs. None of them is ever issued a second time.

#include "api/ApiDownloadReply.h"
#include "api/ApiParse.h"
#include "api/FileJson.h"
#include "api/HolvikapiStorageQuery.h"
#include "api/StorageRecords.h"
#include "base/Log.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QMimeDatabase>
#include <QtCore/QTemporaryFile>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <cstdio>

namespace {

const char kSpoolName[] = "download_spool_";
const qint64 kDownloadBufferBytes = 1024 * 1024;

// The temporary file of one download, beside its target. It is removed with its download's
// bookkeeping unless it replaced the target first, however the download ended (also when the
// library object dropped it unanswered).
class DownloadSpool : public QObject
{
public:
    DownloadSpool(const QString& path, QObject* parent) : QObject(parent), path_(path)
    {
        setObjectName(QLatin1String(kSpoolName));
    }
    ~DownloadSpool() override { Discard(); }

    static DownloadSpool* Of(const ApiReply* apiReply)
    {
        return static_cast<DownloadSpool*>(
            apiReply->findChild<QObject*>(QLatin1String(kSpoolName), Qt::FindDirectChildrenOnly));
    }

    // Replaces the target in one step (rename within one folder).
    bool CommitTo(const QString& target)
    {
        if (path_.isEmpty())
            return false;
        const bool done = std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target).constData()) == 0;
        if (done)
            path_.clear();
        return done;
    }

    void Discard()
    {
        if (!path_.isEmpty())
            QFile::remove(path_);
        path_.clear();
    }

private:
    QString path_;
};

// "msg", "reply", "feed" or "note": the first one that is set.
QString DownloadQuery(const get_file_Arg& arg)
{
    const QPair<const char*, quint64> items[] = {{"msg", arg.msg}, {"reply", arg.reply}, {"feed", arg.feed}, {"note", arg.note}};
    for (const auto& item : items) {
        if (item.second != 0) {
            StorageQuery query;
            query.AddUnsigned(QLatin1String(item.first), item.second);
            return query.Text();
        }
    }
    return QString();
}

}  // namespace

// ---- uploads

template <class Arg, class Ret>
bool Holvikapi::PostFiles(const char* tag, const QString& route, const Arg& arg, void* progressContext,
                          ApiProgressCallback progressCallback, void* context, ApiCallback callback,
                          ApiFinishedFunc parser)
{
    if (arg.team == 0 || !SessionExist())
        return false;
    auto file = std::make_shared<QFile>(arg.path);
    if (!file->open(QIODevice::ReadOnly)) {
        WriteLog(1, tag, "cannot read the file to upload (error:%d)", int(file->error()));
        return false;
    }
    const QString name = StorageQuery::Segment(QFileInfo(arg.path).fileName());
    ApiCall call(tag, ApiServer::File);
    call.verb = "POST";
    call.uploadFile = file;  // streamed while the request is sent
    call.uploadPartHeaders = {
        {"Content-Disposition", QStringLiteral("form-data; name=\"files[]\"; filename=\"%1\"").arg(name).toUtf8()},
        {"Content-Type", QMimeDatabase().mimeTypeForFile(arg.path).name().toUtf8()}};
    call.alwaysTrack = true;
    StorageQuery query;
    query.AddIfNot(QStringLiteral("stash"), arg.stash, -1);
    call.path = route.arg(Version()).arg(arg.team);
    if (!arg.target.isEmpty())
        call.path += QLatin1Char('/') + StorageQuery::Segment(arg.target);
    call.path += query.Text();

    ApiReply* tracked = nullptr;
    if (!IssueCall<Ret>(call, arg, context, callback, parser, &tracked))
        return false;
    tracked->progressContext_ = progressContext;
    tracked->progressCallback_ = progressCallback;
    connect(tracked->reply_, &QNetworkReply::uploadProgress, tracked, &ApiReply::up_progress);
    return true;
}

template <class Ret>
void Holvikapi::PostFilesFinished(const char* tag, void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ApiParse<Ret> parse(api, reply, apiReply);
    if (parse.Check(QLatin1String(tag), {200}, nullptr))
        parse.Result()->files = FileJson::ReadArray(parse.Object().value(QLatin1String("files")), file_info(), 0);
    parse.Finish();
}

bool Holvikapi::post_files(const post_files_Arg& arg, void* progressContext, ApiProgressCallback progressCallback,
                           void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_files", 1000);
    return PostFiles<post_files_Arg, post_files_Ret>("Holvikapi::post_files", QStringLiteral("/%1/files/%2"), arg,
                                                     progressContext, progressCallback, context, callback,
                                                     &Holvikapi::post_files_finished);
}

void Holvikapi::post_files_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_files_finished", 1000);
    PostFilesFinished<post_files_Ret>("Holvikapi::post_files_finished", api, reply, apiReply);
}

bool Holvikapi::post_files_premium(const post_files_premium_Arg& arg, void* progressContext,
                                   ApiProgressCallback progressCallback, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_files_premium", 1000);
    return PostFiles<post_files_premium_Arg, post_files_premium_Ret>(
        "Holvikapi::post_files_premium", QStringLiteral("/%1/files/premium/%2"), arg, progressContext,
        progressCallback, context, callback, &Holvikapi::post_files_premium_finished);
}

void Holvikapi::post_files_premium_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_files_premium_finished", 1000);
    PostFilesFinished<post_files_premium_Ret>("Holvikapi::post_files_premium_finished", api, reply, apiReply);
}

// ---- download

bool Holvikapi::get_file(const get_file_Arg& arg, void* progressContext, ApiProgressCallback progressCallback,
                         void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_file", 1000);
    if (!callback || arg.team == 0 || arg.id.isEmpty() || !SessionExist())
        return false;
    ApiCall call("Holvikapi::get_file", ApiServer::File);
    call.alwaysTrack = true;
    call.path = QStringLiteral("/%1/file/%2/").arg(Version()).arg(arg.team) + StorageQuery::Segment(arg.id) +
                DownloadQuery(arg);

    // The local side first: nothing goes out when the bytes would have nowhere to go.
    const QFileInfo target(arg.path);
    QTemporaryFile spool(QDir(target.absolutePath()).filePath(QLatin1Char('.') + target.fileName() +
                                                              QLatin1String(".XXXXXX.part")));
    spool.setAutoRemove(false);
    if (arg.path.isEmpty() || !spool.open()) {
        WriteLog(1, "Holvikapi::get_file", "cannot write beside the target (error:%d)", int(spool.error()));
        get_file_Ret result;
        result.arg = arg;
        result.arg.request_count = arg.request_count + 1;
        result.arg.request_url = GetRequestUrl(ServerOf(ApiServer::File)).toString() + call.path;
        result.http_result = 3;
        callback(context, &result);
        return false;
    }
    const QString spoolPath = spool.fileName();
    spool.close();
    call.downloadSpool = spoolPath;

    ApiReply* tracked = nullptr;
    if (!IssueCall<get_file_Ret>(call, arg, context, callback, &Holvikapi::get_file_finished, &tracked)) {
        QFile::remove(spoolPath);
        return false;
    }
    new DownloadSpool(spoolPath, tracked);
    tracked->progressContext_ = progressContext;
    tracked->progressCallback_ = progressCallback;
    tracked->filePath_ = arg.path;
    tracked->fileSize_ = arg.info.size != 0 ? qint64(arg.info.size) : -1;
    if (qobject_cast<ApiDownloadReply*>(tracked->reply_)) {
        // Received and written on the transfer lane: this thread only hears the progress.
        connect(tracked->reply_, &QNetworkReply::downloadProgress, tracked, &ApiReply::down_progress);
        return true;
    }
    tracked->file_.setFileName(spoolPath);
    if (!tracked->file_.open(QIODevice::WriteOnly)) {
        // Only if the new file vanished at once; the parser reports 3.
        tracked->reply_->abort();
        return true;
    }
    // The body goes to disk as it arrives, and what arrives faster than the disk takes it waits
    // in the socket, not in memory: a large file is never held whole.
    tracked->reply_->setReadBufferSize(kDownloadBufferBytes);
    connect(tracked->reply_, &QNetworkReply::readyRead, tracked, [tracked] {
        if (tracked->reply_ && tracked->reply_->isOpen() && tracked->file_.isOpen())
            tracked->file_.write(tracked->reply_->readAll());
    });
    connect(tracked->reply_, &QNetworkReply::downloadProgress, tracked, &ApiReply::down_progress);
    return true;
}

void Holvikapi::get_file_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_file_finished", 1000);
    ApiParse<get_file_Ret> parse(api, reply, apiReply);  // takes what is still buffered
    QFile& file = apiReply->file_;
    bool opened = file.isOpen();
    bool written = false;
    if (const auto* lane = qobject_cast<const ApiDownloadReply*>(reply)) {
        opened = lane->SpoolOpened();
        written = lane->SpoolWritten();
    } else {
        if (opened && apiReply->reply_ && !parse.Body().isEmpty())
            file.write(parse.Body());
        written = opened && file.flush() && file.error() == QFileDevice::NoError;
        file.close();
    }
    DownloadSpool* spool = DownloadSpool::Of(apiReply);
    // Cancelled: the abort may come after the whole reply had arrived; it is a cancel all the same.
    const bool cancelled = !apiReply->reply_;
    if (parse.Check(QStringLiteral("Holvikapi::get_file_finished"), {200}, nullptr)) {
        if (cancelled) {
            parse.Result()->http_result = 6;
        } else if (!written || !spool || !spool->CommitTo(apiReply->filePath_)) {
            WriteLog(1, "Holvikapi::get_file_finished", "the download could not replace its target");
            parse.Result()->http_result = 3;
        }
    } else if (!opened && !cancelled) {
        parse.Result()->http_result = 3;  // the target's temporary file could not be opened
    }
    if (spool)
        spool->Discard();  // a failed or cancelled download leaves the target as it was
    parse.Finish();
}

// ---- thumbnails and profile pictures

template <class Arg, class Ret>
bool Holvikapi::GetThumb(const char* tag, const Arg& arg, bool sendsToken, void* context, ApiCallback callback,
                         ApiFinishedFunc parser)
{
    if (arg.request_url.isEmpty())
        return false;
    const QUrl url(arg.request_url, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // The address comes from server data: https, or plain http to this machine only (the
    // frame refuses the rest), verified TLS, and the token only over https to a service host.
    ApiCall call(tag, ApiServer::File);
    call.url = url;
    call.sendsToken = sendsToken && url.scheme() == QLatin1String("https");
    return IssueCall<Ret>(call, arg, context, callback, parser);
}

template <class Ret>
void Holvikapi::GetThumbFinished(const char* tag, void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ApiParse<Ret> parse(api, reply, apiReply);
    if (parse.Check(QLatin1String(tag), {200, 304}, nullptr)) {
        // Nothing to show is still an end the caller hears of: 204 for an empty 200, else 304.
        if (parse.Body().isEmpty())
            parse.Result()->http_result =
                reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 304 ? 304 : 204;
        else
            parse.Result()->data = parse.Body();
    }
    parse.Finish();
}

bool Holvikapi::get_thumb_file(const get_thumb_file_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_thumb_file", 1000);
    return GetThumb<get_thumb_file_Arg, get_thumb_file_Ret>("Holvikapi::get_thumb_file", arg, false, context,
                                                            callback, &Holvikapi::get_thumb_file_finished);
}

void Holvikapi::get_thumb_file_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_thumb_file_finished", 1000);
    GetThumbFinished<get_thumb_file_Ret>("Holvikapi::get_thumb_file_finished", api, reply, apiReply);
}

bool Holvikapi::get_thumb_profile(const get_thumb_profile_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_thumb_profile", 1000);
    return GetThumb<get_thumb_profile_Arg, get_thumb_profile_Ret>("Holvikapi::get_thumb_profile", arg, true, context,
                                                                  callback, &Holvikapi::get_thumb_profile_finished);
}

void Holvikapi::get_thumb_profile_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_thumb_profile_finished", 1000);
    GetThumbFinished<get_thumb_profile_Ret>("Holvikapi::get_thumb_profile_finished", api, reply, apiReply);
}
