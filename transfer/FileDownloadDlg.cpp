/*
 * A dialog that downloads a list of attachment files into a folder, one file after another, and
 * shows the file name, a file counter and a progress bar, all painted by hand. SetDownloadInfo
 * cleans up the names, SetDownloadPath then sets the folder and the file count, and after that the
 * first show starts DownloadNextFile. DownloadNextFile takes the next pending file, picks a target
 * path and starts Holvikapi::get_file, with one callback for progress and one for the end.
 * Finished results are queued and handled later by ProcessResults and HandleResult, which start
 * the next file, finish the download or show a message box. Cancel, Escape and the close box first
 * only set cancelRequested_, which the progress callback passes back as the transfer's cancel
 * flag; a second press ends the dialog.
 */
#include "transfer/FileDownloadDlg.h"

#include "api/ApiCallToTransfer.h"
#include "api/Holvikapi.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "platform/DesktopShell.h"
#include "transfer/P2P_TransferHost.h"
#include "transfer/TransferStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

namespace DS = FileDownloadStyle;

namespace {

// Makes a skinned button of a fixed size with the given object name, and sets its disabled text
// colour.
QSkinButton* NewButton(QWidget* parent, const char* name, const QSize& size)
{
    auto* button = new QSkinButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    KitStyle::ApplySkin(button, DS::ButtonSkin());
    button->SetDisabledTextColor(DS::DisabledButtonText());
    return button;
}

}  // namespace

// The event filters route the label's and the bar's paint events to eventFilter, and
// ScaleWidgetTree runs last so it covers the finished form; the file-open button stays disabled
// until OnDownloadComplete.
FileDownloadDlg::FileDownloadDlg(QWidget* parent)
    : QDialog(parent)
    , api_(std::make_unique<Holvikapi>())
{
    BuildForm();
    openDirButton_->setText(tr("OpenFolder"));
    openFileButton_->setText(tr("FileOpen"));
    cancelButton_->setText(tr("Cancel"));
    openFileButton_->setEnabled(false);
    connect(openDirButton_, &QAbstractButton::clicked, this, &FileDownloadDlg::OnFolderOpenButtonClicked);
    connect(openFileButton_, &QAbstractButton::clicked, this, &FileDownloadDlg::OnFileOpenButtonClicked);
    connect(cancelButton_, &QAbstractButton::clicked, this, &FileDownloadDlg::OnCancelButtonClicked);
    labelWidget_->installEventFilter(this);
    progressBar_->installEventFilter(this);
    DpiUtil::ScaleWidgetTree(this);
}

FileDownloadDlg::~FileDownloadDlg()
{
    // The request ends first: no report reaches a window being destroyed.
    api_.reset();
}

// Stacks three rows: the label, the progress bar row and the button row; the buttons sit centred
// between two expanding spacers.
void FileDownloadDlg::BuildForm()
{
    setObjectName(QStringLiteral("FileDownloadDlg"));
    resize(DS::WindowSize());
    // Minimum size equals the starting size and the vertical policy is fixed, so the window can
    // only grow wider.
    setMinimumSize(DS::WindowSize());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QDialog#FileDownloadDlg{ background-color: %1; }").arg(KitStyle::Sheet(DS::Background())));
    setWindowTitle(tr("Save Attachment"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(1, 0, 1, 1);

    labelWidget_ = new QWidget(this);
    labelWidget_->setObjectName(QStringLiteral("labelWidget_"));
    labelWidget_->setMinimumHeight(DS::kLabelMinHeight);
    verticalLayout->addWidget(labelWidget_);

    auto* barRow = new QWidget(this);
    barRow->setObjectName(QStringLiteral("widget"));
    barRow->setFixedHeight(DS::kBarRowHeight);
    auto* barLayout = new QHBoxLayout(barRow);
    barLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    barLayout->setSpacing(5);
    barLayout->setContentsMargins(15, 5, 15, 5);
    progressBar_ = new QProgressBar(barRow);
    progressBar_->setObjectName(QStringLiteral("progressBar_"));
    progressBar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    progressBar_->setMinimumSize(DS::BarMinSize());
    progressBar_->setMaximumHeight(DS::BarMinSize().height());
    // The bar always holds a percentage from 0 to 100.
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(progressBar_);
    verticalLayout->addWidget(barRow);

    auto* buttonWidget = new QWidget(this);
    buttonWidget->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget->setFixedHeight(DS::kButtonRowHeight);
    auto* buttons = new QHBoxLayout(buttonWidget);
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSpacing(10);
    buttons->setContentsMargins(0, 20, 0, 20);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    openDirButton_ = NewButton(buttonWidget, "openDirButton_", DS::FolderButtonSize());
    openFileButton_ = NewButton(buttonWidget, "openFileButton_", DS::FolderButtonSize());
    cancelButton_ = NewButton(buttonWidget, "cancelButton_", DS::CancelButtonSize());
    buttons->addWidget(openDirButton_);
    buttons->addWidget(openFileButton_);
    buttons->addWidget(cancelButton_);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(buttonWidget);
}

// ---- the request ----

void FileDownloadDlg::SetDownloadInfo(file_download_info info)
{
    info_ = std::move(info);
    // Each name becomes one component inside the folder: separators too become "_", so
    // "a/b:c?.txt" is saved as "a_b_c_.txt", and "", "." and ".." are refused.
    for (file_info& file : info_.files)
        file.name = CommonUtil::SafeFileName(file.name);
    // In open mode the folder and file-open buttons are hidden, because the file opens by itself
    // once the download is complete.
    if (info_.open) {
        openDirButton_->hide();
        openFileButton_->hide();
        setWindowTitle(tr("Open File"));
    }
    update();
}

// Must run after SetDownloadInfo, because it reads info_.files; fileCount_ is set even when the
// folder then turns out to be invalid. It returns false for an empty list or a path that is not a
// directory.
bool FileDownloadDlg::SetDownloadPath(const QString& folder)
{
    if (info_.files.isEmpty())
        return false;
    fileCount_ = info_.files.size();
    // With more than one file, DownloadedPath would only name the last one, so opening a single
    // file is not offered.
    if (fileCount_ > 1)
        openFileButton_->hide();
    if (!QFileInfo(folder).isDir())
        return false;
    folder_ = folder;
    return true;
}

// The first download is started from the event loop so that showing finishes first, and clearing
// the flag stops a later show from starting it again.
void FileDownloadDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!startOnShow_)
        return;
    startOnShow_ = false;
    QTimer::singleShot(0, this, &FileDownloadDlg::DownloadNextFile);
}

void FileDownloadDlg::DownloadNextFile()
{
    if (info_.files.isEmpty())
        return;
    // takeFirst removes the file from the pending list, so info_.files.size() is the number of
    // files still waiting, which CounterText uses.
    const file_info file = info_.files.takeFirst();
    const QString target = CommonUtil::MakeUniqueFilePath(folder_, file.name);
    // The label shows the file name of the final target path, not file.name.
    fileName_ = QFileInfo(target).fileName();
    received_ = 0;
    total_ = 0;
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    labelWidget_->update();
    // A file whose owner equals kAllOnesId ends the whole dialog; cancelRequested_ is set first so
    // that close() really closes and is not turned into a cancel request.
    if (file.owner == kAllOnesId) {
        cancelRequested_ = true;
        MsgBox::InformationWithIcon(this, tr("FileDownload"), tr("The original file is deleted or unavailable."),
                                    QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        close();
        return;
    }
    get_file_Arg arg;
    arg.team = info_.team;
    arg.id = file.id;
    arg.msg = file.msg;
    arg.feed = file.feed;
    arg.reply = file.reply;
    arg.note = file.note;
    arg.path = target;
    arg.info = file;
    // A snapshot of the number of results seen, taken so that a report made during the refused
    // call can be spotted below.
    const int seen = resultsSeen_;
    if (ApiCallTo(api_.get(), &Holvikapi::get_file, arg, this, &FileDownloadDlg::OnGetFileProgress, this,
                  &FileDownloadDlg::OnGetFileFinished))
        return;
    // Refused after reporting (the temporary file could not be made): that report counts, once.
    if (resultsSeen_ != seen)
        return;
    // Same as above: cancelRequested_ lets the close after the box go through.
    cancelRequested_ = true;
    MsgBox::Information(this, tr("FileDownload"), tr("File download is fail. Please try again."), QMessageBox::Ok);
    close();
}

// A static callback; the dialog comes in as context. inProgress_ makes a nested report return at
// once. For example, 512 of 2048 bytes gives 25; with a total of 0 the bar value is left as it
// was.
void FileDownloadDlg::OnGetFileProgress(void* context, QString, qint64 received, qint64 total, bool& cancel)
{
    auto* dialog = static_cast<FileDownloadDlg*>(context);
    if (!dialog || dialog->inProgress_)
        return;
    dialog->inProgress_ = true;
    dialog->received_ = received;
    dialog->total_ = total;
    dialog->progressBar_->setRange(0, 100);
    if (total != 0)
        dialog->progressBar_->setValue(int(received * 100 / total));
    dialog->labelWidget_->update();
    // This is the only place the cancel request reaches the transfer, so cancelling takes effect
    // at the next progress report.
    cancel = dialog->cancelRequested_;
    dialog->inProgress_ = false;
}

void FileDownloadDlg::OnGetFileFinished(const get_file_Ret& ret)
{
    // Counted here, synchronously, so DownloadNextFile can tell that a result already arrived
    // during its own call.
    ++resultsSeen_;
    results_.append(ret);
    // Boxes run their own loop: handle the answer once the library is done with it.
    QTimer::singleShot(0, this, &FileDownloadDlg::ProcessResults);
}

void FileDownloadDlg::ProcessResults()
{
    // Message boxes spin nested loops in which another queued ProcessResults can fire; handling_
    // makes that one return, and the outer loop picks up its results.
    if (handling_)
        return;
    handling_ = true;
    const QPointer<FileDownloadDlg> self(this);
    while (!results_.isEmpty()) {
        const get_file_Ret ret = results_.takeFirst();
        HandleResult(ret);
        // If the dialog was deleted while a box was open, it returns without touching any members.
        if (!self)
            return;
    }
    handling_ = false;
}

// Code 0 is success and 6 is cancellation, while 3, 404 and 406 get their own messages and any
// other code gets the generic one. The download only completes after a success on the last pending
// file.
void FileDownloadDlg::HandleResult(const get_file_Ret& ret)
{
    const QString name = ret.arg.info.name;
    switch (ret.http_result) {
    case 0:
        info_.done_files.append(ret.arg.info);
        if (info_.files.isEmpty())
            OnDownloadComplete();
        else
            DownloadNextFile();
        return;
    case 6:
        MsgBox::Information(this, tr("FileDownload"), tr("File download has been canceled."), QMessageBox::Ok);
        close();
        return;
    case 3:
        ShowBox(QStringLiteral("%1\n[ %2 ]").arg(tr("File Open is fail. Please try again."), name), false);
        break;
    case 404:
        ShowBox(QStringLiteral("%1\n[ %2 ]")
                    .arg(tr("File download is fail. This authorization may be missing or its contents will be deleted."), name),
                false);
        break;
    case 406:
        ShowBox(QStringLiteral("%1\n[ %2 ]").arg(tr("The original file has expired and cannot be loaded."), name), false);
        break;
    default:
        ShowBox(tr("File download is fail. Please try again."), false);
        break;
    }
    // A failed file is taken out of the total, so with 3 files and one failure the counter's total
    // becomes 2.
    --fileCount_;
    if (info_.files.isEmpty())
        close();
    else
        DownloadNextFile();
}

void FileDownloadDlg::ShowBox(const QString& text, bool withIcon)
{
    if (withIcon)
        MsgBox::InformationWithIcon(this, tr("FileDownload"), text, QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
    else
        MsgBox::Information(this, tr("FileDownload"), text, QMessageBox::Ok);
}

// Joins folder_ and the name of the most recently started file.
QString FileDownloadDlg::DownloadedPath() const
{
    QString path = folder_;
    CommonUtil::EnsureTrailingSlash(path);
    return path + fileName_;
}

void FileDownloadDlg::OnDownloadComplete()
{
    completed_ = true;
    // The bar is set to 100 only when the last progress report covered the whole file.
    if (received_ == total_)
        progressBar_->setValue(100);
    openFileButton_->setEnabled(true);
    cancelButton_->setText(tr("complete"));
    cancelButton_->update();
    labelWidget_->update();
    progressBar_->update();
    // The room learns which of its files the user has checked, where the edition asks for it.
    EditionConfig* edition = EditionConfig::GetInstance();
    P2P_TransferHost* host = P2P_TransferHost::Get();
    if (info_.room != 0 && edition && edition->downloadReceipts_ && host)
        host->PostFileCheckedMessage(info_.room, info_.done_files);
    // In save mode the user config decides whether the folder opens and whether the dialog closes
    // after kAfterCompletionMs; since completed_ is now true, OnCancelButtonClicked ends with
    // done(0).
    if (!info_.open) {
        UserConfig* config = UserConfig::GetInstance();
        if (config && config->DownFolderOpen())
            OpenDownloadFolder();
        if (config && config->CloseDownWnd())
            QTimer::singleShot(DS::kAfterCompletionMs, this, &FileDownloadDlg::OnCancelButtonClicked);
        return;
    }
    // Opened files are read-only for everybody and never executable.
    QFile::setPermissions(DownloadedPath(),
                          QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Cancel is disabled and the file opens by itself after the same delay.
    cancelButton_->setEnabled(false);
    QTimer::singleShot(DS::kAfterCompletionMs, this, &FileDownloadDlg::OnFileOpenButtonClicked);
}

// Returns true if either the content-sniffed or the extension-based MIME type inherits from a
// listed type, so subtypes match too, or if the file starts with "#!"; a file that can't be opened
// fails only that last check.
bool FileDownloadDlg::MayRunPrograms(const QString& path)
{
    static const QStringList kRunnable = {
        QStringLiteral("application/x-executable"), QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-pie-executable"), QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"), QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"), QStringLiteral("application/x-msi"),
        QStringLiteral("application/vnd.debian.binary-package"), QStringLiteral("application/x-rpm"),
        QStringLiteral("application/x-executable-script"), QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"), QStringLiteral("text/x-python3"), QStringLiteral("application/x-python-code"),
        QStringLiteral("application/javascript"), QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/x-appimage"), QStringLiteral("application/x-flatpak"),
        QStringLiteral("application/vnd.snap"), QStringLiteral("application/x-bat"),
    };
    const QMimeDatabase db;
    auto runnable = [](const QMimeType& type) {
        for (const QString& name : kRunnable) {
            if (type.inherits(name))
                return true;
        }
        return false;
    };
    if (runnable(db.mimeTypeForFile(path, QMimeDatabase::MatchContent)) ||
        runnable(db.mimeTypeForFile(path, QMimeDatabase::MatchExtension)))
        return true;
    // A script names its interpreter on the first line, whatever its name says.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "#!";
}

// A single file is shown selected in the file manager; with several files the folder is opened.
void FileDownloadDlg::OpenDownloadFolder()
{
    if (fileCount_ == 1)
        DesktopShell::GetInstance()->ShowItem(DownloadedPath());
    else
        DesktopShell::GetInstance()->OpenUrl(QUrl::fromLocalFile(folder_));
}

// ---- buttons ----

void FileDownloadDlg::OnCancelButtonClicked()
{
    if (completed_ || cancelRequested_) {
        done(0);
        return;
    }
    cancelRequested_ = true;
    labelWidget_->update();
    cancelButton_->setText(tr("ok"));
    cancelButton_->update();
}

// After completion this ends the dialog before opening the folder; before completion the folder
// opens and the dialog stays.
void FileDownloadDlg::OnFolderOpenButtonClicked()
{
    if (folder_.isEmpty())
        return;
    if (completed_)
        done(0);
    OpenDownloadFolder();
}

// The dialog is hidden before the question, so the box has no parent; the dialog ends whatever the
// answer, and the file is opened only if the answer is not No.
void FileDownloadDlg::OnFileOpenButtonClicked()
{
    if (folder_.isEmpty())
        return;
    const QString path = DownloadedPath();
    const bool ask = MayRunPrograms(path);
    hide();
    if (ask && MsgBox::Question(nullptr, tr("Notice"), tr("This file can run programs on your computer. Open it anyway?"),
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        done(0);
        return;
    }
    done(0);
    DesktopShell::GetInstance()->OpenUrl(QUrl::fromLocalFile(path));
}

// ---- closing ----

void FileDownloadDlg::closeEvent(QCloseEvent* event)
{
    if (!completed_ && !cancelRequested_) {
        event->ignore();
        OnCancelButtonClicked();
        return;
    }
    if (CommonUtil::CloseActiveModalChild(this)) {
        event->ignore();
        QTimer::singleShot(DS::kCloseRetryMs, this, &QWidget::close);
        return;
    }
    QDialog::closeEvent(event);
}

// Escape goes through the same two-step cancel as the Cancel button.
void FileDownloadDlg::reject()
{
    if (completed_ || cancelRequested_)
        QDialog::reject();
    else
        OnCancelButtonClicked();
}

// ---- painting ----

QString FileDownloadDlg::CounterText() const
{
    if (fileCount_ <= 1)
        return QString();
    return QStringLiteral("(%1/%2)").arg(fileCount_ - info_.files.size()).arg(fileCount_);
}

int FileDownloadDlg::ProgressValue() const
{
    return progressBar_->value();
}

// For one file only the name is drawn, centred. For several files the rectangle returned for the
// name places the counter below it, kCounterGap scaled pixels lower.
void FileDownloadDlg::PaintLabel()
{
    QPainter painter(labelWidget_);
    const int inset = DpiUtil::Scale(DS::kLabelInset);
    const QRect area = labelWidget_->rect().adjusted(inset, 0, -inset, 0);
    if (fileCount_ <= 1) {
        CommonUtil::DrawText(&painter, area, Qt::AlignCenter, fileName_, DS::kPointSize, true, DS::NameText(), true);
        return;
    }
    const QRect name = CommonUtil::DrawText(&painter, area, Qt::AlignCenter, fileName_, DS::kPointSize, true,
                                            DS::NameText(), true, true);
    QRect counter = labelWidget_->rect();
    counter.setTop(name.bottom() + DpiUtil::Scale(DS::kCounterGap));
    CommonUtil::DrawText(&painter, counter, Qt::AlignHCenter | Qt::AlignTop, CounterText(), DS::kPointSize, false,
                         DS::CounterText());
}

void FileDownloadDlg::PaintBar()
{
    QPainter painter(progressBar_);
    const QRect area = progressBar_->rect();
    painter.fillRect(area, DS::BarBack());
    const int value = progressBar_->value();
    const double width = area.right() - area.left() + 1;
    // With a width of 200, a maximum of 100 and a value of 37, right is left + 74 - 1; a value of
    // 0 puts right before left, so nothing is filled, and qMax guards against a maximum of 0.
    const int right = area.left() + int(value * (width / qMax(1, progressBar_->maximum()))) - 1;
    if (right >= area.left())
        painter.fillRect(QRect(QPoint(area.left(), area.top()), QPoint(right, area.bottom())), DS::BarFill());
    CommonUtil::DrawText(&painter, area, Qt::AlignCenter, QStringLiteral("%1%").arg(value), DS::kPointSize, false,
                         DS::BarText());
}

// Paint events for the label and the bar are consumed here, so their default painting never runs.
bool FileDownloadDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        if (watched == labelWidget_) {
            PaintLabel();
            return true;
        }
        if (watched == progressBar_) {
            PaintBar();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
