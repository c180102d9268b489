/*
 * Keeps every setting and the hit queue in the Private object d_, which this object creates and
 * deletes. Setters store a value and emit the matching signal only when the value changes. Each
 * send method gets the base fields of its hit type from MakeHitQuery, appends its own pairs and
 * the custom values, and passes the list to EnqueueHit. The stream operators hand the queue to
 * Private to write or restore.
 */
#include "app/GAnalytics.h"

#include "app/GAnalyticsPrivate.h"

#include <QtCore/QDataStream>
#include <QtNetwork/QNetworkAccessManager>

// Private is built from this object before any setter touches d_.
GAnalytics::GAnalytics(QObject* parent)
    : QObject(parent)
    , d_(new Private(this))
{
}

GAnalytics::GAnalytics(const QString& trackingID, QObject* parent)
    : GAnalytics(parent)
{
    setTrackingID(trackingID);
}

GAnalytics::~GAnalytics()
{
    delete d_;
}

GAnalytics::LogLevel GAnalytics::logLevel() const
{
    return static_cast<LogLevel>(d_->logLevel_);
}

void GAnalytics::setLogLevel(LogLevel logLevel)
{
    // An equal value returns early so that no change signal fires; the other setters keep the same
    // rule.
    if (d_->logLevel_ == logLevel)
        return;
    d_->logLevel_ = logLevel;
    emit logLevelChanged();
}

QString GAnalytics::viewportSize() const
{
    return d_->viewportSize_;
}

void GAnalytics::setViewportSize(const QString& viewportSize)
{
    if (d_->viewportSize_ == viewportSize)
        return;
    d_->viewportSize_ = viewportSize;
    emit viewportSizeChanged();
}

QString GAnalytics::language() const
{
    return d_->language_;
}

void GAnalytics::setLanguage(const QString& language)
{
    if (d_->language_ == language)
        return;
    d_->language_ = language;
    emit languageChanged();
}

QString GAnalytics::trackingID() const
{
    return d_->trackingID_;
}

void GAnalytics::setTrackingID(const QString& trackingID)
{
    if (d_->trackingID_ == trackingID)
        return;
    d_->trackingID_ = trackingID;
    emit trackingIDChanged();
}

int GAnalytics::sendInterval() const
{
    return d_->timer_.interval();
}

void GAnalytics::setSendInterval(int milliseconds)
{
    // The interval is kept on Private's timer itself, not in a separate field.
    if (d_->timer_.interval() == milliseconds)
        return;
    d_->timer_.setInterval(milliseconds);
    emit sendIntervalChanged();
}

bool GAnalytics::isSending() const
{
    return d_->isSending_;
}

void GAnalytics::sendQueued()
{
    // Private's postNextMessage is emitted only when no post is under way, so this call never
    // starts a second post.
    if (!d_->isSending_)
        emit d_->postNextMessage();
}

void GAnalytics::SetNetworkManager(QNetworkAccessManager* manager)
{
    QNetworkAccessManager* previous = d_->networkManager_;
    if (previous == manager)
        return;
    // Only a manager parented to this object or to d_ is released, and deleteLater defers that to
    // the event loop. A manager the caller made is neither deleted nor taken over.
    if (previous && (previous->parent() == this || previous->parent() == d_))
        previous->deleteLater();
    d_->networkManager_ = manager;
}

QNetworkAccessManager* GAnalytics::networkManager() const
{
    return d_->networkManager_;
}

QUrl GAnalytics::CollectUrl()
{
    const QUrl& url = Private::EndpointOverride();
    // An empty override selects the production collect endpoint.
    return url.isEmpty() ? QUrl(QStringLiteral("https://www.google-analytics.com/collect")) : url;
}

void GAnalytics::SetEndpointForTest(const QUrl& collectUrl, const QString& caFile)
{
    // Both overrides are static, so they apply to every GAnalytics instance.
    Private::EndpointOverride() = collectUrl;
    Private::CaFileOverride() = caFile;
}

void GAnalytics::SetClockForTest(std::function<QDateTime()> clock)
{
    Private::Clock() = std::move(clock);
}

void GAnalytics::sendScreenView(const QString& screenName, const QVariantMap& customValues)
{
    d_->LogMessage(Info, QStringLiteral("ScreenView: %1").arg(screenName));
    QList<QPair<QString, QString>> query = d_->MakeHitQuery(QStringLiteral("screenview"));
    // The screen name goes in as cd only when it is given; an and av are always added, even when
    // they are empty.
    if (!screenName.isEmpty())
        query.append({QStringLiteral("cd"), screenName});
    query.append({QStringLiteral("an"), d_->appName_});
    query.append({QStringLiteral("av"), d_->appVersion_});
    Private::AddCustomValues(query, customValues);
    d_->EnqueueHit(query);
}

void GAnalytics::sendAppView(const QString& screenName, const QVariantMap& customValues)
{
    // An app view is sent as a screen view with the same fields.
    sendScreenView(screenName, customValues);
}

void GAnalytics::sendEvent(const QString& category, const QString& action, const QString& label,
                           const QVariant& value, const QVariantMap& customValues)
{
    QList<QPair<QString, QString>> query = d_->MakeHitQuery(QStringLiteral("event"));
    query.append({QStringLiteral("an"), d_->appName_});
    query.append({QStringLiteral("av"), d_->appVersion_});
    // An empty category, action or label is left out. The value is sent only when it is valid, in
    // its string form, so QVariant(3) sends ev=3.
    if (!category.isEmpty())
        query.append({QStringLiteral("ec"), category});
    if (!action.isEmpty())
        query.append({QStringLiteral("ea"), action});
    if (!label.isEmpty())
        query.append({QStringLiteral("el"), label});
    if (value.isValid())
        query.append({QStringLiteral("ev"), value.toString()});
    Private::AddCustomValues(query, customValues);
    d_->EnqueueHit(query);
}

void GAnalytics::sendException(const QString& exceptionDescription, bool exceptionFatal,
                               const QVariantMap& customValues)
{
    QList<QPair<QString, QString>> query = d_->MakeHitQuery(QStringLiteral("exception"));
    // Unlike the event fields, the description is always sent, even when empty, and the fatal flag
    // is sent as 1 or 0.
    query.append({QStringLiteral("exd"), exceptionDescription});
    query.append({QStringLiteral("exf"), exceptionFatal ? QStringLiteral("1") : QStringLiteral("0")});
    Private::AddCustomValues(query, customValues);
    d_->EnqueueHit(query);
}

void GAnalytics::startSession()
{
    d_->EnqueueSessionHit(QStringLiteral("start"));
}

void GAnalytics::endSession()
{
    d_->EnqueueSessionHit(QStringLiteral("end"));
}

QDataStream& operator<<(QDataStream& out, const GAnalytics& analytics)
{
    // Only the queue is written; settings such as the tracking ID are not part of the stream.
    analytics.d_->PersistQueue(out);
    return out;
}

QDataStream& operator>>(QDataStream& in, GAnalytics& analytics)
{
    analytics.d_->RestoreQueue(in);
    return in;
}
