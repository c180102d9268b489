#pragma once

// The usage analytics' hits as the local service's collector received them: the edition's
// analytics switched on (or off) with its hits sent to the service, and the hits that carry given
// fields.

#include "app/EditionConfig.h"
#include "app/GAnalytics.h"
#include "localservice/LocalService.h"

#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <initializer_list>
#include <utility>

namespace AnalyticsHits {

// On: the collector answers as the real one does and the client's hits go to it; the client is
// made at the next sign-in. Off: hits go nowhere again.
inline void Collect(LocalService& service, bool on)
{
    EditionConfig* edition = EditionConfig::GetInstance();
    edition->analyticsEnabled_ = on;
    edition->analyticsTrackingId_ = on ? QStringLiteral("UA-40-1") : QString();
    if (!on) {
        GAnalytics::SetEndpointForTest(QUrl(), QString());
        return;
    }
    service.Script(LocalService::Role::Web, "POST", QStringLiteral("/collect"),
                   LocalService::Response::Text(QByteArray(), 200, "image/gif"));
    GAnalytics::SetEndpointForTest(QUrl(service.BaseUrl(LocalService::Role::Web) + QStringLiteral("/collect")),
                                   service.CaCertificatePath());
}

// How many received hits carry all of these fields with these values.
inline int Count(const LocalService& service, std::initializer_list<std::pair<const char*, QString>> fields)
{
    int count = 0;
    for (const auto& request : service.RequestsMatching(LocalService::Role::Web, "POST", QStringLiteral("/collect"))) {
        const QUrlQuery hit(QString::fromUtf8(request.body));
        bool all = true;
        for (const auto& field : fields)
            all = all && hit.queryItemValue(QLatin1String(field.first)) == field.second;
        count += all ? 1 : 0;
    }
    return count;
}

}  // namespace AnalyticsHits
