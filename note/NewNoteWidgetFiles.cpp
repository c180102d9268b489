// The attachments of the note composer: the list's size, the file dialog, drops, the cloud
// dialog, screen captures and pictures handed over by the body.

#include "note/NewNoteWidget.h"

#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilShell.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "image/PreViewDlg.h"
#include "image/ScreenCaptureWidget.h"
#include "note/NoteHost.h"
#include "note/NoteSender.h"
#include "note/NoteStyle.h"
#include "org/LocalFiles.h"
#include "storage/MyCloudDlg.h"
#include "chat/ImageAttachList.h"
#include "widgets/MsgBox.h"
#include "widgets/TabCountButton.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QTreeView>

namespace {
// The MIME type Qt's item views put on drags of model rows; a drag carrying it is taken only when
// it comes from the cloud dialog's file tree.
const QString kItemListFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");
}

// Fixes the list's height to its content, capped at the DPI-scaled maximum. For example, content
// of 300 pixels with a scaled cap of 200 sets both bounds to 200. With no content height the
// previous size stays, but the counts on the two buttons are still refreshed.
void NewNoteWidget::AdjustSizeFilelist()
{
    const int height = ui_.fileListWidget_->GetContentHeight();
    if (height > 0) {
        const int capped = qMin(height, DpiUtil::Scale(NoteStyle::kFileListMaxHeight));
        ui_.fileListWidget_->setMinimumHeight(capped);
        ui_.fileListWidget_->setMaximumHeight(capped);
        ui_.fileListWidget_->doItemsLayout();
    }
    ui_.fileButton_->SetCount(ui_.fileListWidget_->GetLocalFileCount());
    ui_.cloudButton_->SetCount(ui_.fileListWidget_->GetServerFileCount());
    ui_.fileButton_->update();
    ui_.cloudButton_->update();
}

// Clicks only while unchecked, so repeated calls never fold the list away; the click runs the
// button's own handlers as a user press would.
void NewNoteWidget::OnShowFileListWidget()
{
    if (!ui_.fileListWidgetToggleBtn_->isChecked())
        ui_.fileListWidgetToggleBtn_->click();
}

// sig_Show is emitted only when the dialog reports that files were added; a cancelled dialog
// leaves the list as it is.
void NewNoteWidget::OnFileButtonClicked()
{
    // The kit's file dialog: the agreement of edition 3, the last folder, the chooser seam.
    if (ui_.fileListWidget_->SelectFiles())
        emit ui_.fileListWidget_->sig_Show();
}

// Does no sending check itself; the callers in this file check before calling.
void NewNoteWidget::AddCloudFiles(const QVector<file_info>& files)
{
    if (ui_.fileListWidget_->AddServerFiles(files))
        emit ui_.fileListWidget_->sig_Show();
}

// Either the window's own sending_ flag or a busy sender is enough to refuse. The notice is shown
// here, so callers just return on true.
bool NewNoteWidget::RefusedWhileSending()
{
    if (!sending_ && !sender_->IsBusy())
        return false;
    MsgBox::InformationWithIcon(this, tr("Notice"), tr("Files cannot be added while the note is being sent."),
                                QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
    return true;
}

// Runs two passes. The first only looks for folders among local URLs, skipping symbolic links, so
// a linked folder raises no notice. The second takes the files from LocalFiles::ExistingFiles,
// dropping links again. The folder notice appears even when other files are added.
void NewNoteWidget::AddDroppedUrls(const QList<QUrl>& urls)
{
    if (RefusedWhileSending())
        return;
    QStringList files;
    bool folder = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isSymLink())
            continue;
        if (info.isDir())
            folder = true;
    }
    for (const QUrl& url : LocalFiles::ExistingFiles(urls)) {
        if (!QFileInfo(url.toLocalFile()).isSymLink())
            files << url.toLocalFile();
    }
    if (folder)
        MsgBox::InformationWithIcon(this, tr("Notice"), tr("Folders can not be added."), QMessageBox::Ok,
                                    QMessageBox::NoButton, QPixmap());
    // Nothing dropped survived the filters, so no list signals are sent.
    if (files.isEmpty())
        return;
    ui_.fileListWidget_->AddLocalFiles(files);
    emit ui_.fileListWidget_->sig_Show();
    emit ui_.fileListWidget_->sig_NeedToAdjust();
}

// Only copy drops are taken, and only of URLs or of rows dragged from the open cloud dialog's
// tree. cloudDlg_ is null once that dialog has deleted itself.
void NewNoteWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptDrops() || event->dropAction() != Qt::CopyAction) {
        event->ignore();
        return;
    }
    const QMimeData* data = event->mimeData();
    const bool fromCloud = data->hasFormat(kItemListFormat) && cloudDlg_ && cloudDlg_->GetFileTree() &&
                           event->source() == cloudDlg_->GetFileTree();
    if (data->hasUrls() || fromCloud)
        event->acceptProposedAction();
    else
        event->ignore();
}

void NewNoteWidget::dropEvent(QDropEvent* event)
{
    // Repeats the checks from dragEnterEvent. URL drops leave the sending check to AddDroppedUrls,
    // while the cloud branch makes it here.
    if (!acceptDrops() || event->dropAction() != Qt::CopyAction)
        return;
    const QMimeData* data = event->mimeData();
    if (data->hasUrls()) {
        AddDroppedUrls(data->urls());
        event->acceptProposedAction();
        return;
    }
    if (data->hasFormat(kItemListFormat) && cloudDlg_ && cloudDlg_->GetFileTree() &&
        event->source() == cloudDlg_->GetFileTree()) {
        if (RefusedWhileSending())
            return;
        bool folder = false;
        // GetSelectedFiles reports through folder whether the selection held a folder; the files
        // it returns are added regardless.
        const QVector<file_info> files = cloudDlg_->GetSelectedFiles(folder);
        if (folder)
            MsgBox::InformationWithIcon(this, tr("Notice"), tr("Folders can not be added."), QMessageBox::Ok,
                                        QMessageBox::NoButton, QPixmap());
        AddCloudFiles(files);
        event->acceptProposedAction();
        // Only the cloud branch passes the event on to the base class.
        QWidget::dropEvent(event);
    }
}

// In edition 3 there is no cloud dialog: an ordinary account gets the configured folder opened in
// the file manager. Any other edition needs a selected team, and at most one dialog exists, which
// is raised if already open.
void NewNoteWidget::ShowCloudDlg()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    if (edition && edition->editionType_ == 3) {
        const NoteHost* host = NoteHost::Get();
        if (!host || !host->IsOrdinaryAccount()) {
            MsgBox::Information(this, tr("Confirm"), tr("You do not have permission."));
            return;
        }
        UserConfig* config = UserConfig::GetInstance();
        QString folder = config ? config->VornPathTarget(tr("VornDefaultPath")) : QString();
        CommonUtil::RemoveTrailingSlash(folder);
        // Only an existing folder is handed to the file manager.
        if (!QFileInfo(folder).isDir() || !CommonUtil::OpenExplorerAtPath(folder))
            MsgBox::Information(this, tr("Confirm"), tr("Failed to open vorn folder.\nIn Preferences Please check the path."));
        return;
    }
    if (sending_)
        return;
    const quint64 team = GetSelectedTeam();
    if (team == 0) {
        MsgBox::InformationWithIcon(this, tr("Notice"), tr("Please select a team."), QMessageBox::Ok,
                                    QMessageBox::NoButton, QPixmap());
        return;
    }
    if (cloudDlg_) {
        cloudDlg_->raise();
        cloudDlg_->activateWindow();
        return;
    }
    // The dialog deletes itself on close, which clears the QPointer so that the next call builds a
    // fresh one. It is placed 50 by 40 pixels from this window's top-left corner in screen
    // coordinates.
    auto* dialog = new MyCloudDlg(this, team, nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    cloudDlg_ = dialog;
    // The dialog can stay open after sending starts, so files it attaches are dropped while
    // sending_ is set.
    connect(dialog, &MyCloudDlg::sig_cloudAttach, this, [this](QVector<file_info> files) {
        if (!sending_)
            AddCloudFiles(files);
    });
    dialog->move(mapToGlobal(QPoint(0, 0)) + QPoint(50, 40));
    dialog->show();
}

void NewNoteWidget::ShowCaptureWidget()
{
    if (sending_)
        return;
    if (!captureWidget_) {
        // The capture widget has no parent. It is built once, reused while it lives, and deletes
        // itself on close.
        auto* capture = new ScreenCaptureWidget();
        capture->setAttribute(Qt::WA_DeleteOnClose);
        captureWidget_ = capture;
        connect(capture, &ScreenCaptureWidget::sig_CaptureImage, this, &NewNoteWidget::OnAttatchImage);
    }
    captureWidget_->show();
    captureWidget_->activateWindow();
}

void NewNoteWidget::OnAttatchImage(QPixmap captureImage)
{
    // A null capture is ignored; the user setting decides between the preview dialog and adding
    // the picture straight away.
    if (captureImage.isNull())
        return;
    UserConfig* config = UserConfig::GetInstance();
    if (config && config->PreViewChattImage())
        ShowPreviewDlg(captureImage);
    else
        OnSendImageFile(captureImage);
}

void NewNoteWidget::ShowPreviewDlg(QPixmap& pixmap)
{
    // Closing any open preview first keeps a single one on screen; its sig_send leads to
    // OnSendImageFile.
    if (previewDlg_)
        previewDlg_->close();
    auto* preview = new PreViewDlg(pixmap, this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(QStringLiteral("%1").arg(tr("image transfer")));
    previewDlg_ = preview;
    connect(preview, &PreViewDlg::sig_send, this, &NewNoteWidget::OnSendImageFile);
    preview->show();
}

void NewNoteWidget::OnSendImageFile(QPixmap captureImage)
{
    // Adds the picture as a local file. It is first watermarked with a footer when the edition
    // asks for it, then saved as a PNG in the clip folder. Without an edition the name is
    // "Holvik_" followed by a timestamp name. A failed save drops the picture without a message.
    if (captureImage.isNull() || RefusedWhileSending())
        return;
    const EditionConfig* edition = EditionConfig::GetInstance();
    if (edition && edition->imageWatermark_) {
        const QPixmap watermark = CommonUtil::LoadScaledPixmap(
            QStringLiteral(":/Holvik/image/%1/watermark.png").arg(edition->GetResourceFolder()));
        captureImage = CommonUtil::ComposeImageWithFooter(captureImage, watermark);
    }
    const QString name = QStringLiteral("%1/%2_%3.png")
                             .arg(CommonUtil::GetClipFolder(),
                                  edition ? edition->GetApplicationName() : QStringLiteral("Holvik"),
                                  CommonUtil::MakeTimestampName());
    if (!captureImage.save(name))
        return;
    bool duplicate = false;
    ui_.fileListWidget_->AddLocalFile(name, duplicate);
    emit ui_.fileListWidget_->sig_Show();
    emit ui_.fileListWidget_->sig_NeedToAdjust();
}
