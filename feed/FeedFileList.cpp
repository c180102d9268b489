/*
 * Keeps attachments as FeedFileListItem rows and logs setup and edits. Files and GetFileIds read
 * the rows in order, NextPendingUpload finds the first row still to be sent, and GetListHeight
 * sizes the list. RemoveRow asks listeners first through sig_ItemUploadCancel.
 */
#include "feed/FeedFileList.h"

#include "app/DpiUtil.h"
#include "feed/FeedFileListItem.h"
#include "feed/DetailReplyStyle.h"

#include <QtCore/QPointer>

FeedFileList::FeedFileList(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("FeedFileList"));
}

void FeedFileList::SetTeamIndex(quint64 team)
{
    team_ = team;
    recorder_.Record(QStringLiteral("SetTeamIndex:%1").arg(team));
}

void FeedFileList::SetKeyword(const QString& keyword)
{
    recorder_.Record(QStringLiteral("SetKeyword:%1").arg(keyword));
}

void FeedFileList::AddFile(const file_info& file, const QString& localPath)
{
    addItem(new FeedFileListItem(file, localPath));
    recorder_.Record(QStringLiteral("AddFile:%1").arg(file.id));
}

void FeedFileList::Clear()
{
    clear();
}

QVector<file_info> FeedFileList::Files() const
{
    QVector<file_info> files;
    for (int row = 0; row < count(); ++row)
        files.append(Item(row)->GetFile());
    return files;
}

FeedFileListItem* FeedFileList::Item(int row) const
{
    // Every row must be a FeedFileListItem, as AddFile makes it; this cast does not check.
    return static_cast<FeedFileListItem*>(item(row));
}

int FeedFileList::GetListHeight() const
{
    if (count() == 0)
        return 0;
    // With the header shown, two rows give 2 * kFileRowHeight + kFileHeaderHeight. A single row
    // without the header gives kFileRowHeight - kFileSingleRowTrim. Two rows without the header
    // get no trim.
    int height = count() * DetailReplyStyle::kFileRowHeight;
    if (headerVisible_)
        height += DetailReplyStyle::kFileHeaderHeight;
    else if (count() == 1)
        height -= DetailReplyStyle::kFileSingleRowTrim;
    return DpiUtil::Scale(height);
}

QStringList FeedFileList::GetFileIds() const
{
    QStringList ids;
    for (int row = 0; row < count(); ++row) {
        const QString id = Item(row)->GetFile().id;
        if (!id.isEmpty())
            ids << id;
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

void FeedFileList::RemoveRow(int row)
{
    if (row < 0 || row >= count())
        return;
    // The QPointer notices if a slot on sig_ItemUploadCancel deletes the list, so the code below
    // never touches it after that.
    const QPointer<FeedFileList> alive(this);
    FeedFileListItem* item = Item(row);
    emit sig_ItemUploadCancel(indexFromItem(item));
    // The answer may have run a question and changed the rows meanwhile.
    if (!alive || row >= count() || Item(row) != item)
        return;
    const int progress = item->GetProgress();
    // A row in mid-upload (progress 1 to 99) is only reset to 0 and kept, so a second press then
    // removes it.
    if (progress != 0 && progress != 100) {
        item->SetProgress(0);
        return;
    }
    // takeItem detaches the row and delete frees it. The log keeps the row's former index.
    delete takeItem(row);
    recorder_.Record(QStringLiteral("RemoveRow:%1").arg(row));
    emit sig_ItemRemoved();
}
