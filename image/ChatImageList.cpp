/*
 * Keeps the index on the same file as pages are added: a front merge shifts it by each record it
 * prepends, a back merge leaves it alone, and the neighbour checks treat a marker beside the shown
 * entry as a closed end.
 */
#include "image/ChatImageList.h"

namespace {

file_info EndMarker()
{
    file_info marker;
    marker.type = 4;
    return marker;
}

}  // namespace

void ChatImageList::Reset(const file_info& file)
{
    images_ = {file};
    index_ = 0;
}

void ChatImageList::MergeFront(const QVector<file_info>& files, bool isShort)
{
    for (const file_info& file : files) {
        images_.prepend(file);
        ++index_;
    }
    if (isShort) {
        images_.prepend(EndMarker());
        ++index_;
    }
}

void ChatImageList::MergeBack(const QVector<file_info>& files, bool isShort)
{
    for (const file_info& file : files)
        images_.append(file);
    if (isShort)
        images_.append(EndMarker());
}

bool ChatImageList::HasPrevious() const
{
    if (index_ < 0 || index_ >= images_.size())
        return false;
    // At index 0 nothing is known in front, so that way stays open until a marker is placed there.
    return index_ == 0 || !IsEndMarker(images_.at(index_ - 1));
}

bool ChatImageList::HasNext() const
{
    if (index_ < 0 || index_ >= images_.size())
        return false;
    return index_ + 1 == images_.size() || !IsEndMarker(images_.at(index_ + 1));
}
