/*
 * Shows the files picked for an upload as icon tiles, each an ImageAttachListItem that is either a
 * server file, known by its id, or a local file, known by its path. Adding skips files already
 * listed and shows one notice per batch. Local pictures are decoded on the thread pool, and a
 * queued call brings each result back to the GUI thread. A click, meaning a press and release at
 * one spot, inside a tile's close box removes that tile unless uploading_ is set. sig_NeedToAdjust
 * follows changes that can alter the height GetContentHeight computes from the first tile.
 */
#include "chat/ImageAttachList.h"

#include "api/FileRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPaint.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "chat/ImageAttachListItem.h"
#include "chat/ImageAttachListItemDelegate.h"
#include "image/PixPool.h"
#include "login/AgreementDlg.h"
#include "widgets/AttachTransferRow.h"
#include "widgets/FileChooser.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyle>

namespace {

// Each tile's size hint: 74 wide, 110 high. GetContentHeight measures rows from the first tile's
// rectangle.
const QSize kEntrySize(74, 110);
// Progress bars run from 0 to 1000, so they move in steps of a tenth of a percent.
const int kProgressRange = 1000;

// Tooltips read as rich text when they look like markup: file names are shown as they are.
QString PlainToolTip(const QString& text)
{
    // WhiteSpaceNoWrap also keeps a long file name on one line.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

}  // namespace

ImageAttachList::ImageAttachList(QWidget* parent)
    : QListWidget(parent),
      delegate_(new ImageAttachListItemDelegate(this))
{
    setViewMode(QListView::IconMode);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setItemDelegate(delegate_);
    // The list's own click signal, raised in mouseReleaseEvent, drives tile removal.
    connect(this, &ImageAttachList::sig_Clicked, this, &ImageAttachList::OnClicked);
}

ImageAttachList::~ImageAttachList() = default;

ImageAttachListItem* ImageAttachList::Entry(int row) const
{
    // dynamic_cast yields null for any item that is not an ImageAttachListItem, so each caller
    // tests the result.
    return dynamic_cast<ImageAttachListItem*>(item(row));
}

bool ImageAttachList::AddServerFiles(const QVector<file_info>& files)
{
    // Returns false only for an empty vector. It returns true even when every file was skipped or
    // already listed.
    if (files.isEmpty())
        return false;
    // Only thumbnails already in the picture pool: the list fetches nothing.
    const auto cached = [](const file_info& file, int size) {
        return PixPool::GetThumbPixmap(PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, size), true);
    };
    bool anyDuplicate = false;
    for (const file_info& file : files) {
        QPixmap thumbnail;
        // Thumbnails are looked up only for images whose owner is not -1. -1 marks a deleted file,
        // which gets a tooltip suffix instead.
        if (file.type == ImageAttachListItem::kImage && qint64(file.owner) != -1) {
            thumbnail = cached(file, 300);
            // The 300 size is tried first; 500 is used only if that is not cached.
            if (thumbnail.isNull())
                thumbnail = cached(file, 500);
        }
        bool duplicate = false;
        AddServerFile(file, thumbnail, duplicate);
        anyDuplicate = anyDuplicate || duplicate;
    }
    // Duplicates across the whole batch produce a single notice.
    if (anyDuplicate)
        ShowDuplicateNotice();
    emit sig_NeedToAdjust();
    return true;
}

void ImageAttachList::AddServerFile(const file_info& file, const QPixmap& thumbnail, bool& duplicate)
{
    // A file missing its name or id is dropped silently and does not count as a duplicate.
    if (file.name.isEmpty() || file.id.isEmpty())
        return;
    for (int row = 0; row < count(); ++row) {
        // Server files match by id against every existing tile.
        if (Entry(row) && Entry(row)->fileId_ == file.id) {
            duplicate = true;
            return;
        }
    }
    const qint64 owner = qint64(file.owner);
    auto* entry = new ImageAttachListItem;
    entry->SetServerFile(file.name, qint64(file.size), file.type, file.id, owner, thumbnail);
    AppendEntry(entry, owner == -1 ? file.name + tr(" (Deleted file)") : file.name);
}

void ImageAttachList::AddLocalFiles(const QStringList& paths)
{
    bool anyDuplicate = false;
    for (const QString& path : paths) {
        bool duplicate = false;
        AddLocalFile(path, duplicate);
        anyDuplicate = anyDuplicate || duplicate;
    }
    if (anyDuplicate)
        ShowDuplicateNotice();
}

void ImageAttachList::AddLocalFile(const QString& path, bool& duplicate)
{
    // Paths that do not exist are skipped without notice.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    for (int row = 0; row < count(); ++row) {
        const ImageAttachListItem* entry = Entry(row);
        // Paths compare as exact strings, so one file reached through a differently written path
        // is added again.
        if (entry && !entry->pathOrName_.isEmpty() && entry->pathOrName_ == path) {
            duplicate = true;
            return;
        }
    }
    const QFileInfo info(path);
    auto* entry = new ImageAttachListItem;
    entry->SetLocalFile(path, info.size(), CommonUtil::GetFileType(path));
    AppendEntry(entry, info.fileName());
    // Only entries whose picture is still pending are sent for decoding.
    if (entry->PicturePending())
        StartTileDecode(entry, path);
}

// A 12-megapixel photo takes 50-100 ms to decode even at reduced size: a drop of twenty would hold
// the GUI thread for seconds.
void ImageAttachList::StartTileDecode(ImageAttachListItem* entry, const QString& path)
{
    const QPointer<ImageAttachList> self(this);
    // The pool thread uses only the path. The list pointer is checked and the entry touched only
    // back on the GUI thread, where the queued call on the application object runs.
    QThreadPool::globalInstance()->start(QRunnable::create([self, entry, path] {
        const QImage picture = ImageAttachListItem::ImagePicture(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, entry, path, picture] {
                // If the list has been deleted, the decoded picture is dropped.
                if (self)
                    self->OnTileDecoded(entry, path, picture);
            },
            Qt::QueuedConnection);
    }));
}

void ImageAttachList::OnTileDecoded(ImageAttachListItem* entry, const QString& path, const QImage& picture)
{
    // The entry may have been removed meanwhile: it is only used once found among the list's own
    // (a new entry at the same address holds the same file or is left alone).
    for (int row = 0; row < count(); ++row) {
        if (Entry(row) != entry)
            continue;
        // Only a picture that is still pending, for the same path, is replaced.
        if (entry->PicturePending() && entry->pathOrName_ == path) {
            entry->SetDecodedPicture(picture);
            // Only this tile's rectangle is repainted.
            viewport()->update(visualItemRect(entry));
        }
        return;
    }
}

void ImageAttachList::AppendEntry(ImageAttachListItem* entry, const QString& toolTip)
{
    entry->setSizeHint(kEntrySize);
    addItem(entry);
    entry->setToolTip(PlainToolTip(toolTip));
}

void ImageAttachList::ShowDuplicateNotice()
{
    MsgBox::InformationWithIcon(this, tr("notice"), tr("The same file already exists."), QMessageBox::Ok,
                                QMessageBox::NoButton, QPixmap());
}

bool ImageAttachList::SelectFiles()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    // Edition type 3 needs the agreement dialog accepted first. A rejected dialog (exec 0) cancels
    // the selection.
    if (edition && edition->editionType_ == 3) {
        AgreementDlg agreement(this);
        if (agreement.exec() == 0)
            return false;
    }
    UserConfig* config = UserConfig::GetInstance();
    QString folder = config ? config->LastOpenDirPath() : QString();
    // With no remembered folder, the dialog opens in the downloads folder.
    if (folder.isEmpty())
        folder = CommonUtil::GetDownloadsFolder();
    // "*" rather than "*.*": here a file name need not have a suffix.
    QFileDialog dialog(this, tr("Select Files"), folder, tr("Files(*)"));
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QStringList chosen;
    // A cancelled or empty choice adds nothing and returns false.
    if (!FileChooser::Run(dialog, chosen))
        return false;
    // The chosen directory is remembered for the next selection.
    if (config)
        config->SetLastOpenDirPath(dialog.directory().absolutePath());
    AddLocalFiles(chosen);
    emit sig_NeedToAdjust();
    return true;
}

void ImageAttachList::RemoveServerFiles()
{
    // Persistent indexes follow their items as earlier rows are taken. For example, server tiles
    // at rows 1 and 3: after row 1 goes, the second index reads row 2.
    QVector<QPersistentModelIndex> serverEntries;
    for (int row = 0; row < count(); ++row) {
        if (Entry(row) && !Entry(row)->fileId_.isEmpty())
            serverEntries.append(QPersistentModelIndex(indexFromItem(item(row))));
    }
    for (const QPersistentModelIndex& index : serverEntries) {
        if (!index.isValid())
            continue;
        delete takeItem(index.row());
        // The signal is emitted once per removed tile.
        emit sig_NeedToAdjust();
    }
}

int ImageAttachList::GetServerFileCount() const
{
    int found = 0;
    for (int row = 0; row < count(); ++row) {
        // A tile counts as a server file when it has a non-empty fileId_.
        if (Entry(row) && !Entry(row)->fileId_.isEmpty())
            ++found;
    }
    return found;
}

int ImageAttachList::GetLocalFileCount() const
{
    int found = 0;
    for (int row = 0; row < count(); ++row) {
        const ImageAttachListItem* entry = Entry(row);
        // A local file is one with no id but a path.
        if (entry && entry->fileId_.isEmpty() && !entry->pathOrName_.isEmpty())
            ++found;
    }
    return found;
}

QVector<ImageAttachListItem*> ImageAttachList::GetItems() const
{
    QVector<ImageAttachListItem*> items;
    for (int row = 0; row < count(); ++row) {
        ImageAttachListItem* entry = Entry(row);
        // Entries of type kNone are left out.
        if (entry && entry->GetFileType() != ImageAttachListItem::kNone)
            items.append(entry);
    }
    return items;
}

int ImageAttachList::GetContentHeight()
{
    // Forcing layout first makes visualItemRect reflect the current tile sizes.
    doItemsLayout();
    if (count() == 0)
        return 0;
    const QRect first = visualItemRect(item(0));
    if (first.isEmpty())
        return 0;
    const int width = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Example: viewport 400, scrollbar 17, tiles 74 wide gives (383 - 1) / 74 = 5 per row. 12
    // tiles then make 3 rows, 3 × (110 + 1) = 333. qMax keeps at least one per row.
    const int perRow = qMax(1, (width - 1) / first.width());
    const int rows = (count() + perRow - 1) / perRow;
    return rows * (first.height() + 1);
}

void ImageAttachList::SetRemoveEnabled(bool enabled)
{
    for (int row = 0; row < count(); ++row) {
        // Only rows that carry an AttachTransferRow widget are changed.
        if (auto* transfer = qobject_cast<AttachTransferRow*>(itemWidget(item(row))))
            transfer->SetCancel(enabled);
    }
}

void ImageAttachList::OnUploadProgress(void* context, QString filePath, qint64 sent, qint64 total, bool& cancel)
{
    Q_UNUSED(filePath);
    // A null context or a 0-of-0 report is ignored.
    if (!context || (sent == 0 && total == 0))
        return;
    // The context must point to an AttachTransferRow; static_cast does not check this.
    auto* transfer = static_cast<AttachTransferRow*>(context);
    if (QProgressBar* bar = transfer->GetProgressBar()) {
        bar->setRange(0, kProgressRange);
        // Example: 3 MB sent of 12 MB gives 3 × 1000 / 12 = 250. qBound clamps any value over the
        // total to 1000.
        const qint64 value = total > 0 ? qBound<qint64>(0, sent * kProgressRange / total, kProgressRange) : 0;
        bar->setValue(int(value));
        // The bar hides once complete; otherwise repaint draws it at once rather than waiting for
        // the event loop.
        if (sent == total)
            bar->hide();
        else
            bar->repaint();
    }
    // The row's cancel state is written back so the uploader can stop.
    cancel = transfer->IsCancel();
}

void ImageAttachList::OnClicked(QPoint position)
{
    const QModelIndex index = indexAt(position);
    // Clicks off a tile, outside its close box or during an upload are ignored.
    if (!index.isValid() || uploading_ || !delegate_->GetCloseRect(index).contains(position))
        return;
    delete takeItem(index.row());
    emit sig_NeedToAdjust();
}

void ImageAttachList::mousePressEvent(QMouseEvent* event)
{
    // The base handler is not called, so the list's own press handling, such as selection, does
    // not run.
    pressPosition_ = event->pos();
}

void ImageAttachList::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the release at exactly the press position; any movement between them cancels
    // it.
    if (event->pos() == pressPosition_)
        emit sig_Clicked(event->pos());
}

void ImageAttachList::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const ImageAttachListItem* entry = index.isValid() ? Entry(index.row()) : nullptr;
    // The pointing hand shows only over the close box of an entry with a path or name.
    const bool overClose = entry && !entry->pathOrName_.isEmpty() &&
                           delegate_->GetCloseRect(index).contains(event->pos());
    viewport()->setCursor(overClose ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ImageAttachList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // Tiles are laid out again for the new width before the height change is announced.
    doItemsLayout();
    emit sig_NeedToAdjust();
}

void ImageAttachList::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so it ends before the base class paints the same viewport, since
        // two painters may not be active on one device at once.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), KitStyle::Grey245());
        // An empty list shows a hint in place of tiles.
        if (count() == 0) {
            CommonUtil::DrawText(&painter, viewport()->rect(), Qt::AlignCenter,
                                 tr("There are no attachments.\nPress the button below and attach a file."), 9, false,
                                 KitStyle::CoolGrey160());
        }
    }
    QListWidget::paintEvent(event);
}
