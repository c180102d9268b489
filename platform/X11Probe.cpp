/*
 * Answers two questions to the X server, the time since the last input and the Caps Lock
 * indicator, through libX11 and libXss opened with dlopen on first use. A single function-local
 * Probe holds the display connection and the looked-up entry points. It is filled on the first
 * call only and never reset, so a failed load stays failed for the rest of the run. Both queries
 * hold one mutex around the lazy load and the Xlib call, because they share one Display. A query
 * gives false whenever its display or a symbol it needs is missing.
 */
#include "platform/X11Probe.h"

#include <QtCore/QMutex>

#include <dlfcn.h>

namespace {

// The few Xlib and Xss declarations we call, kept opaque.
struct XssInfo
{
    unsigned long window;
    int state;
    int kind;
    unsigned long til_or_since;
    unsigned long idle;
    unsigned long eventMask;
};

typedef void* (*OpenDisplayFn)(const char*);
typedef unsigned long (*DefaultRootWindowFn)(void*);
typedef void* (*XssAllocFn)();
typedef int (*XssQueryFn)(void*, unsigned long, void*);
typedef int (*XFreeFn)(void*);
typedef int (*XkbGetIndicatorStateFn)(void*, unsigned int, unsigned int*);

constexpr unsigned int kXkbUseCoreKbd = 0x0100;

struct Probe
{
    bool loaded = false;
    void* display = nullptr;
    DefaultRootWindowFn rootWindow = nullptr;
    XssAllocFn xssAlloc = nullptr;
    XssQueryFn xssQuery = nullptr;
    XFreeFn xFree = nullptr;
    XkbGetIndicatorStateFn indicatorState = nullptr;
};

QBasicMutex g_mutex;

Probe& Instance()
{
    static Probe probe;
    if (probe.loaded)
        return probe;
    probe.loaded = true;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!x11)
        return probe;
    auto open = reinterpret_cast<OpenDisplayFn>(dlsym(x11, "XOpenDisplay"));
    probe.rootWindow = reinterpret_cast<DefaultRootWindowFn>(dlsym(x11, "XDefaultRootWindow"));
    probe.xFree = reinterpret_cast<XFreeFn>(dlsym(x11, "XFree"));
    probe.indicatorState =
        reinterpret_cast<XkbGetIndicatorStateFn>(dlsym(x11, "XkbGetIndicatorState"));
    // The display is opened only when the root-window lookup exists, so a non-null display means
    // rootWindow can be called without a check.
    if (open && probe.rootWindow)
        probe.display = open(nullptr);
    if (void* xss = dlopen("libXss.so.1", RTLD_LAZY | RTLD_LOCAL)) {
        probe.xssAlloc = reinterpret_cast<XssAllocFn>(dlsym(xss, "XScreenSaverAllocInfo"));
        probe.xssQuery = reinterpret_cast<XssQueryFn>(dlsym(xss, "XScreenSaverQueryInfo"));
    }
    return probe;
}

}  // namespace

namespace X11Probe {

bool IdleMilliseconds(quint64* idleMs)
{
    QMutexLocker lock(&g_mutex);
    Probe& probe = Instance();
    if (!probe.display || !probe.xssAlloc || !probe.xssQuery || !probe.xFree)
        return false;
    auto* info = static_cast<XssInfo*>(probe.xssAlloc());
    if (!info)
        return false;
    const bool ok = probe.xssQuery(probe.display, probe.rootWindow(probe.display), info) != 0;
    if (ok)
        *idleMs = info->idle;
    probe.xFree(info);
    return ok;
}

bool CapsLockOn(bool* on)
{
    QMutexLocker lock(&g_mutex);
    Probe& probe = Instance();
    if (!probe.display || !probe.indicatorState)
        return false;
    unsigned int state = 0;
    // XkbGetIndicatorState returns zero (Success) when it succeeds; bit 0 of the returned state is
    // taken as Caps Lock.
    if (probe.indicatorState(probe.display, kXkbUseCoreKbd, &state) != 0)
        return false;
    *on = (state & 1u) != 0;
    return true;
}

}  // namespace X11Probe
