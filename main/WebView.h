#pragma once

#include "main/WebWindow.h"


#include <functional>
#include <QtWebKitWidgets/QWebView>

class QPaintEvent;
class WebPage;

// The embedded browser window of the service's own pages (and, through TeamLinkWebView, of the
// teams' link pages). Its page (WebPage) keeps it on the host it was opened for. While a load is
// younger than 750 ms it paints white with "loading..."; Escape closes it. A view without a
// parent is a window of its own; its owner decides whether closing deletes it. It lives in the web
// module (WebModule): the program reaches it as a WebWindow.
class WebView : public QWebView, public WebWindow
{
    Q_OBJECT
    Q_INTERFACES(WebWindow)

public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Loads the address when a view may show it (https, or plain http to this machine); from then
    // on the view shows only pages of its scheme, host and port. False: nothing was loaded.
    bool OpenPage(const QUrl& url) override;
    WebPage* GetPage() const { return page_; }

    void SetScrollBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy) override;
    void ReloadPage() override;
    void ConnectUrlChanged(QObject* receiver, std::function<void(const QUrl&)> slot) override;
    quint64 GetTeamIndex() const override { return 0; }
    void DelegateAllLinks();
    void SetPreferredContentsSize(const QSize& size);

    // Under this age a load paints the loading screen.
    static constexpr int kLoadingScreenMs = 750;
    // Test seam: the millisecond clock that ages a load; an empty function restores the monotonic one.
    static void SetClockForTest(std::function<qint64()> clock);

public slots:
    void OnLoadSatrted();
    void OnLoadFinished(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WebPage* page_ = nullptr;
    qint64 loadStartedMs_ = 0;
    bool loading_ = false;
};
