#pragma once

// Saves one post with all its replies as one HTML file (UTF-8) in the chosen folder. The post
// comes first, then, for a formatted post, its markup, then the full text of every shortened
// reply, one request at a time, each ReplyPauseMs after the previous answer. The file is written
// once, at the end, through a temporary file: any failure leaves no file. Its name is
// "[Feed] <team>_<group>_#<post>_<time stamp>.html", made safe (BackupFile.h).
//
// Other people's markup is cleaned with the pasted-HTML whitelist before it enters the document
// and the written head forbids scripts and remote loads (BackupDocument.h); names, titles and
// replies enter as text.

#include "api/FeedRecords.h"
#include "api/Holvikapi.h"
#include "backup/BackupBaseDlg.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QVector>

class QTextDocument;
struct get_feed_Ret;
struct get_feed_markup_Ret;
struct get_feed_reply_Ret;

class BackupFeedDlg : public BackupBaseDlg
{
    Q_OBJECT

public:
    BackupFeedDlg(quint64 feedIndex, const QString& folder, QWidget* parent = nullptr);
    ~BackupFeedDlg() override;

    quint64 GetFeedIndex() const { return feedIndex_; }
    // The written file's full path; empty before the export has ended well.
    QString GetFilePath() const { return filePath_; }
    QString GetFileName() const { return fileName_; }

    static void HighlightMentions(QTextDocument* document, const QString& tagusers);
    static QString DescribeAttachment(const file_info& file);

public slots:
    void RequestMarkup();
    void RequestReply();

protected:
    void StartBackup() override;
    void DrawInfo(QPainter* painter, const QRect& rect) override;
    void OpenTargetFolder() override;

private:
    void OnGetFeed(const get_feed_Ret& ret);
    void OnGetFeedMarkup(const get_feed_markup_Ret& ret);
    void OnGetFeedReply(const get_feed_reply_Ret& ret);

    void SetFeed(const feeds_info& feed, const QVector<reply_info>& replies);
    void SetReplyContent(quint64 reply, const QString& content);
    void Advance();
    // Builds and writes the document off this thread; finishes the export either way.
    void WriteAndFinish();
    // The document of `feed` and its `replies` (export order); `names` holds the display name of
    // every author. Touches no window: it runs on a thread of its own.
    static QByteArray BuildDocument(const feeds_info& feed, const QVector<reply_info>& replies,
                                    const QHash<quint64, QString>& names);
    QString ErrorText(int code) const;

    Holvikapi api_;
    quint64 feedIndex_ = 0;
    BackupFile::Name name_;  // the file name before it is made unique
    QString filePath_;
    QString fileName_;
    feeds_info feed_;
    QVector<reply_info> replies_;
    int progress_ = 0;
    QList<quint64> pendingReplies_;
};
