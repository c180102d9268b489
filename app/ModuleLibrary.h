#pragma once

// The program's own libraries that it loads the first time they are needed (they link what only some
// windows need: the web engine, sound), so that start-up maps none of them.
namespace ModuleLibrary {

// The entry point named `entry` of the module `fileName`: the file beside the program, else a copy
// the process has loaded already (a test program that links the module). Null, with the reason in
// the log, when neither is there or it does not load. A loaded module stays for the process.
void* Resolve(const char* fileName, const char* entry);

}  // namespace ModuleLibrary
