#pragma once

#include "app/GAnalytics.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QQueue>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkRequest>

class QNetworkReply;

// One hit waiting to be sent: its name/value pairs in the order they were added, and the local
// time at which it was queued.
struct QueuedHit
{
    QList<QPair<QString, QString>> query;
    QDateTime time;
};

class GAnalytics::Private : public QObject
{
    Q_OBJECT

public:
    explicit Private(GAnalytics* parent);
    ~Private() override;

    // Hits older than this are dropped instead of sent.
    static constexpr qint64 kMaxHitAgeMs = 14400000;
    static constexpr int kDefaultSendIntervalMs = 30000;

    GAnalytics* q_;
    QNetworkAccessManager* networkManager_ = nullptr;
    QQueue<QueuedHit> messageQueue_;
    QTimer timer_;
    QNetworkRequest request_;
    int logLevel_ = GAnalytics::Error;
    QString trackingID_;
    QString clientID_;
    QString userID_;
    QString appName_;
    QString appVersion_;
    QString language_;
    QString screenResolution_;
    QString viewportSize_;
    bool isSending_ = false;

    QList<QPair<QString, QString>> MakeHitQuery(const QString& type) const;
    void EnqueueHit(const QList<QPair<QString, QString>>& query);
    // An event hit that carries only "sc" after the common part.
    void EnqueueSessionHit(const QString& control);
    static void AddCustomValues(QList<QPair<QString, QString>>& query, const QVariantMap& values);
    // Form encoding: names and values percent-encoded as UTF-8, pairs joined by "&".
    static QByteArray EncodeQuery(const QList<QPair<QString, QString>>& query);
    static QList<QPair<QString, QString>> DecodeQuery(const QByteArray& text);

    void SetIsSending(bool sending);
    void SetUserId(const QString& userID);
    void LogMessage(GAnalytics::LogLevel level, const QString& message) const;
    void PersistQueue(QDataStream& out) const;
    void RestoreQueue(QDataStream& in);

    static QString GetClientId();
    static QString GetUserId();
    static QString GetScreenResolution();
    static QString GetSystemName();
    static QString GetUserAgent();
    static QDateTime Now();
    static QUrl& EndpointOverride();
    static QString& CaFileOverride();
    static std::function<QDateTime()>& Clock();

signals:
    void postNextMessage();

public slots:
    void postMessage();
    void postMessageFinished();

private:
    void PrepareRequest();
    void EndPostFailed();

    QPointer<QNetworkReply> reply_;
};
