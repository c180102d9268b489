#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>

class QDataStream;
class QDateTime;
class QNetworkAccessManager;
class QUrl;

// Client of a usage-analytics service that speaks version 1 of the measurement protocol: usage
// actions become hits that wait in a queue in memory and leave one at a time, form-encoded, over
// HTTPS. Hits are only ever sent when the edition switches analytics on. Nothing reaches the caller:
// failures are written to the debug output and the hit is tried again later.
class GAnalytics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LogLevel logLevel READ logLevel WRITE setLogLevel NOTIFY logLevelChanged)
    Q_PROPERTY(QString viewportSize READ viewportSize WRITE setViewportSize NOTIFY viewportSizeChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString trackingID READ trackingID WRITE setTrackingID NOTIFY trackingIDChanged)
    Q_PROPERTY(int sendInterval READ sendInterval WRITE setSendInterval NOTIFY sendIntervalChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)

public:
    enum LogLevel { Debug = 0, Info = 1, Error = 2 };
    Q_ENUM(LogLevel)

    class Private;

    explicit GAnalytics(QObject* parent = nullptr);
    explicit GAnalytics(const QString& trackingID, QObject* parent = nullptr);
    ~GAnalytics() override;

    LogLevel logLevel() const;
    void setLogLevel(LogLevel logLevel);
    QString viewportSize() const;
    void setViewportSize(const QString& viewportSize);
    QString language() const;
    void setLanguage(const QString& language);
    QString trackingID() const;
    void setTrackingID(const QString& trackingID);
    int sendInterval() const;
    void setSendInterval(int milliseconds);
    bool isSending() const;

    // Starts posting at once unless a post is under way.
    void sendQueued();
    // Replaces the network manager; a previous one that this client made is released.
    void SetNetworkManager(QNetworkAccessManager* manager);
    QNetworkAccessManager* networkManager() const;

    // The collection endpoint (HTTPS only; anything else is never posted to).
    static QUrl CollectUrl();
    // Test seams: another endpoint with an extra trusted CA file (empty restores production), and
    // the clock that stamps and ages hits (null restores the system's local time).
    static void SetEndpointForTest(const QUrl& collectUrl, const QString& caFile);
    static void SetClockForTest(std::function<QDateTime()> clock);

public slots:
    void sendScreenView(const QString& screenName = QString(),
                        const QVariantMap& customValues = QVariantMap());
    void sendAppView(const QString& screenName = QString(),
                     const QVariantMap& customValues = QVariantMap());
    void sendEvent(const QString& category = QString(), const QString& action = QString(),
                   const QString& label = QString(), const QVariant& value = QVariant(),
                   const QVariantMap& customValues = QVariantMap());
    void sendException(const QString& exceptionDescription = QString(), bool exceptionFatal = true,
                       const QVariantMap& customValues = QVariantMap());
    void startSession();
    void endSession();

signals:
    void logLevelChanged();
    void viewportSizeChanged();
    void languageChanged();
    void trackingIDChanged();
    void sendIntervalChanged();
    void isSendingChanged(bool isSending);

private:
    Private* d_;

    friend QDataStream& operator<<(QDataStream& out, const GAnalytics& analytics);
    friend QDataStream& operator>>(QDataStream& in, GAnalytics& analytics);
    Q_DISABLE_COPY(GAnalytics)
};

// The queued hits as a string list: query text and time of each hit.
QDataStream& operator<<(QDataStream& out, const GAnalytics& analytics);
QDataStream& operator>>(QDataStream& in, GAnalytics& analytics);
