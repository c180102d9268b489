#pragma once

// The binding to the enterprise single-sign-on agent, a service outside the program on the
// session bus (its name, object path and interface are the edition's). Connect subscribes the
// event receiver to the agent's signals and calls its Initialize method; GetLoginId asks for the
// login id of the user signed in to the integrated login. The agent supplies no token.
//
// Result codes: 0 success; Connect: 257 any other failure, 258 the name has no owner and cannot be
// activated (the agent is not installed), 260 the agent lacks the interface or a method;
// GetLoginId: 261 not connected, 262 the call failed or the id is empty. Everything runs on the
// GUI thread; each method call waits up to kCallTimeoutMs.

#include "platform/CEnterpriseSSOAgent.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class CKZSSOIntegration : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCallTimeoutMs = 3000;

    CKZSSOIntegration(const QString& service, const QString& path, const QString& interface,
                      QObject* parent = nullptr);
    ~CKZSSOIntegration() override;

    // Callers call it only while connected_ is false. A failure leaves everything as before.
    virtual int Connect();
    // Sets loginId only on success.
    virtual int GetLoginId(QString& loginId);

    void SetLogoffHandler(CEnterpriseSSOAgent::LogoffHandler handler);
    void SetErrorHandler(CEnterpriseSSOAgent::ErrorHandler handler);

    // True once Connect has fully succeeded; the login dialog reads it.
    bool connected_ = false;

protected:
    CEnterpriseSSOAgent sink_;

private:
    int CallAgent(const char* method, QString* answer);

    QString service_;
    QString path_;
    QString interface_;
};
