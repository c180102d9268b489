/*
 * Gives each page its own WebNetworkManager and turns off scripts, plugins and developer tools.
 * acceptNavigationRequest then judges every navigation against the home set by SetHome and against
 * the redirect targets that the manager recorded. Pages made for windows opened by a script are
 * marked NewWindow and delete themselves at their first navigation.
 */
#include "main/WebPage.h"

#include "api/Holvikapi.h"
#include "main/WebAddress.h"
#include "main/WebNetworkManager.h"

#include <QtNetwork/QNetworkRequest>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebFrame>

WebPage::WebPage(QObject* parent)
    : WebPage(parent, Kind::View)
{
}

WebPage::WebPage(QObject* parent, Kind kind)
    : QWebPage(parent),
      network_(new WebNetworkManager(this)),
      kind_(kind)
{
    // The manager is a child of the page, so it is deleted with the page.
    setNetworkAccessManager(network_);
    QWebSettings* web = settings();
    // Scripts start off; SetHome turns them on only for the service's own hosts.
    web->setAttribute(QWebSettings::JavascriptEnabled, false);
    web->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    web->setAttribute(QWebSettings::JavascriptCanCloseWindows, false);
    web->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
    web->setAttribute(QWebSettings::PluginsEnabled, false);
    web->setAttribute(QWebSettings::JavaEnabled, false);
    web->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    web->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    web->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
}

void WebPage::SetHome(const QUrl& url)
{
    home_ = url;
    // Evaluated again at each SetHome, so moving a view from a service page to another host turns
    // scripts off again.
    settings()->setAttribute(QWebSettings::JavascriptEnabled, WebAddress::IsServiceWebUrl(url));
}

QWebPage* WebPage::createWindow(WebWindowType)
{
    // Only a script gets here (a clicked new-window link is decided in acceptNavigationRequest).
    return new WebPage(this, Kind::NewWindow);
}

bool WebPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type)
{
    const QUrl url = request.url();
    if (kind_ == Kind::NewWindow) {
        // The engine is still inside this call on the page, so deletion is deferred rather than
        // immediate.
        deleteLater();
        return false;
    }
    if (!frame) {
        // A link or form that wants a new window: the desktop for a link the user clicked.
        if (type == NavigationTypeLinkClicked)
            WebAddress::OpenInDesktop(url);
        return false;
    }
    if (type == NavigationTypeLinkClicked && linkDelegationPolicy() == DelegateAllLinks) {
        emit linkClicked(url);
        return false;
    }
    // Taken before the origin test, so a recorded target is used up by this navigation even when
    // it is accepted.
    const bool redirected = network_->TakeRedirectTarget(url);
    // Until SetHome runs the home has no host, so IsSameOrigin fails and only the about:blank
    // subframe case below can load.
    if (WebAddress::IsShowable(url) && WebAddress::IsSameOrigin(url, home_))
        return true;
    // about:blank is accepted only for subframes, never for the main frame.
    if (frame != mainFrame() && url == QUrl(QStringLiteral("about:blank")))
        return true;
    // A redirect to another origin is dropped silently and is not handed to the desktop, even when
    // a clicked link started it.
    if (type == NavigationTypeLinkClicked && !redirected)
        WebAddress::OpenInDesktop(url);
    return false;
}

QString WebPage::userAgentForUrl(const QUrl&) const
{
    return Holvikapi::GetUserAgent();
}
