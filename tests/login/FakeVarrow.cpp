// A stand-in for a single-sign-on client's session library (libVarrow.so), built for the session
// thread's tests: WebsocketClient_Run reports a login at once, then blocks until
// WebsocketClient_Close; FakeVarrow_RequestLogout makes it report a log-off meanwhile.

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;
std::condition_variable g_changed;
bool g_closed = false;
int g_logouts = 0;
std::string g_application;
std::string g_service;

}  // namespace

extern "C" {

using LoginCallback = bool (*)(const char*, const char*, const char*);
using LogoutCallback = bool (*)();

__attribute__((visibility("default"))) int WebsocketClient_Run(const char* application, const char* service,
                                                               char* buffer, LoginCallback login,
                                                               LogoutCallback logout)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_application = application;
        g_service = service;
    }
    (void)buffer;
    login("jonas.berg", "jonas-pass", "session-token-7f3a");
    std::unique_lock<std::mutex> lock(g_mutex);
    for (;;) {
        g_changed.wait(lock, [] { return g_closed || g_logouts > 0; });
        if (g_logouts > 0) {
            --g_logouts;
            lock.unlock();
            logout();
            lock.lock();
            continue;
        }
        break;
    }
    g_closed = false;
    return 0;
}

__attribute__((visibility("default"))) int WebsocketClient_Close()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_closed = true;
    g_changed.notify_all();
    return 0;
}

__attribute__((visibility("default"))) void FakeVarrow_RequestLogout()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_logouts;
    g_changed.notify_all();
}

// What the last Run was given: "application|service".
__attribute__((visibility("default"))) void FakeVarrow_LastArguments(char* out, int size)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string text = g_application + "|" + g_service;
    std::strncpy(out, text.c_str(), size_t(size) - 1);
    out[size - 1] = '\0';
}
}
