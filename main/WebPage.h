#pragma once

#include <QtCore/QUrl>
#include <QtWebKitWidgets/QWebPage>

class WebNetworkManager;

// The page of an embedded web view. It shows only pages of the scheme, host and port it was
// opened for (SetHome); every other navigation, redirects included, is not loaded. A link the
// user clicks that leads elsewhere, or wants a new window, goes to the desktop when it is an
// http, https or mailto address; where a clicked link redirects to goes nowhere. A window that a script opens is a throwaway page whose first
// navigation opens nothing. Scripts run only on the service's own web hosts and never reach the
// client; no plugins; every request carries the client's user agent (WebNetworkManager).
class WebPage : public QWebPage
{
    Q_OBJECT

public:
    explicit WebPage(QObject* parent = nullptr);

    void SetHome(const QUrl& url);
    QUrl GetHome() const { return home_; }

protected:
    QWebPage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override;
    QString userAgentForUrl(const QUrl& url) const override;

private:
    enum class Kind { View, NewWindow };
    WebNetworkManager* network_;
    WebPage(QObject* parent, Kind kind);

    Kind kind_;
    QUrl home_;
};
