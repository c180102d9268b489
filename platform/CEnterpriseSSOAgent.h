#pragma once

// The receiver of the single-sign-on agent's signals on the session bus: Event1(s), Logoff() and
// Error(s,i). A signal counts only when its sender is the current owner of the agent's name and
// that owner runs under our uid; it then reaches the matching handler (on the thread that owns
// this object, the GUI thread). Event 1 has no setter, so nothing acts on it.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>

#include <functional>

class QDBusMessage;

class CEnterpriseSSOAgent : public QObject
{
    Q_OBJECT

public:
    using Event1Handler = std::function<void(const QString& text)>;
    using LogoffHandler = std::function<void()>;
    using ErrorHandler = std::function<void(const QString& text, qint32 number)>;

    CEnterpriseSSOAgent();
    ~CEnterpriseSSOAgent() override;

    // Subscribes to the agent's three signals; false when the bus refuses a subscription.
    bool Advise(const QDBusConnection& bus, const QString& service, const QString& path,
                const QString& interface);
    // Drops the subscriptions; nothing when none was made.
    void Unadvise();
    bool IsAdvised() const { return advised_; }

    void SetLogoffHandler(LogoffHandler handler) { logoffHandler_ = std::move(handler); }
    void SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

    // The three event handlers, for signals already found to come from the agent.
    void OnEvent1(const QString& text);
    void OnLogoff();
    void OnError(const QString& text, qint32 number);

private slots:
    void OnBusEvent1(const QString& text, const QDBusMessage& message);
    void OnBusLogoff(const QDBusMessage& message);
    void OnBusError(const QString& text, int number, const QDBusMessage& message);

private:
    bool FromAgent(const QDBusMessage& message) const;
    bool Subscribe(bool on);

    QDBusConnection bus_;
    QString service_;
    QString path_;
    QString interface_;
    bool advised_ = false;
    Event1Handler event1Handler_ = [](const QString&) {};
    LogoffHandler logoffHandler_ = [] {};
    ErrorHandler errorHandler_ = [](const QString&, qint32) {};
};
