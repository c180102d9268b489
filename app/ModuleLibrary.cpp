/*
 * Finds one entry point of a module through dlopen and dlsym; handles are never closed, so a
 * resolved function stays valid.
 */
#include "app/ModuleLibrary.h"

#include "base/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <dlfcn.h>

namespace ModuleLibrary {

void* Resolve(const char* fileName, const char* entry)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(fileName));
    void* handle = QFileInfo::exists(beside) ? dlopen(QFile::encodeName(beside).constData(), RTLD_NOW | RTLD_LOCAL)
                                             : dlopen(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle) {
        const char* error = dlerror();
        WriteLog(1, "ModuleLibrary::Resolve", "[ERROR] %s not loaded: %s", fileName,
                 error ? error : "not beside the program");
        return nullptr;
    }
    void* function = dlsym(handle, entry);
    if (!function)
        WriteLog(1, "ModuleLibrary::Resolve", "[ERROR] %s has no %s", fileName, entry);
    return function;
}

}  // namespace ModuleLibrary
