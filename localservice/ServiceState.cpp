/*
 * Keeps the service's JSON data set and its issued tokens under one mutex, and a queue of server
 * events per access token under a second mutex with a condition variable. No method holds both
 * locks at once: Load and RevokeToken take them one after the other. Each change of the data set
 * takes a new generation from a process-wide counter. UserPosition keeps its position table across
 * changes and checks each position it gives. PushEvent wakes any WaitForEvents call, which drains
 * up to `max` events once one is queued. Abort wakes every waiter, and later waits return at once
 * until Resume.
 */
#include "localservice/ServiceState.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <algorithm>
#include <limits>
#include <chrono>

namespace {

quint64 ToId(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().toULongLong();
    return static_cast<quint64>(value.toDouble());
}

// Two numbers match after truncation to qint64, so 5 and 5.7 count as the same key. Any other pair
// uses QJsonValue equality, so the string "5" never matches the number 5.
bool SameKey(const QJsonValue& a, const QJsonValue& b)
{
    if (a.isDouble() && b.isDouble())
        return static_cast<qint64>(a.toDouble()) == static_cast<qint64>(b.toDouble());
    return a == b;
}

// Walks the whole value recursively. A number under one of the listed keys counts, with negatives
// clamped to 0. Any other member is descended into. Example:
// {"users":[{"index":7,"rooms":[{"room":12}]}]} gives 12.
quint64 LargestId(const QJsonValue& value)
{
    quint64 largest = 0;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            largest = qMax(largest, LargestId(item));
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        static const QStringList idKeys = {
            QStringLiteral("index"), QStringLiteral("room"), QStringLiteral("msg"),
            QStringLiteral("feed"), QStringLiteral("reply"), QStringLiteral("note"),
            QStringLiteral("feedgroup"), QStringLiteral("notification")};
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isDouble() && idKeys.contains(it.key()))
                largest = qMax(largest, static_cast<quint64>(qMax(0.0, it.value().toDouble())));
            else
                largest = qMax(largest, LargestId(it.value()));
        }
    }
    return largest;
}

// Six 32-bit words from the system generator are 24 bytes, which hex-encode to a 48-character
// token.
QString RandomToken()
{
    quint32 words[6];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

}  // namespace

ServiceState::ServiceState() = default;

// Load runs only on success, so a file that cannot be opened, or that does not hold a JSON object
// (a valid array included), leaves the current data, tokens and events as they were.
bool ServiceState::LoadFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
        return false;
    }
    Load(doc.object());
    return true;
}

namespace {
// Shared by every ServiceState in the process and pre-incremented at each change, so no two
// changes anywhere get the same generation.
std::atomic<quint64> g_lastGeneration{0};
}  // namespace

// The data lock is released before ClearEvents takes the event lock. Example for nextId_: a
// largest loaded id of 1500000 gives 1500001, and a largest of 42 gives 1000000.
void ServiceState::Load(const QJsonObject& data)
{
    {
        std::lock_guard<std::mutex> lock(dataMutex_);
        data_ = data;
        generation_ = ++g_lastGeneration;
        tokens_.clear();
        // New objects get ids above every id of the data set (and above the sample's).
        nextId_ = qMax<quint64>(1000000, LargestId(data) + 1);
    }
    ClearEvents();
}

// Returns a copy taken under the lock. Editing it does not change the state; use SetValue or
// Update for that.
QJsonObject ServiceState::Data() const
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    return data_;
}

QJsonValue ServiceState::Value(const QString& key) const
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    return data_.value(key);
}

// The generation moves on every call, even when the stored value is the same.
void ServiceState::SetValue(const QString& key, const QJsonValue& value)
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    data_.insert(key, value);
    generation_ = ++g_lastGeneration;
}

QJsonArray ServiceState::Array(const QString& key) const
{
    return Value(key).toArray();
}

void ServiceState::SetArray(const QString& key, const QJsonArray& array)
{
    SetValue(key, array);
}

// `change` runs under dataMutex_, a non-recursive std::mutex, so calling a locking method of this
// object from inside it would deadlock. The generation moves even if `change` alters nothing.
void ServiceState::Update(const std::function<void(QJsonObject&)>& change)
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    change(data_);
    generation_ = ++g_lastGeneration;
}

QJsonObject ServiceState::Find(const QString& arrayKey, const QJsonValue& value,
                               const QString& field) const
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    const QJsonArray array = data_.value(arrayKey).toArray();
    // Only a numeric lookup of "users" by "index" uses the position table. Every other lookup
    // scans in order and returns the first SameKey match, or an empty object when there is none or
    // the key is not an array.
    if (arrayKey == QLatin1String("users") && field == QLatin1String("index") && value.isDouble()) {
        const int at = UserPosition(array, static_cast<qint64>(value.toDouble()));
        return at < 0 ? QJsonObject() : array.at(at).toObject();
    }
    for (const QJsonValue& item : array) {
        const QJsonObject object = item.toObject();
        if (SameKey(object.value(field), value))
            return object;
    }
    return QJsonObject();
}

int ServiceState::UserPosition(const QJsonArray& users, qint64 wanted) const
{
    // A big company's users are looked up on nearly every request: by a table of positions. A
    // change of the data set (a presence, a token...) seldom moves a user, so the table is kept
    // over changes: a position found is checked, and the table is made again only when that check
    // fails or a user is missing from a table made before the last change.
    const QString field = QStringLiteral("index");
    const auto holds = [&users, &field, wanted](int at) {
        const QJsonValue index = users.at(at).toObject().value(field);
        return index.isDouble() && static_cast<qint64>(index.toDouble()) == wanted;
    };
    // Example: a table made at generation 5 maps user 7 to position 3. A user inserted at the
    // front moves user 7 to position 4, so the check at 3 fails and the table is made again. An id
    // missing from a table made at the current generation gives -1 without a rebuild.
    int at = userTable_.value(wanted, -1);
    const bool stale = at >= users.size() || (at >= 0 && !holds(at));
    if (stale || (at < 0 && userTableGeneration_ != generation_)) {
        userTable_.clear();
        userTable_.reserve(users.size());
        for (int i = 0; i < users.size(); ++i) {
            const QJsonValue index = users.at(i).toObject().value(field);
            // For a repeated index, the first position is kept, matching the "first user" rule.
            if (index.isDouble() && !userTable_.contains(static_cast<qint64>(index.toDouble())))
                userTable_.insert(static_cast<qint64>(index.toDouble()), i);
        }
        userTableGeneration_ = generation_;
        at = userTable_.value(wanted, -1);
    }
    return at;
}

bool ServiceState::UpdateUser(quint64 index, const std::function<bool(QJsonObject& user)>& change)
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    const QString key = QStringLiteral("users");
    if (!data_.value(key).isArray())
        return false;
    // Taken out of the data set, the list is this call's only holder and is changed in place.
    QJsonArray users;
    {
        // Taking the array out leaves this copy as its only holder, so replace() edits it without
        // copying the whole list.
        const QJsonValue taken = data_.take(key);
        users = taken.toArray();
    }
    // An index above qint64's range cannot be in the table. The loop below then compares each
    // user's "index" as an unsigned number via QVariant, which also matches an index stored as
    // text such as "7".
    int at = index <= quint64(std::numeric_limits<qint64>::max()) ? UserPosition(users, qint64(index)) : -1;
    for (int i = 0; at < 0 && i < users.size(); ++i) {
        // An index the table does not hold (written as text, say).
        if (users.at(i).toObject().value(QStringLiteral("index")).toVariant().toULongLong() == index)
            at = i;
    }
    bool changed = false;
    if (at >= 0) {
        QJsonObject user = users.at(at).toObject();
        if (change(user)) {
            users.replace(at, user);
            changed = true;
        }
    }
    // The array goes back into the data set on every path, including when no user was found.
    data_.insert(key, users);
    // A change to one user's fields does not move any user, so the position table stays valid
    // without a rebuild.
    if (changed)
        generation_ = ++g_lastGeneration;
    return changed;
}

QJsonArray ServiceState::FindAll(const QString& arrayKey, const QString& field,
                                 const QJsonValue& value) const
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    QJsonArray found;
    // Returns every SameKey match in array order; the result is empty when the key is missing or
    // not an array.
    for (const QJsonValue& item : data_.value(arrayKey).toArray()) {
        if (SameKey(item.toObject().value(field), value))
            found.append(item);
    }
    return found;
}

void ServiceState::Append(const QString& arrayKey, const QJsonObject& object)
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    // A missing or non-array key starts a new array holding just `object`.
    QJsonArray array = data_.value(arrayKey).toArray();
    array.append(object);
    data_.insert(arrayKey, array);
    generation_ = ++g_lastGeneration;
}

bool ServiceState::Replace(const QString& arrayKey, const QJsonValue& value,
                           const QJsonObject& object, const QString& field)
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    QJsonArray array = data_.value(arrayKey).toArray();
    for (int i = 0; i < array.size(); ++i) {
        // Only the first match is changed. When nothing matches, it returns false and the
        // generation stays the same.
        if (SameKey(array.at(i).toObject().value(field), value)) {
            if (object.isEmpty())
                array.removeAt(i);
            else
                array.replace(i, object);
            data_.insert(arrayKey, array);
            generation_ = ++g_lastGeneration;
            return true;
        }
    }
    return false;
}

bool ServiceState::Remove(const QString& arrayKey, const QJsonValue& value, const QString& field)
{
    return Replace(arrayKey, value, QJsonObject(), field);
}

quint64 ServiceState::NextOrgStamp()
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // The stamp is the later of the wall clock and the previous stamp plus 1, so it keeps rising
    // when two calls fall in one millisecond or the clock steps back. Example: previous 1000 and
    // now 1000 give 1001.
    lastOrgStamp_ = std::max<quint64>(quint64(now.count()), lastOrgStamp_ + 1);
    return lastOrgStamp_;
}

quint64 ServiceState::NextId()
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    // The counter lives outside the data set, and only Load resets it.
    return nextId_++;
}

QJsonObject ServiceState::User(quint64 index) const
{
    // A numeric value with the default "index" field sends Find through the position table.
    return Find(QStringLiteral("users"), QJsonValue(static_cast<double>(index)));
}

bool ServiceState::CheckAccount(const QString& loginId, const QString& password, quint64* user) const
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    // The first account whose login id and password both match wins. Its "user" goes through ToId,
    // so either a number or a string is accepted.
    for (const QJsonValue& item : data_.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject account = item.toObject();
        if (account.value(QStringLiteral("login_id")).toString() == loginId
            && account.value(QStringLiteral("password")).toString() == password) {
            if (user)
                *user = ToId(account.value(QStringLiteral("user")));
            return true;
        }
    }
    return false;
}

ServiceState::Token ServiceState::IssueToken(quint64 user)
{
    // Takes the default type "bearer" and an expiry of 3600 seconds, and is stored by its access
    // token.
    Token token;
    token.accessToken = RandomToken();
    token.refreshToken = RandomToken();
    token.user = user;
    AddToken(token);
    return token;
}

void ServiceState::AddToken(const Token& token)
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    tokens_.insert(token.accessToken, token);
}

bool ServiceState::UserForToken(const QString& accessToken, quint64* user) const
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    const auto it = tokens_.constFind(accessToken);
    // An empty access token is rejected even if one was stored under it.
    if (accessToken.isEmpty() || it == tokens_.constEnd())
        return false;
    if (user)
        *user = it->user;
    return true;
}

bool ServiceState::TokenForRefresh(const QString& refreshToken, Token* token) const
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    if (refreshToken.isEmpty())
        return false;
    // A linear scan over all tokens, since the hash is keyed by access token.
    for (const Token& t : tokens_) {
        if (t.refreshToken == refreshToken) {
            if (token)
                *token = t;
            return true;
        }
    }
    return false;
}

void ServiceState::RevokeToken(const QString& accessToken)
{
    {
        std::lock_guard<std::mutex> lock(dataMutex_);
        tokens_.remove(accessToken);
    }
    std::lock_guard<std::mutex> lock(eventMutex_);
    // Also drops the token's queued events.
    events_.remove(accessToken);
}

QVector<ServiceState::Token> ServiceState::Tokens() const
{
    std::lock_guard<std::mutex> lock(dataMutex_);
    QVector<Token> all;
    for (const Token& t : tokens_)
        all.append(t);
    return all;
}

void ServiceState::PushEvent(const QString& accessToken, const QJsonObject& event)
{
    {
        std::lock_guard<std::mutex> lock(eventMutex_);
        // Creates the queue on the first push, whether or not the token is known.
        events_[accessToken].push_back(event);
    }
    eventCond_.notify_all();
}

int ServiceState::PushEventToUser(quint64 user, const QJsonObject& event)
{
    int reached = 0;
    // Each of the user's tokens gets its own copy of the event. The return value is 0 when the
    // user holds no token.
    for (const Token& token : Tokens()) {
        if (token.user == user) {
            PushEvent(token.accessToken, event);
            ++reached;
        }
    }
    return reached;
}

QVector<QJsonObject> ServiceState::WaitForEvents(const QString& accessToken, int timeoutMs, int max,
                                               const std::function<bool()>& cancelled)
{
    std::unique_lock<std::mutex> lock(eventMutex_);
    // Every way out returns with the lock held, so the count is kept under it.
    struct PollCount
    {
        QHash<QString, int>& polls;
        const QString& token;
        ~PollCount() { --polls[token]; }
    } held{heldPolls_, accessToken};
    ++heldPolls_[accessToken];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto ready = [&] {
        if (aborted_)
            return true;
        const auto it = events_.constFind(accessToken);
        return it != events_.constEnd() && !it->empty();
    };
    // Without `cancelled`, there is one wait until the deadline. With it, the wait runs in slices
    // of at most 50 ms, and the lock is dropped around each call so the callback may call this
    // object's methods. Example: timeoutMs 120 wakes at about 50, 100 and 120 ms.
    if (!cancelled) {
        eventCond_.wait_until(lock, deadline, ready);
    } else {
        while (!ready() && std::chrono::steady_clock::now() < deadline) {
            const auto slice = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
            if (eventCond_.wait_until(lock, slice, ready))
                break;
            lock.unlock();
            const bool stop = cancelled();
            lock.lock();
            if (stop)
                break;
        }
    }
    QVector<QJsonObject> taken;
    // A poll whose client has gone leaves the events for the next one.
    if (cancelled) {
        lock.unlock();
        const bool gone = cancelled();
        lock.lock();
        if (gone)
            return taken;
    }
    auto it = events_.find(accessToken);
    if (it == events_.end())
        return taken;
    // `max` 0 takes nothing, and -1 takes all. After Abort with an empty queue, the result is
    // empty.
    while (!it->empty() && (max < 0 || taken.size() < max)) {
        taken.append(it->front());
        it->pop_front();
    }
    return taken;
}

int ServiceState::PendingEvents(const QString& accessToken) const
{
    std::lock_guard<std::mutex> lock(eventMutex_);
    const auto it = events_.constFind(accessToken);
    // Counts only queued events; a token never pushed to gives 0.
    return it == events_.constEnd() ? 0 : static_cast<int>(it->size());
}

int ServiceState::HeldPolls(const QString& accessToken) const
{
    std::lock_guard<std::mutex> lock(eventMutex_);
    return heldPolls_.value(accessToken);
}

void ServiceState::ClearEvents()
{
    std::lock_guard<std::mutex> lock(eventMutex_);
    // Token queues and held-poll counts are kept; only the events go.
    events_.clear();
}

void ServiceState::Abort()
{
    {
        std::lock_guard<std::mutex> lock(eventMutex_);
        // Setting the flag under eventMutex_ means a waiter between its ready check and its sleep
        // cannot miss the notify.
        aborted_ = true;
    }
    eventCond_.notify_all();
}

void ServiceState::Resume()
{
    std::lock_guard<std::mutex> lock(eventMutex_);
    // The flag is only lowered here, so waits keep returning at once until this is called.
    aborted_ = false;
}
