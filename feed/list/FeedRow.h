#pragma once

// One row of a feed list as FeedListModel owns it: the row's record, its body laid out once in a
// document (measuring, painting and hit tests all read that one layout), the mentions and post
// numbers found while laying it out (document positions, end after the last character), and
// whether an attachment is an image or a video. A row that owns a document is never copied.

#include "app/TagRange.h"
#include "feed/list/Feed.h"

#include <QtCore/QVector>

class QTextDocument;

struct FeedRow : Feed
{
    QTextDocument* document = nullptr;
    QVector<TagRange> tagRanges;
    bool hasMedia = false;

    // The measured height at a viewport width, kept until the row changes (the model drops it);
    // -1: not measured.
    int measuredWidth = -1;
    int measuredHeight = -1;

    FeedRow() = default;
    ~FeedRow();
    FeedRow(const FeedRow&) = delete;
    FeedRow& operator=(const FeedRow&) = delete;

    void ForgetHeight()
    {
        measuredWidth = -1;
        measuredHeight = -1;
    }
    // True when an attachment is of type 2 (image) or 3 (video).
    static bool HasMediaFiles(const QVector<file_info>& files);
};
