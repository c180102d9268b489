#pragma once

// Saves one note as one HTML file (UTF-8) in the chosen folder: its number, title, sender,
// recipients (at most 100 names, then "n others"), date (with the reservation state for the
// sender of a reserved note), contents and attachments. One request; the file is written once,
// through a temporary file, so a failure leaves none. Its name is
// "[Note] <team>_<title>_#<note>_<time stamp>.html", made safe (BackupFile.h). Markup and the
// written head are made safe as for posts (BackupDocument.h).

#include "api/Holvikapi.h"
#include "api/NoteRecords.h"
#include "backup/BackupBaseDlg.h"

#include <QtCore/QHash>

class QTextDocument;

class BackupNoteDlg : public BackupBaseDlg
{
    Q_OBJECT

public:
    BackupNoteDlg(quint64 noteIndex, const QString& folder, QWidget* parent = nullptr);
    ~BackupNoteDlg() override;

    quint64 GetNoteIndex() const { return noteIndex_; }
    // The written file's full path; empty before the export has ended well.
    QString GetFilePath() const { return filePath_; }

    static void HighlightMentions(QTextDocument* document, const QVector<qint64>& tagusers);
    static QString DescribeAttachment(const file_info& file);

    // The most recipients the file names.
    static constexpr int kMaxRecipientNames = 100;

protected:
    void StartBackup() override;
    void DrawInfo(QPainter* painter, const QRect& rect) override;
    void OpenTargetFolder() override;

private:
    void OnGetNote(const get_note_Ret& ret);
    void MakeFilePath(const note_info& note);
    // Builds and writes the document off this thread; finishes the export either way.
    void WriteDocument(const note_info& note);
    // The document of `note` as `me` sees it; `names` holds the display name of the sender and the
    // listed recipients. Touches no window: it runs on a thread of its own.
    static QByteArray BuildDocument(const note_info& note, const QHash<quint64, QString>& names, quint64 me);

    Holvikapi api_;
    quint64 noteIndex_ = 0;
    BackupFile::Name name_;  // the file name before it is made unique
    QString filePath_;
    QString fileName_;
};
