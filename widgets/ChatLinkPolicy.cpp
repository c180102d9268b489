/*
 * Turns a clicked link into the page it may open, then hands that page to the desktop shell. Both
 * Open overloads end in the same check.
 */
#include "widgets/ChatLinkPolicy.h"

#include "base/Log.h"
#include "platform/DesktopShell.h"

QUrl ChatLinkPolicy::Target(const QUrl& link)
{
    const QString text = link.toString().trimmed();
    QUrl page;
    if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https"))
        page = link;
    else if (link.scheme().isEmpty() && text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        page = QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
    if (!page.isValid() || page.host().isEmpty())
        return QUrl();
    return page;
}

bool ChatLinkPolicy::Open(const QUrl& link)
{
    const QUrl page = Target(link);
    if (!page.isValid()) {
        WriteLog(1, "ChatLinkPolicy::Open", "a link that is no web page is not opened");
        return false;
    }
    return DesktopShell::GetInstance()->OpenUrl(page);
}

bool ChatLinkPolicy::Open(const QString& link)
{
    return Open(QUrl(link, QUrl::TolerantMode));
}
