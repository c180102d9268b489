#pragma once

// The small progress window every export shares: an info area its subclass paints, a progress bar,
// "Open Folder" (enabled once the export has ended, whatever the outcome) and "Cancel" ("Close"
// once ended). The export starts on the first show, never on construction and never twice; Esc,
// Cancel or the close box close the window at any time. Owners set Qt::WA_DeleteOnClose, so
// closing destroys the subclass's own Holvikapi with it and no answer reaches a gone window.
//
// Test seams: the clock of MakeTimeStamp and the pauses the exports keep between requests.

#include "backup/BackupFile.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <functional>

class QPainter;
class QProgressBar;
class QSkinButton;

class BackupBaseDlg : public QWidget
{
    Q_OBJECT

public:
    BackupBaseDlg(const QString& folder, QWidget* parent);
    ~BackupBaseDlg() override;

    bool IsFinished() const { return finished_; }
    QString GetErrorMessage() const { return errorMessage_; }
    QString GetTargetFolder() const { return targetFolder_; }

    // An owner keeps at most one export window: when `window` exists it is restored if minimised,
    // else raised, then activated and flashed, and true is returned; false when there is none.
    static bool BringUp(QWidget* window);

    // The name of an export's file: "[<kind>] <team>_<part>_#<id>_<time stamp>.<extension>"; the
    // server's team and part are what a too long name loses first.
    static BackupFile::Name MakeFileName(const QString& kind, const QString& team, const QString& part, quint64 id,
                                         const QString& extension);

    // The current local time as "yyyy-MM-dd-hh-mm-ss".
    static QString MakeTimeStamp();
    // A server time (seconds, low 32 bits) as the exports' header lines show it: "yyyy-MM-dd hh:mm:ss".
    static QString HeaderDateText(quint64 secs);

    // Test seams. An empty function restores the system clock; a negative pause restores the
    // default (500 ms between reply requests, 1000 ms between room pages).
    static void SetClockForTest(std::function<QDateTime()> clock);
    static void SetPausesForTest(int replyPauseMs, int pagePauseMs);
    static int ReplyPauseMs();
    static int PagePauseMs();

protected:
    // Called once, on the first show.
    virtual void StartBackup() = 0;
    // Paints the info area; `rect` is the whole area, already white.
    virtual void DrawInfo(QPainter* painter, const QRect& rect) = 0;
    // Reveals the result; called by "Open Folder".
    virtual void OpenTargetFolder() = 0;

    // Ends the export: an empty error means success.
    void FinishBackup(const QString& error);
    void SetProgressRange(int minimum, int maximum);
    void SetProgressValue(int value);

    // The upper line (a file name, black) and the lower one (the status: the error in red, else
    // "Backup completed." or "Backup is in progress." in the brand colour, then the suffix) as
    // every export paints them.
    void DrawStatus(QPainter* painter, const QRect& rect, const QString& upper) const;
    // Text after the status, such as the room counters " [1/2]".
    void SetStatusSuffix(const QString& suffix);

public:
    // The status line as painted (also the info area's accessible name).
    QString GetStatusText() const;

protected:

    // Builds the document with `build` and writes it as a new file named after `name` inside the
    // target folder (BackupFile::WriteNewFile), both on a thread of their own, so that a big document
    // never stalls the window; then, on this window's thread, `written` gets the file's path, or the
    // export finishes with the file error when none could be written. Nothing is called when the
    // window is gone by then. `build` may touch nothing of the window.
    void WriteOffThread(const BackupFile::Name& name, std::function<QByteArray()> build,
                        std::function<void(const QString&)> written);

    // Shows the written file selected in the file manager, or, with none written, opens the chosen
    // folder; then closes the window.
    void RevealFile(const QString& filePath);

    bool eventFilter(QObject* object, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateStatus();

    QString targetFolder_;
    QString errorMessage_;
    bool firstShow_ = true;
    bool finished_ = false;
    QString statusSuffix_;

    QWidget* infoWidget_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QSkinButton* openButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
};
