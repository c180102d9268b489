#pragma once

// One picture box of a post on the detail page: where it lies in the image area, the attachment
// it shows and that attachment's thumbnail size.

#include "api/FileRecords.h"

#include <QtCore/QMetaType>
#include <QtCore/QRect>

struct ImgRect
{
    QRect rect;
    file_info file;
    int width = 0;
    int height = 0;
};

Q_DECLARE_METATYPE(ImgRect)
