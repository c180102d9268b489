#pragma once

// One look-up that a tag picker was asked for (kept by the recording pickers).

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

struct TagSearchRecord
{
    quint64 team = 0;
    quint64 feedGroup = 0;
    QString text;
    quint64 base = 0;
    int from = 0;
    int limit = 0;
    QRect rect;
};
