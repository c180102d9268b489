/*
 * Loads the hook library with dlopen and keeps its three entry points. Each callback becomes a
 * KeyHookEvent posted to the receiver under receiverMutex_, which Finalize also takes to clear the
 * receiver.
 */
#include "platform/KeyHookLibrary.h"

#include "base/Log.h"
#include "platform/KeyHookEvent.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <dlfcn.h>

KeyHookLibrary* KeyHookLibrary::GetInstance()
{
    static KeyHookLibrary library;
    return &library;
}

bool KeyHookLibrary::Load(const QString& path)
{
    if (handle_)
        return true;
    if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path))
        return false;
    // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL keeps the
    // library's symbols out of later lookups by other libraries.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        WriteLog(1, "KeyHookLibrary::Load", "[ERROR] %s", dlerror());
        return false;
    }
    auto initialize = reinterpret_cast<KeyHookInitializeFn>(dlsym(handle, "KeyHook_Initialize"));
    auto setKey = reinterpret_cast<KeyHookSetKeyFn>(dlsym(handle, "KeyHook_SetKey"));
    auto finalize = reinterpret_cast<KeyHookFinalizeFn>(dlsym(handle, "KeyHook_Finalize"));
    // All three entry points are required; otherwise the library is closed and no state changes,
    // so Load may be tried again.
    if (!initialize || !setKey || !finalize) {
        dlclose(handle);
        return false;
    }
    handle_ = handle;
    initialize_ = initialize;
    setKey_ = setKey;
    finalize_ = finalize;
    return true;
}

bool KeyHookLibrary::Initialize(QObject* receiver)
{
    if (!initialize_)
        return false;
    {
        QMutexLocker lock(&receiverMutex_);
        // Set before the library starts so that its first callback already finds the receiver.
        receiver_ = receiver;
    }
    return initialize_(&KeyHookLibrary::Callback, this) != 0;
}

void KeyHookLibrary::SetKeys(const QVector<qint32>& keys)
{
    if (setKey_)
        setKey_(keys.constData(), size_t(keys.size()));
}

void KeyHookLibrary::Finalize()
{
    if (finalize_)
        finalize_();
    // Taking the mutex waits for a callback that is still posting, so none posts after receiver_
    // is cleared.
    QMutexLocker lock(&receiverMutex_);
    receiver_ = nullptr;
}

void KeyHookLibrary::Callback(void* context, int32_t message, int32_t key)
{
    // The press time is taken here, on the library's thread, not when the receiver gets to it.
    const qint64 pressMs = KeyHookEvent::ClockMs();
    auto* self = static_cast<KeyHookLibrary*>(context);
    QMutexLocker lock(&self->receiverMutex_);
    // postEvent may be called from any thread; the receiver stays alive while the hook runs (its
    // owner finalises the hook before it goes).
    if (QObject* receiver = self->receiver_)
        QCoreApplication::postEvent(receiver, new KeyHookEvent(message, key, pressMs));
}
