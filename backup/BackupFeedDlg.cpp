/*
 * Exports one post: the post first, then the markup of a formatted post (type 2), then each
 * shortened reply in turn, every answer advancing the progress bar by one. pendingReplies_ holds
 * the reply ids still to fetch and drives the chain of callbacks. WriteAndFinish gathers author
 * names here and hands copies to BuildDocument, which runs on another thread and returns the HTML
 * that is written once.
 */
#include "backup/BackupFeedDlg.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "app/CommonUtilText.h"
#include "app/ResourceTextDocument.h"
#include "backup/BackupDocument.h"
#include "backup/BackupFile.h"
#include "backup/BackupHost.h"
#include "org/TeamPool.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocumentFragment>

namespace {

QVector<quint64> TaggedUsers(const QString& tagusers)
{
    QVector<quint64> ids;
    CommonUtil::SplitIds(tagusers, QStringLiteral("|"), ids);
    return ids;
}

}  // namespace

BackupFeedDlg::BackupFeedDlg(quint64 feedIndex, const QString& folder, QWidget* parent)
    : BackupBaseDlg(folder, parent), feedIndex_(feedIndex)
{
    setObjectName(QStringLiteral("BackupFeedDlg"));
    setWindowTitle(tr("Backup Post"));
}

BackupFeedDlg::~BackupFeedDlg() = default;

// Resets the counters so a restarted export keeps no ids or progress of an earlier run; a request
// that cannot be sent ends the export at once.
void BackupFeedDlg::StartBackup()
{
    progress_ = 0;
    pendingReplies_.clear();
    SetProgressValue(0);
    get_feed_Arg arg;
    arg.feed = feedIndex_;
    if (!ApiCallTo(&api_, &Holvikapi::get_feed, arg, this, &BackupFeedDlg::OnGetFeed))
        FinishBackup(tr("An error occurred while communicating with the server."));
}

QString BackupFeedDlg::ErrorText(int code) const
{
    if (code == 403)
        return tr("You do not have permission.");
    if (code == 404)
        return tr("the post was deleted.");
    return tr("An error occurred while communicating with the server.");
}

void BackupFeedDlg::OnGetFeed(const get_feed_Ret& ret)
{
    if (ret.http_result != 0) {
        FinishBackup(ErrorText(ret.http_result));
        return;
    }
    SetFeed(ret.feed, ret.replies);
    Advance();
    // A formatted post (type 2) needs its markup before any reply is fetched; otherwise the
    // replies come next, then the file.
    if (feed_.type == 2)
        RequestMarkup();
    else if (!pendingReplies_.isEmpty())
        RequestReply();
    else
        WriteAndFinish();
}

void BackupFeedDlg::SetFeed(const feeds_info& feed, const QVector<reply_info>& replies)
{
    feed_ = feed;
    replies_.clear();
    // Replies are kept in the reverse of the order the server sent them, and pendingReplies_ takes
    // the shortened (cut) ones in that same order.
    for (int i = replies.size() - 1; i >= 0; --i)
        replies_.append(replies.at(i));
    for (const reply_info& reply : replies_) {
        if (reply.cut)
            pendingReplies_.append(reply.reply);
    }
    // One step for the post, one for the markup of a formatted post and one per shortened reply: a
    // formatted post with 3 of them gives a range of 0 to 5.
    SetProgressRange(0, pendingReplies_.size() + (feed_.type == 2 ? 2 : 1));
    name_ = MakeFileName(tr("Feed"), TeamPool::GetTeamName(feed_.team), feed_.groupname, feedIndex_,
                         QStringLiteral("html"));
    fileName_ = BackupFile::MakeName(name_);
}

void BackupFeedDlg::Advance()
{
    ++progress_;
    SetProgressValue(progress_);
}

void BackupFeedDlg::RequestMarkup()
{
    get_feed_markup_Arg arg;
    arg.feed = feedIndex_;
    if (!ApiCallTo(&api_, &Holvikapi::get_feed_markup, arg, this, &BackupFeedDlg::OnGetFeedMarkup))
        FinishBackup(tr("An error occurred while communicating with the server."));
}

void BackupFeedDlg::OnGetFeedMarkup(const get_feed_markup_Ret& ret)
{
    if (ret.http_result != 0) {
        FinishBackup(ErrorText(ret.http_result));
        return;
    }
    // A style rule put before the markup removes paragraph margins, and the markup replaces
    // whatever contents the post record held.
    feed_.content = QStringLiteral("<style type=\"text/css\"> p { margin:0 } </style>") + ret.body;
    Advance();
    if (!pendingReplies_.isEmpty())
        RequestReply();
    else
        WriteAndFinish();
}

void BackupFeedDlg::RequestReply()
{
    if (pendingReplies_.isEmpty())
        return;
    get_feed_reply_Arg arg;
    arg.reply = pendingReplies_.first();
    arg.all = true;
    if (!ApiCallTo(&api_, &Holvikapi::get_feed_reply, arg, this, &BackupFeedDlg::OnGetFeedReply))
        FinishBackup(tr("An error occurred while communicating with the server."));
}

void BackupFeedDlg::OnGetFeedReply(const get_feed_reply_Ret& ret)
{
    if (ret.http_result != 0) {
        FinishBackup(tr("An error occurred while communicating with the server."));
        return;
    }
    // The answered id leaves the queue before the next request is scheduled; the content is
    // matched by the id the answer carries.
    if (!pendingReplies_.isEmpty())
        pendingReplies_.removeFirst();
    SetReplyContent(ret.arg.reply, ret.content);
    Advance();
    if (!pendingReplies_.isEmpty())
        QTimer::singleShot(ReplyPauseMs(), this, &BackupFeedDlg::RequestReply);
    else
        WriteAndFinish();
}

// Fills the first stored reply with that id and clears its cut flag; an unknown id changes
// nothing.
void BackupFeedDlg::SetReplyContent(quint64 reply, const QString& content)
{
    for (reply_info& stored : replies_) {
        if (stored.reply == reply) {
            stored.cut = false;
            stored.content = content;
            return;
        }
    }
}

void BackupFeedDlg::WriteAndFinish()
{
    // Display names are looked up here, so BuildDocument, which runs off this thread, needs only
    // its arguments; one entry per distinct author.
    QHash<quint64, QString> names;
    names.insert(feed_.user, BackupHost::DisplayName(feed_.team, feed_.user));
    for (const reply_info& reply : replies_) {
        if (!names.contains(reply.user))
            names.insert(reply.user, BackupHost::DisplayName(feed_.team, reply.user));
    }
    const feeds_info feed = feed_;
    const QVector<reply_info> replies = replies_;
    WriteOffThread(name_, [feed, replies, names] { return BuildDocument(feed, replies, names); },
                   [this](const QString& path) {
                       // The written path may carry a "(n)" that the first name lacked, so the
                       // shown name is taken from it.
                       filePath_ = path;
                       fileName_ = QFileInfo(path).fileName();
                       FinishBackup(QString());
                   });
}

QByteArray BackupFeedDlg::BuildDocument(const feeds_info& feed, const QVector<reply_info>& replies,
                                        const QHash<quint64, QString>& names)
{
    ResourceTextDocument document;
    QTextCursor cursor(&document);
    const QTextCharFormat plain = cursor.charFormat();
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    const auto name = [&names](quint64 user) { return names.value(user); };

    cursor.insertText(QStringLiteral("%1 : #%2\n").arg(tr("Post number"), QString::number(feed.feed)), bold);
    cursor.insertText(QStringLiteral("%1 : %2\n").arg(tr("Post author"), name(feed.user)), bold);
    cursor.insertText(QStringLiteral("%1 : %2\n").arg(tr("Post date"), HeaderDateText(feed.created)), bold);
    cursor.insertText(BackupDocument::Separator(tr("Contents")), bold);
    BackupDocument::InsertContents(&cursor, plain, feed.type == 2, feed.content);
    // Runs over everything inserted so far, header lines included, before the attachments and
    // replies are added.
    HighlightMentions(&document, feed.tagusers);
    // Replacing mentions changes the text, so the cursor goes back to the end before anything is
    // appended.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n"));

    if (!feed.files.isEmpty()) {
        cursor.insertText(BackupDocument::Separator(tr("attach")), bold);
        for (const file_info& file : feed.files)
            cursor.insertText(QStringLiteral("%1\n").arg(DescribeAttachment(file)), plain);
    }

    if (!replies.isEmpty()) {
        cursor.insertText(BackupDocument::Separator(tr("reply")), bold);
        // Each reply is set as plain text, so its markup stays literal, in a document of its own
        // that setPlainText empties every time, and enters the export as a fragment.
        ResourceTextDocument replyDocument;
        int top = 0;
        int sub = 0;
        for (const reply_info& reply : replies) {
            QString label;
            // A reply that is its own parent starts a thread; the others are numbered under the
            // last one: top, child, child, top gives "1", "1-1", "1-2", "2", and a child before
            // any top gets "0-1".
            if (reply.reply == reply.parent) {
                ++top;
                sub = 0;
                label = QString::number(top);
            } else {
                ++sub;
                label = QStringLiteral("%1-%2").arg(top).arg(sub);
            }
            // A reply without author or content is shown as deleted but keeps its label, so the
            // numbering does not shift.
            if (reply.user != 0 && !reply.content.isEmpty()) {
                const QString who = QStringLiteral("%1 %2").arg(name(reply.user), HeaderDateText(reply.created));
                cursor.insertText(QStringLiteral("%1. %2 : %3\n").arg(label, tr("Name"), who), plain);
                replyDocument.setPlainText(QStringLiteral("%1. %2 : %3\n").arg(label, tr("Contents"), reply.content));
                BackupDocument::LinkifyWebUrls(&replyDocument);
                HighlightMentions(&replyDocument, reply.tagusers);
                cursor.insertFragment(QTextDocumentFragment(&replyDocument));
                if (!reply.files.isEmpty()) {
                    cursor.insertText(QStringLiteral("%1. %2 : %3\n")
                                          .arg(label, tr("attach"), DescribeAttachment(reply.files.first())),
                                      plain);
                }
            } else {
                cursor.insertText(QStringLiteral("%1. %2\n").arg(label, tr("This comment has been deleted.")), plain);
            }
            cursor.insertText(QStringLiteral("\n"));
        }
    }
    return BackupDocument::ExportHtml(&document);
}

void BackupFeedDlg::HighlightMentions(QTextDocument* document, const QString& tagusers)
{
    BackupDocument::HighlightMentions(document, TaggedUsers(tagusers));
}

QString BackupFeedDlg::DescribeAttachment(const file_info& file)
{
    return BackupDocument::DescribeFile(file, tr(" (Deleted file)"));
}

void BackupFeedDlg::DrawInfo(QPainter* painter, const QRect& rect)
{
    DrawStatus(painter, rect, fileName_);
}

void BackupFeedDlg::OpenTargetFolder()
{
    RevealFile(filePath_);
}
