/*
 * Exports one note with a single request: OnGetNote checks the answer and names the file, then
 * WriteDocument gathers display names on this thread before BuildDocument makes the HTML on
 * another, which is written once.
 */
#include "backup/BackupNoteDlg.h"

#include "api/ApiCallTo.h"
#include "app/ResourceTextDocument.h"
#include "backup/BackupDocument.h"
#include "backup/BackupFile.h"
#include "backup/BackupHost.h"
#include "org/TeamPool.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtGui/QTextCursor>

BackupNoteDlg::BackupNoteDlg(quint64 noteIndex, const QString& folder, QWidget* parent)
    : BackupBaseDlg(folder, parent), noteIndex_(noteIndex)
{
    setObjectName(QStringLiteral("BackupNoteDlg"));
    setWindowTitle(tr("Backup Note"));
}

BackupNoteDlg::~BackupNoteDlg() = default;

void BackupNoteDlg::StartBackup()
{
    // One step only, reached when the file has been written.
    SetProgressRange(0, 1);
    SetProgressValue(0);
    get_note_Arg arg;
    arg.note = noteIndex_;
    if (!ApiCallTo(&api_, &Holvikapi::get_note, arg, this, &BackupNoteDlg::OnGetNote))
        FinishBackup(tr("An error occurred while communicating with the server."));
}

void BackupNoteDlg::OnGetNote(const get_note_Ret& ret)
{
    // 403 and 404 get their own messages; any other nonzero status gets the generic one.
    if (ret.http_result == 403) {
        FinishBackup(tr("You do not have permission."));
        return;
    }
    if (ret.http_result == 404) {
        FinishBackup(tr("the post was deleted."));
        return;
    }
    if (ret.http_result != 0) {
        FinishBackup(tr("An error occurred while communicating with the server."));
        return;
    }
    MakeFilePath(ret.note);
    WriteDocument(ret.note);
}

void BackupNoteDlg::MakeFilePath(const note_info& note)
{
    // The note's title takes the place in the file name that a post's group has.
    name_ = MakeFileName(tr("Note"), TeamPool::GetTeamName(note.team), note.title, note.note, QStringLiteral("html"));
    fileName_ = BackupFile::MakeName(name_);
}

void BackupNoteDlg::WriteDocument(const note_info& note)
{
    QHash<quint64, QString> names;
    names.insert(note.user, BackupHost::DisplayName(note.team, note.user));
    // Only the sender and the first kMaxRecipientNames recipients get a name, the ones
    // BuildDocument lists.
    for (int i = 0; i < note.to.size() && i < kMaxRecipientNames; ++i)
        names.insert(note.to.at(i).user, BackupHost::DisplayName(note.team, note.to.at(i).user));
    // Read here along with the names, so BuildDocument needs nothing but its arguments; it decides
    // whether the send state is shown.
    const quint64 me = BackupHost::MyUserIndex();
    WriteOffThread(name_, [note, names, me] { return BuildDocument(note, names, me); },
                   [this](const QString& path) {
                       // The written path may carry a "(n)" that the first name lacked, so the
                       // shown name is taken from it.
                       filePath_ = path;
                       fileName_ = QFileInfo(path).fileName();
                       FinishBackup(QString());
                       SetProgressValue(1);
                   });
}

QByteArray BackupNoteDlg::BuildDocument(const note_info& note, const QHash<quint64, QString>& names, quint64 me)
{
    ResourceTextDocument document;
    QTextCursor cursor(&document);
    const QTextCharFormat plain = cursor.charFormat();
    QTextCharFormat header = plain;
    header.setFontWeight(QFont::Bold);

    QStringList recipients;
    for (int i = 0; i < note.to.size() && i < kMaxRecipientNames; ++i)
        recipients << names.value(note.to.at(i).user);
    QString recipientText = recipients.join(QStringLiteral(", "));
    // Beyond the limit the rest are only counted: 130 recipients give 100 names and a count of 30.
    if (note.to.size() > kMaxRecipientNames)
        recipientText += QLatin1Char(' ') + tr("%0 others").arg(note.to.size() - kMaxRecipientNames);

    QString date;
    // Only the sender of a note with a send time sees its state: status 2 gives the send time with
    // "(Complete)", and a status outside 1 to 4 leaves the parentheses empty. Everyone else sees
    // the send time, or the creation time when none was set.
    if (note.sendtime != 0 && me == note.user) {
        QString state;
        switch (note.status) {
        case 1: state = tr("Reservation"); break;
        case 2: state = tr("Complete"); break;
        case 3: state = tr("Cancel"); break;
        case 4: state = tr("Failure"); break;
        default: break;
        }
        date = QStringLiteral("%1 : %2(%3)\n").arg(tr("Date"), HeaderDateText(note.sendtime), state);
    } else {
        date = QStringLiteral("%1 : %2\n").arg(tr("Date"), HeaderDateText(note.sendtime != 0 ? note.sendtime : note.created));
    }

    cursor.insertText(QStringLiteral("%1 : #%2\n").arg(tr("Number"), QString::number(note.note)), header);
    cursor.insertText(QStringLiteral("%1 : %2\n").arg(tr("Title"), note.title), header);
    cursor.insertText(QStringLiteral("%1 : %2\n").arg(tr("Sender"), names.value(note.user)),
                      header);
    cursor.insertText(QStringLiteral("%1 : %2\n").arg(tr("Recipients"), recipientText), header);
    cursor.insertText(date, header);
    cursor.insertText(BackupDocument::Separator(tr("Contents")), header);
    BackupDocument::InsertContents(&cursor, plain, note.type == 2, note.content);
    // Runs over everything inserted so far, header lines included, before the attachments are
    // added.
    HighlightMentions(&document, note.tagusers);
    // Replacing mentions changes the text, so the cursor goes back to the end before anything is
    // appended.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n"));
    if (!note.files.isEmpty()) {
        cursor.insertText(BackupDocument::Separator(tr("attach")), header);
        for (const file_info& file : note.files)
            cursor.insertText(QStringLiteral("%1\n").arg(DescribeAttachment(file)), plain);
    }
    return BackupDocument::ExportHtml(&document);
}

// Converts the signed ids of the note record to the unsigned type the shared highlighter takes.
void BackupNoteDlg::HighlightMentions(QTextDocument* document, const QVector<qint64>& tagusers)
{
    QVector<quint64> ids;
    ids.reserve(tagusers.size());
    for (const qint64 id : tagusers)
        ids.append(quint64(id));
    BackupDocument::HighlightMentions(document, ids);
}

QString BackupNoteDlg::DescribeAttachment(const file_info& file)
{
    return BackupDocument::DescribeFile(file, tr(" (Deleted file)"));
}

void BackupNoteDlg::DrawInfo(QPainter* painter, const QRect& rect)
{
    DrawStatus(painter, rect, fileName_);
}

void BackupNoteDlg::OpenTargetFolder()
{
    RevealFile(filePath_);
}
