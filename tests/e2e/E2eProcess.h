#pragma once

#include <QtCore/QProcess>

// Ends a process of an end-to-end test: asked first, killed when it does not go.
inline void StopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
