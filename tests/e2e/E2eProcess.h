#pragma once

#include <QtCore/QProcess>

#include <csignal>
#include <sys/prctl.h>

// A process of an end-to-end test (the service, the program): it is killed when the test ends in any
// way, also when CTest kills the test at its time-out. A service left behind would hold the fixed
// ports without their lock, and every end-to-end test after it would fail to start its own.
class E2eChildProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }
};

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
