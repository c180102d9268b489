#pragma once

#include <QtCore/QtGlobal>

class QString;
class QWidget;

// The web module: a library beside the program (libholvik_web.so) that holds the embedded web
// views and links the web engine, so that the program starts without the engine's libraries.
// WebModuleLibrary loads it on first use; the module's entry point hands out this object.
class WebModule
{
public:
    virtual ~WebModule() = default;

    // A web view window of its own (no parent), nothing loaded (a WebWindow).
    virtual QWidget* NewView() = 0;
    // A team's link window with its page loading (see TeamLinkWebView::Load); null, with nothing
    // made, when the address may not be shown.
    virtual QWidget* NewTeamLinkView(quint64 team, const QString& title, const QString& userId, const QString& url,
                                     int width, int height) = 0;
};

// The module's entry point, resolved by name.
#define HOLVIK_WEB_MODULE_ENTRY "HolvikWebModule"
extern "C" {
typedef WebModule* (*WebModuleEntry)();
}
