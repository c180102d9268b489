#pragma once

// Before the application object: the benchmark's home, cache, data and settings folders in `home`
// (nothing of an earlier run on disk) and the offscreen platform unless another is asked for.

#include <QtCore/QByteArray>
#include <QtCore/QString>

inline void UseOwnHomeOffscreen(const QString& home)
{
    for (const char* name : {"HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, home.toLocal8Bit());
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}
