#pragma once

#include "dorrel/KeyHookApi.h"

#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QVector>

class QObject;

// The keyboard-hook library of the process: loaded once from an absolute path (never looked for
// in the current or the library search folders), its reports posted to one receiver as
// KeyHookEvent on the receiver's thread. Without the library every call does nothing.
class KeyHookLibrary
{
public:
    static KeyHookLibrary* GetInstance();

    // Loads the library at `path` unless it is loaded already; false when it is not loaded after
    // the call (missing, not absolute, or without its three entry points).
    bool Load(const QString& path);
    bool IsLoaded() const { return handle_ != nullptr; }
    bool HasInitialize() const { return initialize_ != nullptr; }
    bool HasFinalize() const { return finalize_ != nullptr; }
    bool HasSetKey() const { return setKey_ != nullptr; }

    // KeyHook_Initialize: reports go to `receiver` from now on. False without the library or when
    // it cannot watch the keyboard.
    bool Initialize(QObject* receiver);
    void SetKeys(const QVector<qint32>& keys);
    // KeyHook_Finalize: no report is posted after it returns.
    void Finalize();

private:
    KeyHookLibrary() = default;
    static void Callback(void* context, int32_t message, int32_t key);

    void* handle_ = nullptr;
    KeyHookInitializeFn initialize_ = nullptr;
    KeyHookSetKeyFn setKey_ = nullptr;
    KeyHookFinalizeFn finalize_ = nullptr;
    QMutex receiverMutex_;
    QObject* receiver_ = nullptr;
};
