#pragma once

#include "edition/CustomUserInfo.h"

#include <QtCore/QObject>

// The customer data hook of an edition (telephony, extra data per colleague, organisation sync).
// The edition configuration owns at most one and deletes it through this class. Every operation
// of the base does nothing, so an edition overrides only what it supplies; callers test the
// edition's hook for null before each use.
class CustomData : public QObject
{
    Q_OBJECT

public:
    CustomData();
    ~CustomData() override;

    virtual void Start();
    virtual void Stop();
    virtual void CloseConnection();
    virtual void Refresh();
    // The base gives an empty record for any user.
    virtual custom_user_info GetUserInfo(quint64 team, quint64 user);
    virtual void RequestUserInfo(quint64 team, quint64 user);
    virtual void RequestAllUserInfo();
    virtual void RequestCallHotline(quint64 team, quint64 caller, quint64 receiver);
    virtual void RequestCallMobile(quint64 team, quint64 caller, quint64 receiver);

private:
    Q_DISABLE_COPY(CustomData)
};
