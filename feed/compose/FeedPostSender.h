#pragma once

// The service side of the post composer: the team's storage use, the uploads of the local
// attachments one at a time, and the post or its change. The composer starts each step and reads
// the answers from the signals; the two library objects go with the sender, so nothing answers a
// window that is gone. GUI thread; no widgets.
//
// An upload's progress goes to the attachment's upload row through a guarded pointer held here:
// a row removed while its file is still being sent makes the next report answer "stop" instead of
// touching freed memory. CancelUpload aborts the running upload at once; no answer follows.

#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "api/StorageRecords.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

class AttachTransferRow;

// What the storage check found for the local attachments, in list order: the first refusal.
struct composer_storage_check
{
    enum Result { kPass = 0, kOverQuota = 1, kFileTooLarge = 2, kOverFree = 3, kLink = 4 };
    int result = kPass;
    QString path;  // the file refused (kFileTooLarge, kOverFree, kLink)
};

class FeedPostSender : public QObject
{
    Q_OBJECT

public:
    explicit FeedPostSender(QObject* parent = nullptr);
    ~FeedPostSender() override;

    // True while a storage request, an upload or the post is pending.
    bool IsBusy() const;

    // The local files against the team's quota and per-file limit (bytes; 0: unknown, that check
    // is skipped). A quota already used up refuses any local file; a symbolic link is refused
    // wherever it stands; a folder is passed over. Nothing to upload passes.
    static composer_storage_check CheckStorage(quint64 used, quint64 quota, quint64 fileLimit,
                                               const QStringList& localPaths);

    bool RequestStorage(quint64 team);
    // Uploads `path` into the team's upload area (stash 1); progress goes to `row`.
    bool Upload(quint64 team, const QString& path, AttachTransferRow* row);
    void CancelUpload();
    bool Post(const post_feed_Arg& arg);
    bool Put(const put_feed_Arg& arg);

    void _get_storage_finished_callback(const get_storage_Ret& ret);
    void _post_files_premium_finished_callback(const post_files_premium_Ret& ret);
    void _post_feed_finished_callback(const post_feed_Ret& ret);
    void _put_feed_finished_callback(const put_feed_Ret& ret);

signals:
    void sig_StorageFinished(int code, quint64 usesize, quint64 team);
    // 0 with the new file's id (empty when the answer listed no file); otherwise the failure.
    void sig_UploadFinished(int code, const QString& fileId);
    void sig_PostFinished(int code, quint64 team, quint64 feedgroup);
    void sig_PutFinished(int code, quint64 feed);

private:
    static void OnProgress(void* context, QString filePath, qint64 sent, qint64 total, bool& cancel);

    Holvikapi api_;
    Holvikapi uploadApi_;
    QPointer<AttachTransferRow> progressRow_;
    int lastPermille_ = -1;  // the bar's last value (0 to 1000) of the running upload
};
