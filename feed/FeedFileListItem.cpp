/*
 * Keeps an attachment's record, local path and upload progress, and rewrites the row's text after
 * each change.
 */
#include "feed/FeedFileListItem.h"

#include <QtCore/QFileInfo>

FeedFileListItem::FeedFileListItem(const file_info& file, const QString& localPath)
    : file_(file), localPath_(localPath)
{
    UpdateText();
}

void FeedFileListItem::SetFile(const file_info& file)
{
    file_ = file;
    UpdateText();
}

void FeedFileListItem::SetProgress(int percent)
{
    // Out-of-range values are clamped: 120 becomes 100, which also clears the local path, so the
    // row is no longer pending.
    progress_ = qBound(0, percent, 100);
    if (progress_ == 100)
        localPath_.clear();
    UpdateText();
}

bool FeedFileListItem::IsPendingUpload() const
{
    if (!file_.id.isEmpty() || localPath_.isEmpty())
        return false;
    const QFileInfo info(localPath_);
    return info.exists() && info.isFile() && !info.isSymLink();
}

void FeedFileListItem::UpdateText()
{
    // Progress is shown only when strictly between 0 and 100, e.g. "a.pdf (40%)".
    if (progress_ > 0 && progress_ < 100)
        setText(QStringLiteral("%1 (%2%)").arg(file_.name).arg(progress_));
    else
        setText(file_.name);
}
