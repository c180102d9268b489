#pragma once

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// The local service's in-memory data: the JSON data set (top-level arrays such as "teams",
// "departments", "users", "accounts", "rooms", "posts", "notes", "files"), the issued tokens and
// one queue of server events per access token. Every method may be called from any thread: the
// route handlers run on the service's threads, tests on theirs.
class ServiceState
{
public:
    struct Token
    {
        QString accessToken;
        QString refreshToken;
        QString tokenType = QStringLiteral("bearer");
        quint64 user = 0;
        int expiresIn = 3600;  // seconds
    };

    ServiceState();

    bool LoadFile(const QString& path, QString* error = nullptr);
    void Load(const QJsonObject& data);  // also forgets tokens and events

    // Whole data set, or one top-level key of it.
    QJsonObject Data() const;
    QJsonValue Value(const QString& key) const;
    void SetValue(const QString& key, const QJsonValue& value);
    QJsonArray Array(const QString& key) const;
    void SetArray(const QString& key, const QJsonArray& array);
    // Runs `change` on the data set with the lock held: read-modify-write without races. Do not
    // call other methods of this object from inside.
    void Update(const std::function<void(QJsonObject&)>& change);

    // Helpers for arrays of objects keyed by a field ("index" by default).
    QJsonObject Find(const QString& arrayKey, const QJsonValue& value,
                     const QString& field = QStringLiteral("index")) const;
    QJsonArray FindAll(const QString& arrayKey, const QString& field, const QJsonValue& value) const;
    void Append(const QString& arrayKey, const QJsonObject& object);
    // Replaces (or with an empty object removes) the first element whose field equals value.
    bool Replace(const QString& arrayKey, const QJsonValue& value, const QJsonObject& object,
                 const QString& field = QStringLiteral("index"));
    bool Remove(const QString& arrayKey, const QJsonValue& value,
                const QString& field = QStringLiteral("index"));
    // A new id, larger than any loaded one.
    quint64 NextId();
    // Changes with every change of the data set (a value unique in the process), so that a route
    // may keep what it built from the data while this stays the same.
    quint64 Generation() const { return generation_; }
    // The organisation clock: milliseconds since the epoch, later than every stamp given before.
    quint64 NextOrgStamp();

    QJsonObject User(quint64 index) const;
    // Runs `change` on the first user whose "index" is `index`, with the lock held, and keeps the
    // user it leaves when it returns true (the data set then changes); false when there is no such
    // user or nothing changed. Found through the position table and changed in place: a big
    // company's list of users is not walked or copied.
    bool UpdateUser(quint64 index, const std::function<bool(QJsonObject& user)>& change);
    // The "accounts" section: {"login_id", "password", "user"}.
    bool CheckAccount(const QString& loginId, const QString& password, quint64* user = nullptr) const;

    // Tokens issued by the token endpoint (or by a test, to skip the login).
    Token IssueToken(quint64 user);
    void AddToken(const Token& token);
    bool UserForToken(const QString& accessToken, quint64* user = nullptr) const;
    bool TokenForRefresh(const QString& refreshToken, Token* token = nullptr) const;
    void RevokeToken(const QString& accessToken);
    QVector<Token> Tokens() const;

    // Server events, one queue per access token.
    void PushEvent(const QString& accessToken, const QJsonObject& event);
    // To every token issued to the user; the number of queues reached.
    int PushEventToUser(quint64 user, const QJsonObject& event);
    // Waits until at least one event is queued for the token (or the time is up, or the service
    // stops, or `cancelled` returns true: checked every 50 ms and before taking), then takes up
    // to `max` events (-1: all).
    QVector<QJsonObject> WaitForEvents(const QString& accessToken, int timeoutMs, int max = -1,
                                       const std::function<bool()>& cancelled = {});
    int PendingEvents(const QString& accessToken) const;
    // Polls of the token still waiting in WaitForEvents (a client that has gone counts until its
    // poll notices).
    int HeldPolls(const QString& accessToken) const;
    void ClearEvents();

    // Stop: every waiting call returns at once, until Resume.
    void Abort();
    void Resume();
    bool IsAborted() const { return aborted_; }

private:
    // The position of the first user whose "index" is the number `wanted` in `users` (the data
    // set's list), -1 when none; with dataMutex_ held.
    int UserPosition(const QJsonArray& users, qint64 wanted) const;

    mutable std::mutex dataMutex_;
    QJsonObject data_;
    quint64 nextId_ = 1000000;
    std::atomic<quint64> generation_{0};
    // Position of each user in "users" by index, as of the generation it was made for (kept over
    // changes; Find checks the position it gives).
    mutable QHash<qint64, int> userTable_;
    mutable quint64 userTableGeneration_ = 0;
    quint64 lastOrgStamp_ = 0;
    QHash<QString, Token> tokens_;  // by access token

    mutable std::mutex eventMutex_;
    std::condition_variable eventCond_;
    QHash<QString, std::deque<QJsonObject>> events_;
    QHash<QString, int> heldPolls_;
    std::atomic<bool> aborted_{false};
};
