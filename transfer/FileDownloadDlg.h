#pragma once

// The window through which every download of a file stored on the service runs: it fetches the
// files of a request one after another into a folder, shows the current name, a counter and a
// progress bar, and offers "Open Folder", "Open" and Cancel. In open mode it fetches one file into
// the program's private file folder, makes it read-only and hands it to the desktop (a file whose
// content can run programs only after the user agreed).
//
// Creators, in this order:
//
//     auto* dialog = new FileDownloadDlg(nullptr);
//     dialog->setAttribute(Qt::WA_DeleteOnClose);
//     connect(feedTab, &MainFeedWidget::sig_close, dialog, &QWidget::close);
//     dialog->SetDownloadInfo(request);
//     if (dialog->SetDownloadPath(folder)) dialog->show(); else dialog->deleteLater();
//
// Each file is written to a temporary file beside its target (the library renames it on success
// and removes it otherwise); names from the server become one safe component inside the folder,
// and an existing file is never overwritten. Results are handled after the library's callback has
// returned, one at a time per window: a result that arrives while this window shows a box waits
// in its queue and is handled when the box closes.

#include "transfer/FileDownloadInfo.h"

#include <QtCore/QVector>
#include <QtWidgets/QDialog>

#include <memory>

class Holvikapi;
class QProgressBar;
class QSkinButton;
struct get_file_Ret;

class FileDownloadDlg : public QDialog
{
    Q_OBJECT

public:
    explicit FileDownloadDlg(QWidget* parent = nullptr);
    ~FileDownloadDlg() override;

    void SetDownloadInfo(file_download_info info);
    // False when the request holds no file or the folder does not exist.
    bool SetDownloadPath(const QString& folder);

    // The content (or the name) says the file can run programs: an executable, a script, a
    // desktop launcher or an installer.
    static bool MayRunPrograms(const QString& path);

    // What tests read.
    const file_download_info& Info() const { return info_; }
    QString FileName() const { return fileName_; }
    // "(done/count)" while more than one file is asked for; empty otherwise.
    QString CounterText() const;
    int ProgressValue() const;
    bool IsCompleted() const { return completed_; }
    bool IsCancelRequested() const { return cancelRequested_; }

public slots:
    void OnCancelButtonClicked();
    void OnFolderOpenButtonClicked();
    void OnFileOpenButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void BuildForm();
    void DownloadNextFile();
    static void OnGetFileProgress(void* context, QString path, qint64 received, qint64 total, bool& cancel);
    void OnGetFileFinished(const get_file_Ret& ret);
    void ProcessResults();
    void HandleResult(const get_file_Ret& ret);
    void OnDownloadComplete();
    void OpenDownloadFolder();
    void ShowBox(const QString& text, bool withIcon);
    QString DownloadedPath() const;
    void PaintLabel();
    void PaintBar();

    file_download_info info_;
    QString folder_;
    QString fileName_;
    int fileCount_ = 0;
    qint64 received_ = 0;
    qint64 total_ = 0;
    bool completed_ = false;
    bool cancelRequested_ = false;
    bool startOnShow_ = true;
    bool inProgress_ = false;  // the progress callback is running
    bool handling_ = false;    // a result is being handled (a box may be open)
    int resultsSeen_ = 0;
    QVector<get_file_Ret> results_;

    QWidget* labelWidget_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QSkinButton* openDirButton_ = nullptr;
    QSkinButton* openFileButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
    std::unique_ptr<Holvikapi> api_;
};
