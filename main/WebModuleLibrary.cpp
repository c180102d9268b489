/*
 * Resolves the web module's entry point once per process and caches the object it returns. A
 * failed load is cached too: g_tried stays set, so later calls return null without trying again.
 */
#include "main/WebModuleLibrary.h"

#include "app/ModuleLibrary.h"
#include "main/WebModule.h"

const char WebModuleLibrary::kFileName[] = "libholvik_web.so";

namespace {

bool g_tried = false;
WebModule* g_module = nullptr;

}  // namespace

WebModule* WebModuleLibrary::Get()
{
    if (g_tried)
        return g_module;
    g_tried = true;
    if (const auto entry = reinterpret_cast<WebModuleEntry>(ModuleLibrary::Resolve(kFileName, HOLVIK_WEB_MODULE_ENTRY)))
        g_module = entry();
    return g_module;
}
