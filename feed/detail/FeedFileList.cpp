/*
 * Presents a post's attached files as rows of a list widget whose delegate paints every row and
 * supplies the hit rectangles that the mouse handlers test. A left release within 20 px of its
 * press becomes sig_Clicked, which OnClicked routes by rectangle to the save, cloud, remove or
 * open actions. The context menu reaches the same actions through contextItem_, which is set only
 * while the menu runs. Downloads go through the host's folder choice and a self-deleting
 * FileDownloadDlg, while cloud saves and upload cancellation are handed to receivers by signal.
 * The busy flags and QPointer checks exist because message boxes, menus and signal receivers can
 * run the event loop or destroy the list in the middle of a call.
 */
#include "feed/detail/FeedFileList.h"

#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "feed/detail/DetailReplyStyle.h"
#include "feed/detail/FeedFileListItem.h"
#include "feed/detail/FeedFileListItemDelegate.h"
#include "feed/list/FeedHost.h"
#include "transfer/FileDownloadDlg.h"
#include "widgets/MsgBox.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>

#include <utility>

FeedFileList::FeedFileList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("FeedFileList"));
    delegate_ = new FeedFileListItemDelegate(this);
    setItemDelegate(delegate_);
    setMouseTracking(true);
    // Clicks arrive through the list's own signal, so mouseReleaseEvent only decides what counts
    // as a click and OnClicked decides what was hit.
    connect(this, &FeedFileList::sig_Clicked, this, &FeedFileList::OnClicked);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FeedFileList::OnShowContextMenu);
    // The three actions are created once and reused by every context menu; their slots act on
    // contextItem_.
    saveToPcAction_ = new QAction(tr("Save to pc"), this);
    saveToCloudAction_ = new QAction(tr("Save to cloud"), this);
    openAction_ = new QAction(tr("Open"), this);
    connect(openAction_, &QAction::triggered, this, &FeedFileList::OnOpenFile);
    connect(saveToPcAction_, &QAction::triggered, this, &FeedFileList::OnButtonSaveToPc);
    connect(saveToCloudAction_, &QAction::triggered, this, &FeedFileList::OnButtonSaveToCloud);
}

void FeedFileList::SetHighlightText(const QString& text)
{
    highlightText_ = text;
    // The delegate reads the highlight while painting, so a full viewport repaint applies it at
    // once.
    viewport()->update();
}

void FeedFileList::AddFile(const file_info& file, const QString& localPath)
{
    // The header row is created with the first file, so SetHeaderVisible only matters while the
    // list is empty; the header carries an empty record and is always row 0.
    if (count() == 0 && headerVisible_)
        addItem(new FeedFileListItem(file_info(), QString(), true));
    auto* item = new FeedFileListItem(file, localPath);
    // The name as written: a tooltip reads rich text, so the plain name is converted.
    item->setToolTip(Qt::convertFromPlainText(item->IsDeleted() ? file.name + tr(" (Deleted file)") : file.name,
                                              Qt::WhiteSpaceNormal));
    addItem(item);
}

void FeedFileList::DisableHeaderCheck(bool disabled)
{
    FeedFileListItem* header = HeaderItem();
    if (!header)
        return;
    if (disabled)
        header->setFlags(header->flags() & ~Qt::ItemIsUserCheckable);
    else
        header->setFlags(header->flags() | Qt::ItemIsUserCheckable);
}

bool FeedFileList::IsHeaderCheckDisabled() const
{
    const FeedFileListItem* header = HeaderItem();
    // A list without a header counts as not disabled.
    return header && !(header->flags() & Qt::ItemIsUserCheckable);
}

QVector<file_info> FeedFileList::Files() const
{
    QVector<file_info> files;
    for (int row = 0; row < count(); ++row) {
        if (!Item(row)->IsHeader())
            files.append(Item(row)->GetFile());
    }
    return files;
}

FeedFileListItem* FeedFileList::Item(int row) const
{
    // Every row is created by AddFile as a FeedFileListItem, which is what lets the unchecked cast
    // hold; row must be in range.
    return static_cast<FeedFileListItem*>(item(row));
}

FeedFileListItem* FeedFileList::HeaderItem() const
{
    FeedFileListItem* first = count() > 0 ? Item(0) : nullptr;
    // Only row 0 can be the header, so a list whose first row is a file has none.
    return first && first->IsHeader() ? first : nullptr;
}

int FeedFileList::GetListHeight() const
{
    if (count() == 0)
        return 0;
    const bool header = HeaderItem() != nullptr;
    // Example: a header plus two files gives two row heights plus one header height; a lone file
    // without a header gives one row height less the single-row trim.
    int height = (count() - (header ? 1 : 0)) * DetailReplyStyle::kFileRowHeight;
    if (header)
        height += DetailReplyStyle::kFileHeaderHeight;
    else if (count() == 1)
        height -= DetailReplyStyle::kFileSingleRowTrim;
    // The sum is built in unscaled units and scaled once at the end.
    return DpiUtil::Scale(height);
}

QStringList FeedFileList::GetFileIds() const
{
    QStringList ids;
    for (const file_info& file : Files()) {
        // Pending uploads have no id yet and are skipped, so the result may be shorter than
        // Files().
        if (!file.id.isEmpty())
            ids << file.id;
    }
    return ids;
}

FeedFileListItem* FeedFileList::NextPendingUpload() const
{
    for (int row = 0; row < count(); ++row) {
        if (Item(row)->IsPendingUpload())
            return Item(row);
    }
    return nullptr;
}

qint64 FeedFileList::GetLocalFileSizes(QVector<qint64>& sizes) const
{
    sizes.clear();
    qint64 sum = 0;
    for (int row = 0; row < count(); ++row) {
        // This is the same predicate NextPendingUpload uses, so sizes[i] belongs to the i-th
        // upload in the order they would be taken.
        if (!Item(row)->IsPendingUpload())
            continue;
        // Sizes are read from disk on every call, so a file that changed after it was added
        // reports its current size.
        const qint64 size = QFileInfo(Item(row)->GetLocalPath()).size();
        sizes.append(size);
        sum += size;
    }
    return sum;
}

bool FeedFileList::HasCheckedFile() const
{
    return !CheckedFiles().isEmpty();
}

QVector<file_info> FeedFileList::CheckedFiles() const
{
    QVector<file_info> files;
    for (int row = 0; row < count(); ++row) {
        const FeedFileListItem* entry = Item(row);
        if (!entry->IsHeader() && entry->checkState() == Qt::Checked)
            files.append(entry->GetFile());
    }
    return files;
}

bool FeedFileList::IsOnCheckBox(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    // The hit area reaches 5 px past the indicator's right edge; a hidden check box yields an
    // empty rect and never matches.
    return index.isValid() && delegate_->CheckBoxRect(index).adjusted(0, 0, 5, 0).contains(point);
}

// ---- Actions ----

bool FeedFileList::NoticeNothingTicked()
{
    if (HasCheckedFile())
        return false;
    // MsgBox runs a modal loop, so callers must check afterwards that the list still exists.
    MsgBox::Information(window(), tr("Notice"), tr("There is no selected item."), QMessageBox::Ok);
    return true;
}

void FeedFileList::SaveCheckedToPc()
{
    if (saving_)
        return;
    // saving_ is held for the whole call and restored on every return; a second click that arrives
    // while the notice or the folder choice runs its loop returns at the check above.
    const QScopedValueRollback<bool> busy(saving_, true);
    // The notice box runs the event loop, during which the list can be destroyed, hence the
    // QPointer check before members are touched.
    const QPointer<FeedFileList> alive(this);
    if (NoticeNothingTicked() || !alive)
        return;
    file_download_info request;
    request.team = team_;
    request.files = CheckedFiles();
    DownloadFiles(request);
}

void FeedFileList::SaveCheckedToCloud()
{
    if (savingCloud_)
        return;
    const QScopedValueRollback<bool> busy(savingCloud_, true);
    const QPointer<FeedFileList> alive(this);
    if (NoticeNothingTicked() || !alive)
        return;
    QVector<file_info> files = CheckedFiles();
    // The receiver does the cloud save, and savingCloud_ stays set until it returns.
    emit sig_saveCloudFils(files);
}

void FeedFileList::SaveFile(const QModelIndex& index, bool open)
{
    // saving_ is shared with SaveCheckedToPc, so only one download to the PC is prepared at a
    // time; with downloadEnabled_ off, both the download button and clicks on the name do nothing.
    if (saving_ || !index.isValid() || !downloadEnabled_)
        return;
    FeedFileListItem* entry = Item(index.row());
    if (!entry || entry->IsHeader())
        return;
    const QScopedValueRollback<bool> busy(saving_, true);
    // A deleted file cannot be fetched, so the user is told and nothing is downloaded.
    if (entry->IsDeleted()) {
        MsgBox::InformationWithIcon(window(), tr("Notice"), tr("The original file is deleted or unavailable."),
                                    QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
        return;
    }
    file_download_info request;
    request.team = team_;
    request.open = open;
    request.files.append(entry->GetFile());
    DownloadFiles(request);
}

void FeedFileList::SaveFileToCloud(const QModelIndex& index)
{
    if (savingCloud_ || !index.isValid())
        return;
    FeedFileListItem* entry = Item(index.row());
    if (!entry || entry->IsHeader())
        return;
    const QScopedValueRollback<bool> busy(savingCloud_, true);
    QVector<file_info> files{entry->GetFile()};
    emit sig_saveCloudFils(files);
}

void FeedFileList::RemoveOrCancel(const QModelIndex& index)
{
    if (removing_ || !index.isValid())
        return;
    FeedFileListItem* entry = Item(index.row());
    if (!entry || entry->IsHeader())
        return;
    const QPointer<FeedFileList> alive(this);
    // keepRemovedRow_ is cleared before the signal, so only a KeepRemovedRow call made by a
    // receiver during this emission keeps the row.
    removing_ = true;
    keepRemovedRow_ = false;
    // The row number and the item pointer are captured so that rows inserted or removed during the
    // emission can be detected afterwards.
    const int row = index.row();
    emit sig_ItemUploadCancel(index);
    // The answer may have run a question and changed the rows meanwhile.
    if (!alive)
        return;
    // removing_ blocked reentrant removals while the receivers ran.
    removing_ = false;
    // The owner's question was answered "No": the row stays as it is.
    const bool keep = std::exchange(keepRemovedRow_, false);
    // If the row moved, vanished or was replaced, nothing is removed, because row no longer names
    // entry.
    if (keep || row >= count() || Item(row) != entry)
        return;
    const int progress = entry->GetProgress();
    // Example: progress 40 means an upload is running, so the row goes back to 0 and stays;
    // progress 0 (pending and not started) or 100 (finished, or a file the service already holds)
    // removes the row.
    if (progress > 0 && progress < 100) {
        ResetProgress(model()->index(row, 0));
        return;
    }
    // takeItem detaches the row and hands its ownership back, so it is deleted here.
    delete takeItem(row);
    emit sig_ItemRemoved();
}

void FeedFileList::ResetProgress(const QModelIndex& index)
{
    if (FeedFileListItem* entry = index.isValid() ? Item(index.row()) : nullptr)
        entry->SetProgress(0);
    // The whole viewport repaints, even for an invalid index.
    viewport()->update();
}

void FeedFileList::DownloadFiles(file_download_info request)
{
    // Dialogs are parented to the top-level window when one is found, otherwise to the direct
    // parent widget.
    QWidget* parent = CommonUtil::GetTopLevelWidget(this);
    if (!parent)
        parent = parentWidget();
    QString folder;
    // Without a host, or when the folder choice is declined, no dialog is made.
    if (!host_ || !host_->SelectDownloadFolder(parent, request, &folder))
        return;
    auto* dialog = new FileDownloadDlg(parent);
    // The dialog deletes itself when closed, including the close below when the path is refused.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    host_->ConnectFeedTabClose(dialog);
    dialog->SetDownloadInfo(request);
    if (!dialog->SetDownloadPath(folder)) {
        dialog->close();
        return;
    }
    dialog->show();
    // The analytics event is sent only for dialogs that were actually shown.
    host_->SendAnalyticsEvent(QStringLiteral("02_Groupfeed"), QStringLiteral("0201_File_Click"),
                              QStringLiteral("020101_Others"));
}

// ---- Mouse ----

void FeedFileList::OnClicked(QPoint pt)
{
    const QModelIndex index = indexAt(pt);
    if (!index.isValid())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Clicks within kClickGuardMs of the last accepted one are dropped for this list. Because
    // lastClickMs_ starts below -kClickGuardMs, the first click always passes.
    if (now - lastClickMs_ < kClickGuardMs)
        return;
    lastClickMs_ = now;
    // The rectangles are tried in this order and the first hit wins, so the buttons take
    // precedence over the open area, which spans the row's width and overlaps them.
    if (delegate_->HeaderPcButtonRect(index).contains(pt))
        SaveCheckedToPc();
    else if (delegate_->HeaderCloudButtonRect(index).contains(pt))
        SaveCheckedToCloud();
    else if (delegate_->DownloadButtonRect(index).contains(pt))
        SaveFile(index, false);
    else if (delegate_->CloudButtonRect(index).contains(pt))
        SaveFileToCloud(index);
    else if (delegate_->RemoveButtonRect(index).contains(pt))
        RemoveOrCancel(index);
    else if (delegate_->OpenAreaRect(index).contains(pt))
        SaveFile(index, true);
}

void FeedFileList::OnButtonSaveToPc()
{
    // contextItem_ is non-null only while the context menu runs, so these slots act only when
    // triggered from it.
    if (contextItem_)
        SaveFile(indexFromItem(contextItem_), false);
}

void FeedFileList::OnButtonSaveToCloud()
{
    if (contextItem_)
        SaveFileToCloud(indexFromItem(contextItem_));
}

void FeedFileList::OnOpenFile()
{
    if (contextItem_)
        SaveFile(indexFromItem(contextItem_), true);
}

void FeedFileList::OnShowContextMenu(const QPoint& pt)
{
    // The item is held for the menu's action slots, which run inside menu.exec below.
    contextItem_ = itemAt(pt);
    if (!contextItem_)
        return;
    // Header rows get no menu.
    if (static_cast<FeedFileListItem*>(contextItem_)->IsHeader()) {
        contextItem_ = nullptr;
        return;
    }
    QMenu menu(QStringLiteral("FeedFileListContextMenu"), this);
    menu.addAction(openAction_);
    menu.addAction(saveToPcAction_);
    const EditionConfig* edition = EditionConfig::GetInstance();
    // The cloud entry appears only in editions that enable the personal cloud; the delegate's
    // header cloud button uses the same switch.
    if (edition && edition->personalCloud_)
        menu.addAction(saveToCloudAction_);
    const QPointer<FeedFileList> alive(this);
    menu.exec(viewport()->mapToGlobal(pt));
    // exec runs an event loop during which the list may be destroyed, so the member is cleared
    // only if the list still exists.
    if (alive)
        contextItem_ = nullptr;
}

void FeedFileList::mousePressEvent(QMouseEvent* event)
{
    // The press position is kept so that the release can tell a click from a drag.
    if (event->button() == Qt::LeftButton)
        leftPressPos_ = event->pos();
    QAbstractItemView::mousePressEvent(event);
}

void FeedFileList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // A release on a check box toggles it here and returns without calling the base handler or
    // emitting sig_Clicked.
    if (IsOnCheckBox(event->pos())) {
        const int row = indexAt(event->pos()).row();
        FeedFileListItem* entry = Item(row);
        const Qt::CheckState state = entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        // SetCheck ignores rows that cannot be ticked, so a deleted row or a disabled header keeps
        // its state.
        entry->SetCheck(state);
        if (entry->IsHeader()) {
            if (entry->flags() & Qt::ItemIsUserCheckable) {
                // Ticking the header sets every file row from row 1 on to the same state; SetCheck
                // skips rows that cannot be ticked.
                for (int other = 1; other < count(); ++other)
                    Item(other)->SetCheck(state);
            }
        } else if (FeedFileListItem* header = HeaderItem()) {
            bool all = true;
            // The header is ticked only when no file row is unticked; the loop stops at the first
            // unticked row.
            for (int other = 1; other < count() && all; ++other)
                all = Item(other)->checkState() != Qt::Unchecked;
            header->SetCheck(all ? Qt::Checked : Qt::Unchecked);
        }
        viewport()->update();
        return;
    }
    // A release within 20 px (Manhattan distance) of the press counts as a click; sig_Clicked
    // carries the press point, so the hit test uses the spot where the button went down.
    if ((event->pos() - leftPressPos_).manhattanLength() < 20)
        emit sig_Clicked(leftPressPos_);
    QListView::mouseReleaseEvent(event);
}

void FeedFileList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || IsOnCheckBox(pos)) {
        viewport()->setCursor(Qt::ArrowCursor);
    } else {
        const bool hand = delegate_->OpenAreaRect(index).contains(pos) ||
                          delegate_->HeaderPcButtonRect(index).contains(pos) ||
                          delegate_->HeaderCloudButtonRect(index).contains(pos) ||
                          delegate_->RemoveButtonRect(index).contains(pos);
        viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    if (index.isValid()) {
        // The delegate reads the cursor position itself while painting, so these rects are
        // repainted on each move to update their hover shading; invalid rects are skipped.
        for (const QRect& rect : {delegate_->OpenAreaRect(index), delegate_->HeaderPcButtonRect(index),
                                  delegate_->HeaderCloudButtonRect(index), delegate_->RemoveButtonRect(index)}) {
            if (rect.isValid())
                viewport()->update(rect);
        }
    }
}

void FeedFileList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Row size hints depend on the list's width, so the layout is redone after each resize.
    doItemsLayout();
}
