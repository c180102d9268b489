/*
 * Loads two exports of a session library at construction, runs the blocking run export on this
 * thread, and turns the library's callbacks into signals on the shared instance. The credentials,
 * the running and closing flags and the timer id are shared between the GUI thread, this thread
 * and the threads the callbacks arrive on, all under mutex_. start arms the wait timer before the
 * thread starts. A login report, the timer and the end of run each emit sig_SSOCheckComplete on
 * their own, so listeners must accept it more than once.
 */
#include "login/RTWebsocketClient.h"

#include "app/EditionConfig.h"
#include "base/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QTimerEvent>

#include <dlfcn.h>

namespace {

const int kBufferSize = 2048;
// Read at each StartTimer, so a value set by SetWaitForTest applies from the next start on.
int g_waitMs = RTWebsocketClient::kWaitMs;

QMutex g_instanceMutex;
RTWebsocketClient* g_instance = nullptr;

}  // namespace

RTWebsocketClient* RTWebsocketClient::GetInstance()
{
    QMutexLocker lock(&g_instanceMutex);
    if (!g_instance) {
        g_instance = new RTWebsocketClient(nullptr);
        // A report from the library's thread may create it: it still belongs to the GUI thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            g_instance->moveToThread(app->thread());
    }
    return g_instance;
}

void RTWebsocketClient::SetWaitForTest(int ms)
{
    // For example, 500 waits 500 ms, while 0 or -1 restores kWaitMs (2000).
    g_waitMs = ms > 0 ? ms : kWaitMs;
}

RTWebsocketClient::RTWebsocketClient(QObject* parent)
    : QThread(parent)
{
    // Only the edition's absolute path: no search path, no relative or current-folder fallback.
    const QString path = EditionConfig::GetInstance()->GetSsoSessionLibrary();
    void* library = nullptr;
    // A relative path leaves library null, so the constructor logs and returns with both exports
    // null and IsLoaded false.
    if (QFileInfo(path).isAbsolute())
        library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        WriteLog(1, "RTWebsocketClient::RTWebsocketClient", "dlopen() failed [%ls]", qUtf16Printable(path));
        return;
    }
    // Never unloaded: the library's threads may outlive any object of ours.
    runFn_ = reinterpret_cast<RunFunction>(dlsym(library, "WebsocketClient_Run"));
    // If either export is missing, its pointer stays null and IsLoaded is false; run then skips
    // the library but still emits its completion signal.
    closeFn_ = reinterpret_cast<CloseFunction>(dlsym(library, "WebsocketClient_Close"));
}

RTWebsocketClient::~RTWebsocketClient()
{
    bool close = false;
    {
        QMutexLocker lock(&mutex_);
        closing_ = true;
        // The close call is made after the lock is released, because the login and logout
        // callbacks take mutex_ through SetCredentials.
        close = running_ && closeFn_;
    }
    if (close) {
        WriteLog(1, "RTWebsocketClient::~RTWebsocketClient", "WebsocketClient_Close()");
        closeFn_();
    }
    // wait() returns once run has returned, and the timer is stopped after that. g_instance is
    // cleared only when it points at this object, so deleting a separately built client leaves the
    // shared one in place.
    wait();
    StopTimer();
    QMutexLocker lock(&g_instanceMutex);
    if (g_instance == this)
        g_instance = nullptr;
}

void RTWebsocketClient::GetCredentials(QString& userName, QString& password) const
{
    QMutexLocker lock(&mutex_);
    userName = userName_;
    password = password_;
}

void RTWebsocketClient::SetCredentials(const QString& userName, const QString& password)
{
    QMutexLocker lock(&mutex_);
    userName_ = userName;
    password_ = password;
}

bool RTWebsocketClient::IsRunning() const
{
    QMutexLocker lock(&mutex_);
    return running_;
}

bool RTWebsocketClient::IsLoaded() const
{
    return runFn_ && closeFn_;
}

void RTWebsocketClient::StartTimer()
{
    QMutexLocker lock(&mutex_);
    // A timerId_ of 0 means no timer; a second start while one is armed keeps the first deadline.
    if (timerId_ == 0)
        timerId_ = startTimer(g_waitMs, Qt::CoarseTimer);
}

void RTWebsocketClient::StopTimer()
{
    QMutexLocker lock(&mutex_);
    if (timerId_ != 0)
        killTimer(timerId_);
    // Zeroed even when no timer was armed, so the next StartTimer can always arm a fresh one.
    timerId_ = 0;
}

void RTWebsocketClient::start(QThread::Priority priority)
{
    // The timer is armed during the caller's call, before the thread runs, and it fires on the
    // instance's own thread.
    StartTimer();
    QThread::start(priority);
}

void RTWebsocketClient::start()
{
    start(QThread::InheritPriority);
}

void RTWebsocketClient::run()
{
    char applicationName[kBufferSize] = {};
    char serviceName[kBufferSize] = {};
    char buffer[kBufferSize] = {};
    // qstrncpy copies at most kBufferSize - 1 characters and terminates the copy, so a long
    // application name is cut rather than overrun.
    qstrncpy(applicationName, QCoreApplication::applicationName().toLatin1().constData(), kBufferSize);
    qstrncpy(serviceName, "RTSSO", kBufferSize);

    bool enter = false;
    {
        QMutexLocker lock(&mutex_);
        // Without WebsocketClient_Close nothing could end the session, nor this thread.
        enter = IsLoaded() && !closing_;
        // running_ is set in the same locked step as the closing_ check. The destructor therefore
        // either sees running_ and calls close, or has already set closing_ and this thread never
        // enters the library.
        running_ = enter;
    }
    if (enter) {
        WriteLog(1, "RTWebsocketClient::run", "WebsocketClient_Run() call");
        runFn_(applicationName, serviceName, buffer, &RTWebsocketClient::Login_callback,
               &RTWebsocketClient::Logout_callback);
        {
            QMutexLocker lock(&mutex_);
            running_ = false;
        }
        WriteLog(1, "RTWebsocketClient::run", "WebsocketClient_Run() end");
    }
    // The wait timer belongs to the instance's thread: stopped there.
    QMetaObject::invokeMethod(this, "StopTimer", Qt::QueuedConnection);
    // Emitted whether or not the library was entered, so a listener gets a report when the thread
    // body ends.
    emit sig_SSOCheckComplete();
}

void RTWebsocketClient::timerEvent(QTimerEvent* event)
{
    bool wait = false;
    {
        QMutexLocker lock(&mutex_);
        // Only the wait timer's own id counts; other timer events go straight to the base class.
        wait = timerId_ != 0 && event->timerId() == timerId_;
    }
    if (wait) {
        WriteLog(1, "RTWebsocketClient::timerEvent", "timeout!");
        StopTimer();
        emit sig_SSOCheckComplete();
    }
    QThread::timerEvent(event);
}

bool RTWebsocketClient::Login_callback(const char* userName, const char* password, const char* sessionToken)
{
    // Neither the password nor the session token is written: only whether they came.
    WriteLog(1, "Login_callback", "strUserName[%s] strPassword[%d] strSSOSessionToken[%d]", userName ? userName : "",
             password && *password ? 1 : 0, sessionToken && *sessionToken ? 1 : 0);
    RTWebsocketClient* client = GetInstance();
    // The callbacks reach the object only through GetInstance. The credentials are stored under
    // mutex_ before the signal, so a slot reading GetCredentials sees them.
    client->SetCredentials(QString::fromLatin1(userName), QString::fromLatin1(password));
    emit client->sig_SSOCheckComplete();
    return true;
}

bool RTWebsocketClient::Logout_callback()
{
    WriteLog(1, "Logout_callback", "%s", "");
    RTWebsocketClient* client = GetInstance();
    // A log-off clears the stored credentials before sig_SSOLogout, so a later GetCredentials
    // returns empty strings.
    client->SetCredentials(QString(), QString());
    emit client->sig_SSOLogout();
    return true;
}
