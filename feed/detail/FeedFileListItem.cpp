/*
 * Holds one row's file record, local path and upload progress, and derives from them whether the
 * row can be ticked and whether it still waits for its upload.
 */
#include "feed/detail/FeedFileListItem.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QListWidget>

FeedFileListItem::FeedFileListItem(const file_info& file, const QString& localPath, bool header)
    : file_(file), localPath_(localPath), isHeader_(header)
{
    // A local path marks a new upload at 0 %; otherwise progress keeps its default of 100.
    if (!localPath.isEmpty())
        progress_ = 0;
    Qt::ItemFlags itemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!IsDeleted())
        itemFlags |= Qt::ItemIsUserCheckable;
    setFlags(itemFlags);
    setCheckState(Qt::Unchecked);
    // The name reaches the screen only through the delegate, as plain text.
    setData(Qt::DisplayRole, header ? QString() : file_.name);
}

void FeedFileListItem::SetFile(const file_info& file)
{
    file_ = file;
    setData(Qt::DisplayRole, file_.name);
}

void FeedFileListItem::SetProgress(int percent)
{
    progress_ = qBound(0, percent, 100);
    // Clearing the path at 100 makes IsPendingUpload false from then on.
    if (progress_ == 100)
        localPath_.clear();
    Repaint();
}

bool FeedFileListItem::IsPendingUpload() const
{
    if (isHeader_ || !file_.id.isEmpty() || localPath_.isEmpty())
        return false;
    const QFileInfo info(localPath_);
    return info.exists() && info.isFile() && !info.isSymLink();
}

void FeedFileListItem::SetCheck(Qt::CheckState state)
{
    if (flags() & Qt::ItemIsUserCheckable)
        setCheckState(state);
}

void FeedFileListItem::Repaint()
{
    // A row that is not yet in a list has nothing to repaint.
    if (QListWidget* list = listWidget())
        list->viewport()->update(list->visualItemRect(this));
}
