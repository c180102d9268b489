/*
 * Builds a link page's address from the url and the user id, then loads it at a fixed, DPI-scaled
 * size with both scroll bars off.
 */
#include "main/TeamLinkWebView.h"

#include "app/DpiUtil.h"

#include <QtCore/QUrlQuery>

TeamLinkWebView::TeamLinkWebView(QWidget* parent)
    : WebView(parent)
{
    SetScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    SetScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
}

QString TeamLinkWebView::LinkId(const QString& userId)
{
    const QStringList parts = userId.split(QLatin1Char('@'));
    // "kim@host" gives "kim"; an id without "@", or an empty one, comes back as it is.
    return parts.size() > 1 ? parts.first() : userId;
}

QUrl TeamLinkWebView::MakeAddress(const QString& url, const QString& userId)
{
    // Built as parts: the id never meets the escapes already in the url.
    QUrl address(url, QUrl::TolerantMode);
    QString path = address.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        address.setPath(path + QLatin1Char('/'), QUrl::TolerantMode);
    QUrlQuery query(address);
    query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(QUrl::toPercentEncoding(LinkId(userId))));
    address.setQuery(query);
    return address;
}

bool TeamLinkWebView::Load(quint64 team, const QString& title, const QString& userId, const QString& url, int width,
                           int height)
{
    team_ = team;
    setWindowTitle(title);
    const QSize size(DpiUtil::Scale(width), DpiUtil::Scale(height));
    setFixedSize(size);
    SetPreferredContentsSize(size);
    // The result is OpenPage's, reported after the team, title and size are already set.
    return OpenPage(MakeAddress(url, userId));
}
