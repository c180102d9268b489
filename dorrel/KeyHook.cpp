// The keyboard hook: a thread with its own connection to the X display listens to the raw key
// presses that the input extension (XInput 2) reports on the root window. Nothing is grabbed, so
// every program keeps its keys; only presses of the keys given are reported.

#include "dorrel/KeyHookApi.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Exports each entry point with an unmangled C name and default visibility, so that the program
// can look it up at run time.
#define KEYHOOK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Process-wide state of the hook. mutex guards what each key press reads, and lifeMutex serializes
// starting and stopping the thread. The display, opcode and pipe change only under lifeMutex, and
// only while no thread runs.
struct Hook
{
    std::mutex mutex;  // guards callback, context and keys
    KeyHookCallback callback = nullptr;
    void* context = nullptr;
    std::vector<int32_t> keys;

    std::mutex lifeMutex;  // guards the thread's start and stop
    std::thread thread;
    Display* display = nullptr;
    int opcode = 0;
    int wakePipe[2] = {-1, -1};
};

Hook& TheHook()
{
    // Built on first use; C++ makes that initialization thread-safe.
    static Hook hook;
    return hook;
}

int32_t VirtualKey(KeySym sym)
{
    // Left and right Alt and Meta all report as Alt. Any other symbol gives 0 and is not reported.
    switch (sym) {
    case XK_Caps_Lock:
        return KeyHookCapsLock;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return KeyHookAlt;
    case XK_Pause:
        return KeyHookPause;
    default:
        return 0;
    }
}

void Report(Hook& hook, int32_t key)
{
    // The callback runs with mutex held, so it must not call KeyHook_SetKey or KeyHook_Initialize,
    // which take the same lock.
    std::lock_guard<std::mutex> lock(hook.mutex);
    if (!hook.callback || std::find(hook.keys.begin(), hook.keys.end(), key) == hook.keys.end())
        return;
    hook.callback(hook.context, KeyHookQuickKey, key);
}

void Watch(Hook* hook)
{
    Display* display = hook->display;
    // Waits on the X connection and the read end of the wake pipe together.
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {hook->wakePipe[0], POLLIN, 0}};
    for (;;) {
        // Events that Xlib has already queued would not wake poll, so the queue is drained before
        // every wait.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            // Only XInput events with data are handled. Each XGetEventData that succeeds is paired
            // with the XFreeEventData below.
            if (cookie->type != GenericEvent || cookie->extension != hook->opcode || !XGetEventData(display, cookie))
                continue;
            if (cookie->evtype == XI_RawKeyPress) {
                const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
                // Takes the symbol at group 0, level 0, which is the unshifted one whatever
                // modifiers are held.
                const KeySym sym = XkbKeycodeToKeysym(display, KeyCode(raw->detail), 0, 0);
                if (const int32_t key = VirtualKey(sym))
                    Report(*hook, key);
            }
            XFreeEventData(display, cookie);
        }
        fds[0].revents = fds[1].revents = 0;
        // A failed poll, such as one cut short by a signal, just waits again.
        if (poll(fds, 2, -1) < 0)
            continue;
        // Any byte in the wake pipe ends the thread.
        if (fds[1].revents != 0)
            return;
        // A lost display ends the thread too; the thread stays joinable until KeyHook_Finalize.
        if (fds[0].revents & (POLLHUP | POLLERR))
            return;
    }
}

// Opens the display and selects the raw key presses of every keyboard; false when that fails.
bool OpenDisplay(Hook& hook)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int event = 0;
    int error = 0;
    // Asks for XInput 2.0; servers without it fail here.
    int major = 2;
    int minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &hook.opcode, &event, &error)
        || XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    // XSync makes the server process the selection before the thread starts reading.
    XSync(display, False);
    hook.display = display;
    return true;
}

}  // namespace

KEYHOOK_EXPORT int32_t KeyHook_Initialize(KeyHookCallback callback, void* context)
{
    Hook& hook = TheHook();
    {
        std::lock_guard<std::mutex> lock(hook.mutex);
        hook.callback = callback;
        hook.context = context;
    }
    std::lock_guard<std::mutex> life(hook.lifeMutex);
    if (hook.thread.joinable())
        return 1;
    // On a pipe or display failure nothing is left open and 0 is returned; the callback set above
    // stays.
    if (pipe(hook.wakePipe) != 0)
        return 0;
    if (!OpenDisplay(hook)) {
        close(hook.wakePipe[0]);
        close(hook.wakePipe[1]);
        hook.wakePipe[0] = hook.wakePipe[1] = -1;
        return 0;
    }
    hook.thread = std::thread(Watch, &hook);
    return 1;
}

KEYHOOK_EXPORT void KeyHook_SetKey(const int32_t* keys, size_t count)
{
    Hook& hook = TheHook();
    std::lock_guard<std::mutex> lock(hook.mutex);
    // A null pointer gives an empty list whatever the count.
    hook.keys.assign(keys, keys + (keys ? count : 0));
}

KEYHOOK_EXPORT void KeyHook_Finalize()
{
    Hook& hook = TheHook();
    std::lock_guard<std::mutex> life(hook.lifeMutex);
    if (hook.thread.joinable()) {
        const char stop = 1;
        // One byte wakes poll in the thread, which then returns.
        const ssize_t written = write(hook.wakePipe[1], &stop, 1);
        (void)written;
        // Joined before the display closes, since the thread reads from it.
        hook.thread.join();
        XCloseDisplay(hook.display);
        hook.display = nullptr;
        close(hook.wakePipe[0]);
        close(hook.wakePipe[1]);
        hook.wakePipe[0] = hook.wakePipe[1] = -1;
    }
    // Cleared even when no thread ran.
    std::lock_guard<std::mutex> lock(hook.mutex);
    hook.callback = nullptr;
    hook.context = nullptr;
}
