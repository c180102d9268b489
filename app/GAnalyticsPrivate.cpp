/*
 * Queues analytics hits and posts them one at a time as form-encoded bodies over HTTPS. Callers
 * build a hit with MakeHitQuery and AddCustomValues and pass it to EnqueueHit, which stamps it
 * with Now(). Two things drive postMessage: a repeating timer, and the postNextMessage signal
 * after each successful post. postMessage drops stale hits, sends the head of the queue and stops
 * the timer while that reply is open. postMessageFinished removes the head only on a 2xx status,
 * so a failed hit stays first and is retried on the next timeout; the queue can also be written to
 * and read back from a data stream.
 */
#include "app/GAnalyticsPrivate.h"

#include "app/EditionConfig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QLocale>
#include <QtCore/QSettings>
#include <QtCore/QSysInfo>
#include <QtCore/QUuid>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>

namespace {
// Settings keys read and written through a default-constructed QSettings, so the ids persist in
// the application's settings across runs.
const char kClientIdKey[] = "GAnalytics-cid";
const char kUserIdKey[] = "GAnalytics-uid";
// Used both to write and to parse queue times, so the two uses must stay identical; it keeps
// milliseconds, which the qt age computed from these times relies on.
const char ANALYTICS_QUEUE_TIME_FORMAT[] = "yyyy,MM,dd-hh:mm::ss:zzz";
}  // namespace

GAnalytics::Private::Private(GAnalytics* parent)
    : QObject(parent)
    , q_(parent)
    , request_(CollectUrl())
{
    // The ids are read from settings only here; a later stored user id reaches this object only
    // through SetUserId.
    clientID_ = GetClientId();
    userID_ = GetUserId();
    // Example: a system locale of en_US becomes en-us.
    language_ = QLocale::system().name().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    screenResolution_ = GetScreenResolution();
    request_.setHeader(QNetworkRequest::ContentTypeHeader,
                       QStringLiteral("application/x-www-form-urlencoded"));
    appName_ = QCoreApplication::applicationName();
    appVersion_ = QCoreApplication::applicationVersion();
    request_.setHeader(QNetworkRequest::UserAgentHeader, GetUserAgent());
    // The signal is emitted from postMessageFinished on this object's own thread, so the next post
    // starts at once instead of waiting for the timer.
    connect(this, &Private::postNextMessage, this, &Private::postMessage);
    // The interval set here is the one every later argument-less start() reuses.
    timer_.start(kDefaultSendIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &Private::postMessage);
}

GAnalytics::Private::~Private() = default;

QUrl& GAnalytics::Private::EndpointOverride()
{
    // Function-local statics are shared by every instance in the process and start empty.
    static QUrl url;
    return url;
}

QString& GAnalytics::Private::CaFileOverride()
{
    static QString file;
    return file;
}

std::function<QDateTime()>& GAnalytics::Private::Clock()
{
    // While left empty, Now() uses the system clock; setting it makes queue times and the
    // stale-hit check follow another time source.
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime GAnalytics::Private::Now()
{
    const std::function<QDateTime()>& clock = Clock();
    return clock ? clock() : QDateTime::currentDateTime();
}

// Common fields in a fixed order; uid is left out while no user id is set, and vp and sr may be
// empty strings.
QList<QPair<QString, QString>> GAnalytics::Private::MakeHitQuery(const QString& type) const
{
    QList<QPair<QString, QString>> query;
    query.append({QStringLiteral("v"), QStringLiteral("1")});
    query.append({QStringLiteral("tid"), trackingID_});
    query.append({QStringLiteral("cid"), clientID_});
    if (!userID_.isEmpty())
        query.append({QStringLiteral("uid"), userID_});
    query.append({QStringLiteral("t"), type});
    query.append({QStringLiteral("ul"), language_});
    query.append({QStringLiteral("vp"), viewportSize_});
    query.append({QStringLiteral("sr"), screenResolution_});
    return query;
}

void GAnalytics::Private::AddCustomValues(QList<QPair<QString, QString>>& query,
                                          const QVariantMap& values)
{
    // A QVariantMap iterates in key order, so custom fields follow the common ones sorted by name;
    // a name already present is appended a second time, not replaced.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        query.append({it.key(), it.value().toString()});
}

void GAnalytics::Private::EnqueueHit(const QList<QPair<QString, QString>>& query)
{
    messageQueue_.enqueue(QueuedHit{query, Now()});
}

void GAnalytics::Private::EnqueueSessionHit(const QString& control)
{
    QList<QPair<QString, QString>> query = MakeHitQuery(QStringLiteral("event"));
    query.append({QStringLiteral("sc"), control});
    EnqueueHit(query);
}

// Example: {sc, start} and {ul, en-us} give sc=start&ul=en-us; a space becomes %20, and '&' or '='
// inside a name or value is escaped, so DecodeQuery splits back correctly.
QByteArray GAnalytics::Private::EncodeQuery(const QList<QPair<QString, QString>>& query)
{
    QByteArray body;
    for (const auto& item : query) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(item.first);
        body += '=';
        body += QUrl::toPercentEncoding(item.second);
    }
    return body;
}

QList<QPair<QString, QString>> GAnalytics::Private::DecodeQuery(const QByteArray& text)
{
    QList<QPair<QString, QString>> query;
    const QList<QByteArray> pairs = text.split('&');
    for (const QByteArray& pair : pairs) {
        if (pair.isEmpty())
            continue;
        // Splits at the first '='; a piece without one becomes a name with an empty value, and
        // empty pieces from doubled '&' were skipped above.
        const int equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        query.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return query;
}

void GAnalytics::Private::SetIsSending(bool sending)
{
    // Emits only on a real change, so repeated calls with the same state stay silent.
    if (isSending_ == sending)
        return;
    isSending_ = sending;
    emit q_->isSendingChanged(sending);
}

void GAnalytics::Private::SetUserId(const QString& userID)
{
    userID_ = userID;
    // Stored even when empty, which makes MakeHitQuery omit uid now and on later runs.
    QSettings().setValue(QLatin1String(kUserIdKey), userID);
}

void GAnalytics::Private::LogMessage(GAnalytics::LogLevel level, const QString& message) const
{
    // Drops any message whose level compares below logLevel_.
    if (level < logLevel_)
        return;
    qDebug().noquote() << "[Analytics]" << message;
}

void GAnalytics::Private::PrepareRequest()
{
    // URL and trust are rebuilt before every post, and the CA file is read again each time, so a
    // changed CA file override applies from the next send.
    request_.setUrl(CollectUrl());
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    const QString caFile = CaFileOverride();
    if (!caFile.isEmpty()) {
        QList<QSslCertificate> cas = ssl.caCertificates();
        cas += QSslCertificate::fromPath(caFile, QSsl::Pem);
        ssl.setCaCertificates(cas);
    }
    request_.setSslConfiguration(ssl);
}

void GAnalytics::Private::postMessage()
{
    if (reply_)
        return;  // one post at a time
    // With analytics switched off, every queued hit is discarded, and the empty-queue branch below
    // just restarts the timer.
    if (!EditionConfig::GetInstance()->analyticsEnabled_) {
        messageQueue_.clear();
    }
    // Stale hits are dropped in one pass, however many there are.
    const QDateTime now = Now();
    // Only the head is tested, so the loop stops at the first hit within kMaxHitAgeMs even if a
    // later one is older.
    while (!messageQueue_.isEmpty() && messageQueue_.head().time.msecsTo(now) > kMaxHitAgeMs)
        messageQueue_.dequeue();
    if (messageQueue_.isEmpty()) {
        // Nothing to send: the timer keeps polling at the constructor's interval.
        timer_.start();
        SetIsSending(false);
        return;
    }
    // The timer stays stopped while this post is open; it restarts only when the queue runs empty
    // or a post fails.
    timer_.stop();
    SetIsSending(true);

    PrepareRequest();
    // Any scheme but https fails the post, and the hit stays queued for the next timeout.
    if (request_.url().scheme() != QLatin1String("https")) {
        LogMessage(GAnalytics::Error, QStringLiteral("Error posting message: not an https endpoint"));
        EndPostFailed();
        return;
    }
    // Asks the server to keep the connection open when more hits wait behind this one.
    const QByteArray connection = messageQueue_.size() > 1 ? QByteArrayLiteral("keep-alive")
                                                           : QByteArrayLiteral("close");
    const QueuedHit& head = messageQueue_.head();
    QList<QPair<QString, QString>> query = head.query;
    // qt is the hit's age when sent: queued at 10:00:00.000 and posted at 10:00:05.250 gives
    // qt=5250. It goes into a copy, so a retried hit gets a fresh age.
    query.append({QStringLiteral("qt"), QString::number(head.time.msecsTo(now))});
    const QByteArray body = EncodeQuery(query);
    request_.setRawHeader("Connection", connection);
    request_.setHeader(QNetworkRequest::ContentLengthHeader, body.size());

    // Created on first use and owned by this object.
    if (!networkManager_)
        networkManager_ = new QNetworkAccessManager(this);
    reply_ = networkManager_->post(request_, body);
    // While reply_ holds this reply, the guard at the top of postMessage keeps a second post from
    // starting.
    connect(reply_.data(), &QNetworkReply::finished, this, &Private::postMessageFinished);
}

void GAnalytics::Private::postMessageFinished()
{
    QNetworkReply* reply = reply_.data();
    // Cleared first so that postMessage, reached through the signal below, gets past its
    // one-at-a-time guard.
    reply_.clear();
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any status outside 200-299, including 0 when no HTTP status arrived, counts as a failure and
    // leaves the hit at the head.
    if (status >= 200 && status < 300) {
        LogMessage(GAnalytics::Debug, QStringLiteral("Message sent"));
        if (!messageQueue_.isEmpty())
            messageQueue_.dequeue();
        reply->deleteLater();
        emit postNextMessage();
        return;
    }
    LogMessage(GAnalytics::Error, QStringLiteral("Error posting message: %1").arg(reply->errorString()));
    reply->deleteLater();
    EndPostFailed();
}

void GAnalytics::Private::EndPostFailed()
{
    // Restarting the timer retries the same head hit after one interval.
    timer_.start();
    SetIsSending(false);
}

void GAnalytics::Private::PersistQueue(QDataStream& out) const
{
    QStringList list;
    // Each hit becomes two strings, the encoded query then its time, so the list alternates;
    // Latin-1 suffices because the encoded query is plain ASCII.
    for (const QueuedHit& hit : messageQueue_) {
        list << QString::fromLatin1(EncodeQuery(hit.query));
        list << hit.time.toString(QLatin1String(ANALYTICS_QUEUE_TIME_FORMAT));
    }
    out << list;
}

void GAnalytics::Private::RestoreQueue(QDataStream& in)
{
    QStringList list;
    in >> list;
    // Reads the alternating pairs; a trailing odd entry is ignored, and restored hits go behind
    // any already queued.
    for (int i = 0; i + 1 < list.size(); i += 2) {
        QueuedHit hit;
        hit.query = DecodeQuery(list.at(i).toLatin1());
        hit.time = QDateTime::fromString(list.at(i + 1), QLatin1String(ANALYTICS_QUEUE_TIME_FORMAT));
        messageQueue_.enqueue(hit);
    }
}

QString GAnalytics::Private::GetClientId()
{
    QSettings settings;
    QString clientId = settings.value(QLatin1String(kClientIdKey)).toString();
    // Generated once, stored, and reused on every later run; QUuid::toString gives the braced
    // form.
    if (clientId.isEmpty()) {
        clientId = QUuid::createUuid().toString();
        settings.setValue(QLatin1String(kClientIdKey), clientId);
    }
    return clientId;
}

QString GAnalytics::Private::GetUserId()
{
    return QSettings().value(QLatin1String(kUserIdKey)).toString();
}

QString GAnalytics::Private::GetScreenResolution()
{
    // Without a QGuiApplication, as in a console run, the resolution stays empty.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen)
        return QString();
    const QSize size = screen->size();
    // Example: a 1920 by 1080 screen gives 1920x1080.
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString GAnalytics::Private::GetSystemName()
{
    const QString product = QSysInfo::productType();
    if (product.isEmpty() || product == QLatin1String("unknown"))
        return QStringLiteral("Linux; unknown");
    return QStringLiteral("Linux; %1 %2").arg(product, QSysInfo::productVersion());
}

QString GAnalytics::Private::GetUserAgent()
{
    return QStringLiteral("%1/%2 (%3; %4) GAnalytics/1.0 (Qt/%5)")
        .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
             GetSystemName(), QLocale::system().name(), QStringLiteral("5.4.1"));
}
