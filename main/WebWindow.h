#pragma once

#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <functional>

class QWidget;

// What the program asks of an embedded web view window (WebView, TeamLinkWebView). The views live
// in the web module (WebModule), which the program loads the first time it opens one: reach a
// view's window through qobject_cast<WebWindow*>(widget).
class WebWindow
{
public:
    virtual ~WebWindow() = default;

    // See WebView::OpenPage.
    virtual bool OpenPage(const QUrl& url) = 0;
    virtual void SetScrollBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy) = 0;
    virtual void ReloadPage() = 0;
    // Calls the slot, in the receiver's thread and while it lives, with each new address of the page.
    virtual void ConnectUrlChanged(QObject* receiver, std::function<void(const QUrl&)> slot) = 0;
    // The team of a team's link window; 0 for other views.
    virtual quint64 GetTeamIndex() const = 0;
};

#define HolvikWebWindow_iid "holvik.WebWindow/1"
Q_DECLARE_INTERFACE(WebWindow, HolvikWebWindow_iid)
