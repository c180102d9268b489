#pragma once

// The client of a single-sign-on client's session library (libVarrow.so, loaded from the
// edition's fixed absolute path and nowhere else). The library's blocking WebsocketClient_Run runs
// on this thread and reports a signed-in user or a log-off through two C callbacks; they become
// sig_SSOCheckComplete (read GetCredentials; empty means no single-sign-on login; it may come more
// than once) and sig_SSOLogout. A 2000 ms wait bounds the first report. No code path of this
// edition starts it.
//
// The instance lives on the thread that created it: the wait timer runs there, and the thread
// body stops it with a queued call. Deleting the instance closes the session (WebsocketClient_Close)
// and waits for the thread. The session token is never kept and never logged; the password is
// logged only as present or absent.

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QThread>

class RTWebsocketClient : public QThread
{
    Q_OBJECT

public:
    using LoginCallback = bool (*)(const char* userName, const char* password, const char* sessionToken);
    using LogoutCallback = bool (*)();
    using RunFunction = int (*)(const char* applicationName, const char* serviceName, char* buffer,
                                LoginCallback login, LogoutCallback logout);
    using CloseFunction = int (*)();

    static constexpr int kWaitMs = 2000;

    // The single instance, created on first call; it belongs to the GUI thread even when a report
    // of the library creates it. The library's callbacks reach only this instance.
    static RTWebsocketClient* GetInstance();

    explicit RTWebsocketClient(QObject* parent = nullptr);
    ~RTWebsocketClient() override;

    void GetCredentials(QString& userName, QString& password) const;
    void SetCredentials(const QString& userName, const QString& password);
    bool IsRunning() const;
    // Both exports were found.
    bool IsLoaded() const;
    void StartTimer();
    Q_INVOKABLE void StopTimer();

    // Test seam: the wait in milliseconds (kWaitMs by default; 0 restores it).
    static void SetWaitForTest(int ms);

signals:
    void sig_SSOCheckComplete();
    void sig_SSOLogout();

public slots:
    void start(QThread::Priority priority);
    void start();

protected:
    void run() override;
    void timerEvent(QTimerEvent* event) override;

private:
    static bool Login_callback(const char* userName, const char* password, const char* sessionToken);
    static bool Logout_callback();

    RunFunction runFn_ = nullptr;
    CloseFunction closeFn_ = nullptr;
    QString userName_;
    QString password_;
    bool running_ = false;
    // Set by the destructor: a thread that has not entered the library yet does not enter it.
    bool closing_ = false;
    int timerId_ = 0;
    mutable QMutex mutex_;
};
