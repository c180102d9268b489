// The reply input's one attachment: the file dialog, dropped files, the cloud picker and drags out
// of it, captured and pasted pictures (through the drawing preview when the user wants it), and
// the document-store folder of edition type 3.

#include "feed/detail/DetailReplyInput.h"

#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilShell.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "feed/detail/DetailReplyItemWidget.h"
#include "feed/detail/FeedFileList.h"
#include "feed/list/FeedHost.h"
#include "image/PreViewDlg.h"
#include "login/AgreementDlg.h"
#include "org/TeamPool.h"
#include "api/TeamRecords.h"
#include "storage/MyCloudDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/FileChooser.h"
#include "widgets/MsgBox.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QFileDialog>

#include <algorithm>

namespace {
const QString kItemListFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");

// Compares a run of digits as a number: shorter (after leading zeros) is smaller.
int CompareDigits(const QString& a, int& i, const QString& b, int& j)
{
    int ai = i, bj = j;
    while (i < a.size() && a.at(i).isDigit())
        ++i;
    while (j < b.size() && b.at(j).isDigit())
        ++j;
    // Leading zeros are skipped, but the last digit of a run always stays, so "000" counts as "0".
    // For example, "007" against "7" moves ai onto the 7, and both runs then have length 1.
    while (ai < i - 1 && a.at(ai) == QLatin1Char('0'))
        ++ai;
    while (bj < j - 1 && b.at(bj) == QLatin1Char('0'))
        ++bj;
    // A run with fewer significant digits is the smaller number. So "9" sorts before "10" without
    // any conversion, and runs longer than any integer type still compare correctly.
    if (i - ai != j - bj)
        return (i - ai) < (j - bj) ? -1 : 1;
    // When the runs have equal length, comparing the digit characters gives numeric order. Equal
    // values such as "007" and "7" give 0, which the caller treats as a tie.
    const int order = QStringRef(&a, ai, i - ai).compare(QStringRef(&b, bj, j - bj));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
}  // namespace

// Orders strings case-insensitively, with each run of digits compared by its value, so "file2"
// comes before "file10". dropEvent uses it to sort the dropped URLs.
bool DetailReplyInput::NaturalLess(const QString& a, const QString& b)
{
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // When both strings are at a digit, the whole runs are compared as numbers, and
        // CompareDigits moves i and j past them.
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const int order = CompareDigits(a, i, b, j);
            if (order != 0)
                return order < 0;
            // The numbers are equal, so the loop goes on. The indexes were already moved, so no
            // increment is needed here.
            continue;
        }
        const QChar x = a.at(i).toLower();
        const QChar y = b.at(j).toLower();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    // When one string runs out, the one with fewer characters left is less, so a prefix sorts
    // first. Equal strings give false, keeping the strict ordering that stable_sort needs. For
    // example, "a01" against "a1" ties on the number, both end, and the result is false.
    return (a.size() - i) < (b.size() - j);
}

// When the input sits inside a reply row, that row recomputes its height, and the height includes
// this input. Otherwise the input fits its own file rows through FitFileRows.
void DetailReplyInput::ReLayOutHostRow()
{
    if (auto* row = qobject_cast<DetailReplyItemWidget*>(parentWidget()))
        row->AdjustHeight();
    else
        FitFileRows();
}

void DetailReplyInput::HideFiles()
{
    fileList_->Clear();
    fileList_->hide();
    ReLayOutHostRow();
}

void DetailReplyInput::ShowFiles(const QVector<file_info>& files, const QString& localPath)
{
    // Painting is off while the list is rebuilt. The items are laid out before GetListHeight is
    // read, so the fixed height counts the new rows.
    fileList_->setUpdatesEnabled(false);
    fileList_->Clear();
    for (const file_info& file : files)
        fileList_->AddFile(file, localPath);
    fileList_->doItemsLayout();
    fileList_->setFixedHeight(fileList_->GetListHeight());
    fileList_->setUpdatesEnabled(true);
    fileList_->show();
}

// Only the first path is used, because the input holds a single attachment. For dropped files this
// is the first after dropEvent's natural sort. An empty list does nothing.
void DetailReplyInput::AddLocalFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QString path = paths.first();
    const QFileInfo info(path);
    // Anything that is not a regular file, such as a folder, ends with a notice and attaches
    // nothing.
    if (!info.isFile()) {
        MsgBox::InformationWithIcon(window(), tr("Notice"), tr("Folders can not be added."), QMessageBox::Ok,
                                    QMessageBox::NoButton, QPixmap());
        return;
    }
    // When a file is already attached, any answer but Yes keeps the old one.
    if (fileList_->count() > 0 &&
        MsgBox::Question(window(), tr("Notice"), tr("Replace the file?"), QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes)
        return;
    // The row is built only from local file facts: the own user, the file name, the size and the
    // feed. The absolute path given to ShowFiles is what the submission later uploads as arg.path.
    file_info file;
    file.owner = MyUserIndex();
    file.name = info.fileName();
    file.size = quint64(info.size());
    file.feed = feed_;
    // ShowFiles clears the list first, so the new file replaces the old one.
    ShowFiles({file}, info.absoluteFilePath());
    ReLayOutHostRow();
}

// When the last row is removed, the list is hidden. Either way, the height is laid out again.
void DetailReplyInput::OnFileItemRemoved()
{
    if (fileList_->count() == 0)
        fileList_->hide();
    ReLayOutHostRow();
}

void DetailReplyInput::OnFileButtonClicked()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    // In edition type 3 the agreement must be accepted before each file dialog. If exec returns 0,
    // the dialog is not opened.
    if (edition && edition->editionType_ == 3) {
        AgreementDlg agreement(this);
        if (agreement.exec() == 0)
            return;
    }
    UserConfig* config = UserConfig::GetInstance();
    // The dialog opens in the last folder used, or in the downloads folder when none is stored or
    // there is no config.
    QString folder = config ? config->LastOpenDirPath() : QString();
    if (folder.isEmpty())
        folder = CommonUtil::GetDownloadsFolder();
    // "*": a file name need not have a suffix here.
    QFileDialog dialog(this, tr("Select Files"), folder, tr("Files(*)"));
    dialog.setOption(QFileDialog::ReadOnly);
    // The dialog takes one existing file only, which matches the single attachment.
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList chosen;
    // When Run returns false, nothing was chosen, and the stored folder stays unchanged.
    if (!FileChooser::Run(dialog, chosen))
        return;
    if (config)
        config->SetLastOpenDirPath(dialog.directory().absolutePath());
    // The input may have been disabled while the modal dialog ran, for example by a submission. In
    // that case the choice is dropped.
    if (inputEdit_->isEnabled())
        AddLocalFiles(chosen);
}

// Returns at once when the input is disabled. Otherwise the URLs become local paths, and the list
// may end up empty, in which case AddLocalFiles does nothing.
void DetailReplyInput::OnDropFile(QList<QUrl>& urls)
{
    if (!inputEdit_->isEnabled())
        return;
    QStringList files;
    CommonUtil::LocalFilesFromUrls(urls, files);
    // Desktop launchers are no files to send.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString& file) { return file.endsWith(QStringLiteral(".desktop")); }),
                files.end());
    AddLocalFiles(files);
}

// Needs both the item-list mime type and an open picker that recognises the drag as its own. With
// no picker open, such drops are never accepted.
bool DetailReplyInput::IsFromCloudTree(const QDropEvent* event) const
{
    return event->mimeData()->hasFormat(kItemListFormat) && cloudDlg_ &&
           cloudDlg_->IsCloudDrop(event->source(), event->mimeData());
}

void DetailReplyInput::dragEnterEvent(QDragEnterEvent* event)
{
    // Only copy drags are taken, and only while the input is enabled. Anything else shows the
    // no-drop cursor.
    if (!inputEdit_->isEnabled() || event->dropAction() != Qt::CopyAction) {
        event->ignore();
        return;
    }
    if (event->mimeData()->hasUrls() || IsFromCloudTree(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DetailReplyInput::dropEvent(QDropEvent* event)
{
    // No enabled check is made here, because OnDropFile and OnCloudAttach each check inputEdit_
    // themselves.
    if (event->dropAction() != Qt::CopyAction)
        return;
    if (event->mimeData()->hasUrls()) {
        QList<QUrl> urls = event->mimeData()->urls();
        std::stable_sort(urls.begin(), urls.end(),
                         [](const QUrl& a, const QUrl& b) { return NaturalLess(a.toString(), b.toString()); });
        // The drop is accepted before it is handled, since the handling may open modal boxes.
        event->acceptProposedAction();
        OnDropFile(urls);
        return;
    }
    if (IsFromCloudTree(event)) {
        // GetSelectedFiles sets folder when the selection held a folder. The notice is shown, but
        // the remaining files are still passed on. When they are empty, OnCloudAttach ignores
        // them.
        bool folder = false;
        QVector<file_info> files = cloudDlg_->GetSelectedFiles(folder);
        event->acceptProposedAction();
        if (folder)
            MsgBox::InformationWithIcon(window(), tr("Notice"), tr("Folders can not be added."), QMessageBox::Ok,
                                        QMessageBox::NoButton, QPixmap());
        OnCloudAttach(files);
    }
}

void DetailReplyInput::OnCloudButtonClicked()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    // In edition type 3 the cloud button opens the configured document-store folder in the file
    // manager instead of the cloud picker.
    if (edition && edition->editionType_ == 3) {
        if (!host_ || !host_->CanUseDocumentStore()) {
            MsgBox::Information(window(), tr("Confirm"), tr("You do not have permission."));
            return;
        }
        UserConfig* config = UserConfig::GetInstance();
        // Without a config the folder is empty. It then fails the isDir test and gets the failure
        // message.
        QString folder = config ? config->VornPathTarget(tr("VornDefaultPath")) : QString();
        CommonUtil::RemoveTrailingSlash(folder);
        // Only an existing folder goes to the file manager.
        if (!QFileInfo(folder).isDir() || !CommonUtil::OpenExplorerAtPath(folder))
            MsgBox::Information(window(), tr("Confirm"), tr("Failed to open vorn folder.\nIn Preferences Please check the path."));
        return;
    }
    // There is at most one picker per input. A second click brings the open one to the front.
    if (cloudDlg_) {
        cloudDlg_->raise();
        cloudDlg_->activateWindow();
        return;
    }
    auto* dialog = new MyCloudDlg(this, team_, nullptr);
    // The picker deletes itself when closed. Its destroyed signal reaches OnCloudDlgDestroyed, so
    // that cloudDlg_ no longer points at it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Single selection matches the input's one attachment.
    dialog->SetSingleSelection(true);
    cloudDlg_ = dialog;
    connect(dialog, &MyCloudDlg::sig_cloudAttach, this, [this](QVector<file_info> files) { OnCloudAttach(files); });
    connect(dialog, &QObject::destroyed, this, &DetailReplyInput::OnCloudDlgDestroyed);
    if (host_)
        host_->ConnectFeedTabClose(dialog);
    dialog->show();
}

void DetailReplyInput::OnCloudAttach(QVector<file_info>& files)
{
    // An empty selection, or a disabled input, changes nothing.
    if (files.isEmpty() || !inputEdit_->isEnabled())
        return;
    if (fileList_->count() > 0 &&
        MsgBox::Question(window(), tr("Notice"), tr("Replace the file?"), QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes)
        return;
    // Cloud files are shown with an empty local path, unlike the local files from AddLocalFiles.
    ShowFiles(files, QString());
    ReLayOutHostRow();
}

void DetailReplyInput::OnCaptureImage(QPixmap captureImage)
{
    if (captureImage.isNull() || !inputEdit_->isEnabled())
        return;
    UserConfig* config = UserConfig::GetInstance();
    // Pictures go through the preview when there is no config or the preview preference is set.
    // Otherwise they are saved and attached at once.
    if (!config || config->PreViewChattImage())
        ShowImagePreview(captureImage);
    else
        OnSendImageFile(captureImage);
}

void DetailReplyInput::ShowImagePreview(const QPixmap& image)
{
    // Only one preview exists at a time. The open one is let go before the new one is made.
    if (previewDlg_) {
        LetGoOf(previewDlg_);
        previewDlg_ = nullptr;
    }
    const team_info* team = TeamPool::GetTeam(team_);
    const QString teamName = team ? team->name : QString();
    auto* preview = new PreViewDlg(image, this);
    // The title shows "image transfer (group [team])" only when both names are known. Otherwise it
    // shows the bare phrase.
    if (!groupName_.isEmpty() && !teamName.isEmpty())
        preview->setWindowTitle(QStringLiteral("%1 (%2 [%3])").arg(tr("image transfer"), groupName_, teamName));
    else
        preview->setWindowTitle(tr("image transfer"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    previewDlg_ = preview;
    // The preview's send signal goes through OnSendImageFile, the same path a capture takes when
    // it skips the preview.
    connect(preview, &PreViewDlg::sig_send, this, [this](QPixmap pixmap) { OnSendImageFile(pixmap); });
    connect(preview, &QObject::destroyed, this, &DetailReplyInput::OnPreViewDlgDestroyed);
    if (host_)
        host_->ConnectFeedTabClose(preview);
    preview->show();
}

void DetailReplyInput::OnSendImageFile(QPixmap& pixmap)
{
    if (pixmap.isNull() || !inputEdit_->isEnabled())
        return;
    // The watermark is composed onto a local copy, so the caller's pixmap stays unchanged.
    QPixmap image = pixmap;
    const EditionConfig* edition = EditionConfig::GetInstance();
    if (edition && edition->imageWatermark_) {
        // The footer picture is loaded from the edition's resource folder and composed onto the
        // image as its footer.
        const QPixmap footer = CommonUtil::LoadScaledPixmap(
            QStringLiteral(":/Holvik/image/%1/watermark.png").arg(edition->GetResourceFolder()));
        image = CommonUtil::ComposeImageWithFooter(image, footer);
    }
    const QString folder = CommonUtil::GetClipFolder();
    // Without a clip folder, nothing is saved or attached, and no message is shown.
    if (folder.isEmpty())
        return;
    // The file name is "<clip folder>/<application name>_<timestamp>.png". "Holvik" is used as the
    // name when there is no edition config.
    const QString path = QStringLiteral("%1/%2_%3.png")
                             .arg(folder, edition ? edition->GetApplicationName() : QStringLiteral("Holvik"),
                                  CommonUtil::MakeTimestampName());
    // A failed save ends quietly, with nothing attached.
    if (!image.save(path))
        return;
    // Only the owner may read or write the saved picture.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // clipFiles_ lists the pictures this input wrote. The upload's finished callback deletes them
    // once the service has confirmed them.
    clipFiles_ << path;
    // The picture goes through AddLocalFiles like any chosen file, so the replace question applies
    // to it as well.
    AddLocalFiles({path});
}
