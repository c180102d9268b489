#pragma once

// One piece of body markup after it was replaced by readable text: a mention or a hash tag,
// where it lies in the shown text and, once a viewer has laid the text out, where it is drawn.

#include <QtCore/QMetaType>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QVector>

struct TagRange
{
    int kind = 0;  // 1 mention of a listed person, 2 mention of anyone else, 3 hash tag
    int start = -1;
    int end = -1;
    QString text;
    quint64 id = 0;
    QVector<QRect> rects;

    bool operator==(const TagRange& other) const;
    bool operator!=(const TagRange& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(TagRange)
