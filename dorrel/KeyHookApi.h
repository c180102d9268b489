#pragma once

// The entry points of the keyboard-hook library (libDorrel.so), which the program loads at run
// time. The library watches the keyboard of the X display without taking it from anyone and
// reports presses of the keys it was given through the callback, on a thread of its own.

#include <stddef.h>
#include <stdint.h>

// Reports: quick chat, the main window, one key (the key is a virtual-key code).
enum KeyHookMessage : int32_t
{
    KeyHookQuickChat = 2025,
    KeyHookQuickMain = 2026,
    KeyHookQuickKey = 2027,
};

// Virtual-key codes of the keys the library knows.
enum KeyHookKey : int32_t
{
    KeyHookAlt = 18,
    KeyHookPause = 19,
    KeyHookCapsLock = 20,
};

extern "C" {

// Called on the library's thread; `context` is the one given to KeyHook_Initialize.
typedef void (*KeyHookCallback)(void* context, int32_t message, int32_t key);

// Starts watching (a second call only replaces the callback). 1 when watching, 0 when the display
// or its input extension cannot be used.
typedef int32_t (*KeyHookInitializeFn)(KeyHookCallback callback, void* context);
// The keys whose presses are reported with KeyHookQuickKey; the list is copied.
typedef void (*KeyHookSetKeyFn)(const int32_t* keys, size_t count);
// Stops watching and waits for the thread; no callback runs after it returns.
typedef void (*KeyHookFinalizeFn)();

}
