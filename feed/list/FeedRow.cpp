/*
 * Frees the layout document each row owns and tells whether a file list holds an image or a video.
 */
#include "feed/list/FeedRow.h"

#include <QtGui/QTextDocument>

FeedRow::~FeedRow()
{
    delete document;
}

bool FeedRow::HasMediaFiles(const QVector<file_info>& files)
{
    for (const file_info& file : files) {
        if (file.type == 2 || file.type == 3)
            return true;
    }
    return false;
}
