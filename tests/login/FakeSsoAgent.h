#pragma once

// The single-sign-on agent as the login dialog sees it: results chosen by the test, events fired
// by the test.

#include "platform/CKZSSOIntegration.h"

#include <QtCore/QString>

class FakeSsoAgent : public CKZSSOIntegration
{
public:
    FakeSsoAgent() : CKZSSOIntegration(QStringLiteral("x.fake"), QStringLiteral("/x"), QStringLiteral("x.fake")) {}

    int Connect() override
    {
        ++connects;
        connected_ = connectResult == 0;
        return connectResult;
    }
    int GetLoginId(QString& loginId) override
    {
        ++asks;
        if (!connected_)
            return 261;
        if (id.isEmpty())
            return 262;
        loginId = id;
        return 0;
    }
    void FireEvent1() { sink_.OnEvent1(QStringLiteral("status")); }
    void FireLogoff() { sink_.OnLogoff(); }
    void FireError() { sink_.OnError(QStringLiteral("lost"), 7); }

    int connectResult = 0;
    QString id;
    int connects = 0;
    int asks = 0;
};
