#pragma once

#include <QtCore/QObject>

// What the desktop session tells the program: the machine is about to sleep or has woken up, the
// session was locked or unlocked, the system is shutting down. Receivers run while the signal is
// emitted; before a sleep the source waits for them (it holds a delay inhibitor until they have
// returned). Production: LogindEventSource; tests install a source that they make emit.
class SystemEventSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~SystemEventSource() override;

    // The session's source: the one a test installed, else logind's when the system bus answers,
    // else null (no source: nothing is reported).
    static SystemEventSource* GetInstance();
    // Takes ownership; null leaves the process without a source.
    static void InstallForTest(SystemEventSource* source);

signals:
    void sig_Suspend();
    void sig_Resume();
    void sig_SessionLockChanged(bool locked);
    void sig_Shutdown();
};
