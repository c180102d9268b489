/*
 * Serves both factories of the web module from one WebViewModule per library. Views are made
 * without a parent. A team link view whose Load refuses its address is deleted and reported as
 * null.
 */
#include "main/WebViewModule.h"

#include "main/TeamLinkWebView.h"
#include "main/WebView.h"

QWidget* WebViewModule::NewView()
{
    return new WebView(nullptr);
}

QWidget* WebViewModule::NewTeamLinkView(quint64 team, const QString& title, const QString& userId, const QString& url,
                                        int width, int height)
{
    auto* view = new TeamLinkWebView(nullptr);
    if (!view->Load(team, title, userId, url, width, height)) {
        delete view;
        return nullptr;
    }
    return view;
}

extern "C" Q_DECL_EXPORT WebModule* HolvikWebModule()
{
    // A function-local static is built at the first call; every later call returns the same
    // pointer.
    static WebViewModule module;
    return &module;
}
