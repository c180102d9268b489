#pragma once

class WebModule;

// The web module (WebModule), loaded the first time a web view is wanted and kept for the process
// (app/ModuleLibrary). Null, said once in the log, when it cannot be loaded: callers then open no
// view.
class WebModuleLibrary
{
public:
    static WebModule* Get();

    static const char kFileName[];
};
