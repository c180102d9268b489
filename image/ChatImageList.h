#pragma once

// The pictures and videos of one chat room known to its viewer, in display order, around the one
// shown: pages fetched before it go in front, pages after it at the back. An end marker (a record
// of kind 4) at either end says the service has no more files that way; only a page that came
// back short places one, so a failed page leaves that way open and the next move asks again.
// Qt Core only.

#include "api/FileRecords.h"

#include <QtCore/QList>
#include <QtCore/QVector>

class ChatImageList
{
public:
    static bool IsEndMarker(const file_info& file) { return file.type == 4; }

    // The list becomes this file alone, shown.
    void Reset(const file_info& file);
    // Files received before the first entry, newest first (the last one received ends up
    // first); a short page closes the front with a marker. The shown entry stays shown.
    void MergeFront(const QVector<file_info>& files, bool isShort);
    void MergeBack(const QVector<file_info>& files, bool isShort);

    // A file exists (or may be fetched) that way: the neighbour is not a marker, or the shown
    // entry is the end of what is known and no marker closes that end.
    bool HasPrevious() const;
    bool HasNext() const;
    // The neighbour is a known file (not a marker, not beyond the list).
    bool HasLoadedPrevious() const { return index_ >= 1 && !IsEndMarker(images_.at(index_ - 1)); }
    bool HasLoadedNext() const { return index_ + 1 < images_.size() && !IsEndMarker(images_.at(index_ + 1)); }

    int Index() const { return index_; }
    void Move(int delta) { index_ += delta; }
    int Size() const { return images_.size(); }
    const QList<file_info>& Images() const { return images_; }
    file_info Current() const { return images_.value(index_); }
    file_info First() const { return images_.value(0); }
    file_info Last() const { return images_.isEmpty() ? file_info() : images_.last(); }

private:
    QList<file_info> images_;
    int index_ = 0;
};
