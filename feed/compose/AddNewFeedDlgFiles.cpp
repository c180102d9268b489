// The post composer's attachments: the area and its counts, the file dialog, drops, the personal
// cloud, the document-store folder of one edition, screen captures and pasted pictures.

#include "feed/compose/AddNewFeedDlg.h"

#include "api/TeamRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilShell.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "chat/ImageAttachList.h"
#include "feed/compose/ComposerStyle.h"
#include "feed/list/FeedHost.h"
#include "image/PreViewDlg.h"
#include "image/ScreenCaptureWidget.h"
#include "org/TeamPool.h"
#include "storage/MyCloudDlg.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinToggleButton.h"
#include "widgets/TabCountButton.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace {
// A drag counts as coming from the personal cloud only when it carries this item-list format and
// its source is the open cloud dialog's file tree; dragEnterEvent and dropEvent both apply that
// same test.
const QString kItemListFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");
}

// ---- the area

void AddNewFeedDlg::OnImageWidgetToggled()
{
    // The list is laid out and asked to adjust before the area's visibility flips, so it appears
    // at its current content height; visibility is set to the inverse of isHidden, so each call
    // toggles it.
    ui_.imageList_->doItemsLayout();
    emit ui_.imageList_->sig_NeedToAdjust();
    ui_.imageWidget_->setVisible(ui_.imageWidget_->isHidden());
    ui_.imageWidgetToggleBtn_->update();
}

void AddNewFeedDlg::OnShowListWidget()
{
    // The area is opened through the toggle so the toggle button repaints too; a call while the
    // area is shown never hides it, and the size request is sent either way.
    if (ui_.imageWidget_->isHidden())
        OnImageWidgetToggled();
    emit ui_.imageList_->sig_NeedToAdjust();
}

void AddNewFeedDlg::AdjustControl()
{
    // Example: a content height of 500 with the scaled cap at 300 pins the area at exactly 300
    // (minimum and maximum equal); a content height of 0 leaves the area's height as it was.
    const int height = ui_.imageList_->GetContentHeight();
    if (height > 0) {
        const int capped = qMin(height, DpiUtil::Scale(ComposerStyle::kAttachAreaMaxHeight));
        ui_.imageWidget_->setMinimumHeight(capped);
        ui_.imageWidget_->setMaximumHeight(capped);
        ui_.imageList_->doItemsLayout();
    }
    // With the cloud button shown, the counts are split: the image button shows local files and
    // the cloud button shows server files; otherwise the image button counts every item.
    // isVisibleTo(this) gives the same answer before the window itself is shown.
    if (ui_.cloudButton_->isVisibleTo(this)) {
        ui_.imageButton_->SetCount(ui_.imageList_->GetLocalFileCount());
        ui_.cloudButton_->SetCount(ui_.imageList_->GetServerFileCount());
    } else {
        ui_.imageButton_->SetCount(ui_.imageList_->count());
    }
    ui_.imageButton_->update();
    ui_.cloudButton_->update();
    ui_.inputWidget_->update();
}

// ---- files from this computer

void AddNewFeedDlg::OnImageButtonClicked()
{
    // Nothing is added while a post runs, since the upload queue was fixed when posting began.
    if (posting_)
        return;
    if (ui_.imageList_->SelectFiles())
        emit ui_.imageList_->sig_Show();
}

void AddNewFeedDlg::dragEnterEvent(QDragEnterEvent* event)
{
    // Only copy drags are taken; dropEvent repeats the check on the drop action.
    if (event->proposedAction() != Qt::CopyAction) {
        event->ignore();
        return;
    }
    const QMimeData* data = event->mimeData();
    // A drag from the cloud tree carries no URLs, so it is accepted through this source test
    // instead.
    const bool fromCloud = data->hasFormat(kItemListFormat) && cloudDlg_ && cloudDlg_->GetFileTree() &&
                           event->source() == cloudDlg_->GetFileTree();
    if (data->hasUrls() || fromCloud)
        event->acceptProposedAction();
    else
        event->ignore();
}

void AddNewFeedDlg::dropEvent(QDropEvent* event)
{
    if (event->dropAction() != Qt::CopyAction)
        return;
    const QMimeData* data = event->mimeData();
    if (data->hasUrls()) {
        QList<QUrl> urls = data->urls();
        // The URLs are sorted with QUrl's ordering and handed on through sig_DropFile rather than
        // being attached here.
        std::sort(urls.begin(), urls.end());
        event->acceptProposedAction();
        emit sig_DropFile(urls);
        return;
    }
    if (data->hasFormat(kItemListFormat) && cloudDlg_ && cloudDlg_->GetFileTree() &&
        event->source() == cloudDlg_->GetFileTree()) {
        bool folder = false;
        // GetSelectedFiles reports through folder whether the selection held a folder; the notice
        // is shown, and the returned files are still attached afterwards.
        QVector<file_info> files = cloudDlg_->GetSelectedFiles(folder);
        event->acceptProposedAction();
        // The box runs its own event loop, during which this delete-on-close window may close and
        // be destroyed, so the guard is tested before any member is touched.
        const QPointer<AddNewFeedDlg> alive(this);
        if (folder)
            MsgBox::InformationWithIcon(this, tr("Notice"), tr("Folders can not be added."), QMessageBox::Ok,
                                        QMessageBox::NoButton, QPixmap());
        if (!alive)
            return;
        OnCloudAttach(files);
    }
    // Reached for the cloud case and for data that matched neither branch.
    QWidget::dropEvent(event);
}

void AddNewFeedDlg::OnEditDropFile(QList<QUrl>& urls)
{
    if (posting_)
        return;
    QStringList paths;
    bool folder = false;
    for (const QUrl& url : qAsConst(urls)) {
        // Only local files count; remote URLs are skipped with no message.
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // A link would be checked against the limits under its own size, not its target's.
        if (info.isSymLink() || !info.exists())
            continue;
        // Example: a drop of two files and one folder shows one folder notice and still adds the
        // two files.
        if (info.isDir())
            folder = true;
        else
            paths << info.absoluteFilePath();
    }
    if (folder) {
        const QPointer<AddNewFeedDlg> alive(this);
        MsgBox::InformationWithIcon(this, tr("Notice"), tr("Folders can not be added."), QMessageBox::Ok,
                                    QMessageBox::NoButton, QPixmap());
        if (!alive)
            return;
    }
    // Reached when the drop held only links, folders, missing paths or remote URLs.
    if (paths.isEmpty())
        return;
    ui_.imageList_->AddLocalFiles(paths);
    emit ui_.imageList_->sig_Show();
}

// ---- the personal cloud and the document store

void AddNewFeedDlg::OnCloudButtonClicked()
{
    // In this edition type the button opens the document-store folder in the system file browser
    // instead of the cloud picker, and this branch runs even while posting.
    if (EditionConfig* edition = EditionConfig::GetInstance(); edition && edition->editionType_ == 3) {
        FeedHost* host = Host();
        if (!host || !host->CanUseDocumentStore()) {
            MsgBox::Information(this, tr("Confirm"), tr("You do not have permission."));
            return;
        }
        UserConfig* config = UserConfig::GetInstance();
        // The folder comes from the user's setting for this key; with no config, the key's
        // translated text itself is used as the path.
        QString folder = config ? config->VornPathTarget(tr("VornDefaultPath")) : tr("VornDefaultPath");
        CommonUtil::RemoveTrailingSlash(folder);
        if (!CommonUtil::OpenExplorerAtPath(folder))
            MsgBox::Information(this, tr("Confirm"), tr("Failed to open vorn folder.\nIn Preferences Please check the path."));
        return;
    }
    if (posting_)
        return;
    // The picker is opened for the selected group's team, so a group must be chosen first;
    // feedgroup 0 is the "Select group." entry.
    const feedgroups_info group = SelectedGroup();
    if (group.feedgroup == 0) {
        MsgBox::InformationWithIcon(this, tr("Notice"), tr("Please select feed group."), QMessageBox::Ok,
                                    QMessageBox::NoButton, QPixmap());
        return;
    }
    // There is only one picker at a time: a second click brings the open one to the front.
    if (cloudDlg_) {
        cloudDlg_->raise();
        cloudDlg_->activateWindow();
        return;
    }
    // It is parented to the composer, so Qt deletes it with the composer; the Qt::Window flag
    // still makes it a window of its own.
    auto* dialog = new MyCloudDlg(this, group.team, this);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::Window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    cloudDlg_ = dialog;
    // The lambda takes its own copy of the vector, because OnCloudAttach wants a non-const
    // reference.
    connect(dialog, &MyCloudDlg::sig_cloudAttach, this, [this](QVector<file_info> files) { OnCloudAttach(files); });
    if (FeedHost* host = Host())
        host->ConnectFeedTabClose(dialog);
    dialog->show();
    // The picker is moved after show, to an offset from the composer's top-left corner in screen
    // coordinates.
    dialog->move(mapToGlobal(QPoint(0, 0)) + ComposerStyle::CloudPickerOffset());
}

void AddNewFeedDlg::OnCloudAttach(QVector<file_info>& files)
{
    if (posting_)
        return;
    if (ui_.imageList_->AddServerFiles(files))
        emit ui_.imageList_->sig_Show();
}

// ---- captures and pictures

void AddNewFeedDlg::OnCaptureButtonClicked()
{
    if (posting_)
        return;
    // One capture widget is reused; a new one is built only after the earlier one closed, because
    // delete-on-close clears the QPointer.
    if (!captureWidget_) {
        // It has no parent, so it is a top-level window; using this as the connection's context
        // drops the connection once the composer is destroyed.
        auto* capture = new ScreenCaptureWidget();
        capture->setAttribute(Qt::WA_DeleteOnClose);
        captureWidget_ = capture;
        connect(capture, &ScreenCaptureWidget::sig_CaptureImage, this, &AddNewFeedDlg::OnCaptureImage);
    }
    captureWidget_->show();
    captureWidget_->activateWindow();
}

void AddNewFeedDlg::OnCaptureImage(QPixmap captureImage)
{
    if (captureImage.isNull())
        return;
    UserConfig* config = UserConfig::GetInstance();
    // The preview is shown unless the user turned it off; with no config the preview is shown.
    if (!config || config->PreViewChattImage())
        ShowImagePreview(captureImage);
    else
        AttachCapturedImage(captureImage);
}

void AddNewFeedDlg::ShowImagePreview(QPixmap& image)
{
    // The QPointer is cleared at once, because close on a delete-on-close window only deletes it
    // later, and the new preview must take its place.
    if (previewDlg_) {
        previewDlg_->close();
        previewDlg_ = nullptr;
    }
    const feedgroups_info group = SelectedGroup();
    QString groupName;
    QString teamName;
    // Example: a group "Design" in team "Core" gives the title "image transfer (Design [Core])";
    // if either name is missing, the plain title is used.
    if (group.team != 0 || group.feedgroup != 0) {
        groupName = group.groupname;
        if (const team_info* team = TeamPool::GetTeam(group.team))
            teamName = team->name;
    }
    auto* preview = new PreViewDlg(image, this);
    if (!groupName.isEmpty() && !teamName.isEmpty())
        preview->setWindowTitle(QStringLiteral("%1 (%2 [%3])").arg(tr("image transfer"), groupName, teamName));
    else
        preview->setWindowTitle(tr("image transfer"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    previewDlg_ = preview;
    // A confirmed preview comes back through the capture path, so the edition's watermark applies
    // to it as well.
    connect(preview, &PreViewDlg::sig_send, this, [this](QPixmap pixmap) { AttachCapturedImage(pixmap); });
    if (FeedHost* host = Host())
        host->ConnectFeedTabClose(preview);
    preview->show();
}

void AddNewFeedDlg::AttachCapturedImage(QPixmap& image)
{
    if (image.isNull() || posting_)
        return;
    // The work is done on a copy; the watermark is added as a footer only in editions with
    // imageWatermark_ set.
    QPixmap picture = image;
    const EditionConfig* edition = EditionConfig::GetInstance();
    if (edition && edition->imageWatermark_) {
        const QPixmap watermark = CommonUtil::LoadScaledPixmap(
            QStringLiteral(":/Holvik/image/%1/watermark.png").arg(edition->GetResourceFolder()));
        picture = CommonUtil::ComposeImageWithFooter(picture, watermark);
    }
    // A failed save attaches nothing and shows no message.
    SaveAndAttach(picture);
}

void AddNewFeedDlg::OnAttachImage(QPixmap& pix)
{
    // Pasted pictures skip the watermark and go straight to the clip folder.
    if (!pix.isNull() && !posting_)
        SaveAndAttach(pix);
}

bool AddNewFeedDlg::SaveAndAttach(const QPixmap& image)
{
    const QString folder = CommonUtil::GetClipFolder();
    if (folder.isEmpty())
        return false;
    const EditionConfig* edition = EditionConfig::GetInstance();
    // The file name is the application name (a fixed name when there is no edition config) plus a
    // timestamp name, saved as PNG.
    const QString path = QStringLiteral("%1/%2_%3.png")
                             .arg(folder, edition ? edition->GetApplicationName() : QStringLiteral("Holvik"),
                                  CommonUtil::MakeTimestampName());
    // Created owner-only before any byte of the picture is written.
    QFile file(path);
    // NewOnly makes the open fail when a file of that name already exists, so a second picture
    // with the same timestamp name is refused instead of overwriting the first.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!image.save(&file, "PNG")) {
        // A failed encode deletes the half-written file, so nothing is left in the folder and
        // nothing is recorded.
        file.remove();
        return false;
    }
    file.close();
    // Only files that were saved whole are listed, for RemoveClipFiles after a post and at close.
    clipFiles_ << path;
    bool duplicate = false;
    ui_.imageList_->AddLocalFile(path, duplicate);
    emit ui_.imageList_->sig_Show();
    return true;
}
