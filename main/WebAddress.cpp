/*
 * Decides which addresses an embedded view may load and which belong to the service. IsShowable is
 * the base test. IsSameOrigin compares scheme, host and effective port. IsServiceWebUrl applies
 * both tests against the edition's two configured web addresses. OpenInDesktop stands apart and
 * passes only http, https and mailto addresses to the desktop shell. No state is kept, and each
 * call reads the edition configuration afresh.
 */
#include "main/WebAddress.h"

#include "app/EditionConfig.h"
#include "platform/DesktopShell.h"

#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

namespace {

bool IsLoopbackHost(const QString& host)
{
    // "localhost" in any letter case counts as loopback without being parsed as an address.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

int DefaultPort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

}  // namespace

namespace WebAddress {

bool IsShowable(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && IsLoopbackHost(url.host()));
}

bool IsSameOrigin(const QUrl& a, const QUrl& b)
{
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && DefaultPort(a) == DefaultPort(b);
}

bool IsServiceWebUrl(const QUrl& url)
{
    if (!IsShowable(url))
        return false;
    const EditionConfig* edition = EditionConfig::GetInstance();
    for (const QString& base : {edition->GetWebBaseUrl(), edition->GetCloudUrl()}) {
        // In strict mode a malformed configured address gives an invalid QUrl, which IsShowable
        // then rejects.
        const QUrl host(base, QUrl::StrictMode);
        // An unconfigured (empty) entry is skipped, so an empty setting never matches anything.
        if (!base.isEmpty() && IsShowable(host) && IsSameOrigin(host, url))
            return true;
    }
    return false;
}

bool OpenInDesktop(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A mailto address has no host, so here only validity and scheme are checked, unlike
    // IsShowable.
    if (!url.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
        return false;
    return DesktopShell::GetInstance()->OpenUrl(url);
}

}  // namespace WebAddress
