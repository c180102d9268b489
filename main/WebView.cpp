/*
 * Wraps a WebPage in a view that closes on Escape. For the first kLoadingScreenMs of each load it
 * paints a white "loading..." screen instead of the page. The load slots record when a load starts
 * and stops, and paintEvent compares the clock against that start. The clock is one process-wide
 * monotonic timer unless a test installs its own through SetClockForTest.
 */
#include "main/WebView.h"

#include "app/FontHelper.h"
#include "main/WebAddress.h"
#include "main/WebPage.h"
#include "widgets/KitStyle.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWidgets/QAction>

WebView::WebView(QWidget* parent)
    : QWebView(parent)
{
    // The view is the page's parent, so that the page goes with it.
    page_ = new WebPage(this);
    setPage(page_);
    // These two signals drive loading_ and loadStartedMs_, which paintEvent reads.
    connect(this, &QWebView::loadStarted, this, &WebView::OnLoadSatrted);
    connect(this, &QWebView::loadFinished, this, &WebView::OnLoadFinished);
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape only closes the window; whether it is then deleted depends on the owner's close
    // attribute.
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
}

WebView::~WebView()
{
    // ~QWebView deletes the page, which reports a last load on the way: by then this is only a
    // QWebView, so the slots must not be called.
    disconnect(this, &QWebView::loadStarted, this, nullptr);
    disconnect(this, &QWebView::loadFinished, this, nullptr);
}

bool WebView::OpenPage(const QUrl& url)
{
    // A refused address leaves the home and the current page as they were.
    if (!WebAddress::IsShowable(url))
        return false;
    // The home is set before the load, so the first navigation passes the page's origin test.
    page_->SetHome(url);
    load(url);
    return true;
}

void WebView::SetScrollBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy)
{
    if (page() && page()->mainFrame())
        page()->mainFrame()->setScrollBarPolicy(orientation, policy);
}

void WebView::ReloadPage()
{
    reload();
}

void WebView::ConnectUrlChanged(QObject* receiver, std::function<void(const QUrl&)> slot)
{
    // Connecting with the receiver as context ties the connection to the receiver's lifetime and
    // runs the slot in the receiver's thread.
    connect(this, &QWebView::urlChanged, receiver, std::move(slot));
}

void WebView::DelegateAllLinks()
{
    if (page())
        page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
}

void WebView::SetPreferredContentsSize(const QSize& size)
{
    page_->setPreferredContentsSize(size);
}

namespace {

std::function<qint64()> g_loadClockForTest;

qint64 LoadClockMs()
{
    // An installed test clock replaces the real one entirely.
    if (g_loadClockForTest)
        return g_loadClockForTest();
    // The timer starts at the first call, so its values are milliseconds since first use and only
    // their differences mean anything.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

}  // namespace

void WebView::SetClockForTest(std::function<qint64()> clock)
{
    g_loadClockForTest = std::move(clock);
}

void WebView::OnLoadSatrted()
{
    loading_ = true;
    loadStartedMs_ = LoadClockMs();
}

void WebView::OnLoadFinished(bool)
{
    loading_ = false;
    // If a load ends before 750 ms, nothing else would repaint, and the loading screen would stay
    // until the next paint.
    update();
}

void WebView::paintEvent(QPaintEvent* event)
{
    // Example: a load started at 1000 ms and painted at 1500 ms is 500 ms old, below 750, so it
    // shows the loading screen; at 1750 ms or once finished, the page paints itself.
    if (!loading_ || LoadClockMs() - loadStartedMs_ >= kLoadingScreenMs) {
        QWebView::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // Only the rectangles of the region being repainted are filled.
    for (const QRect& rect : event->region())
        painter.fillRect(rect, KitStyle::White());
    // The font and pen changes are undone before the painter ends.
    painter.save();
    painter.setFont(FontHelper(&painter).SetPointSize(10, true).SetBold(true).Font());
    painter.setPen(KitStyle::Black());
    painter.drawText(rect(), Qt::AlignCenter, tr("loading..."));
    painter.restore();
}
