#pragma once

// The main window as the organisation benchmarks need it: signed in, the quick-chat list for
// search hits, nothing else.

#include "chat/QuickChatListWidget.h"
#include "org/OrgHost.h"

class BenchOrgHost : public OrgHost
{
public:
    bool IsSignedIn() const override { return true; }
    void SendAnalyticsEvent(const QString&, const QString&, const QString&) override {}
    bool StartChat(quint64, quint64, const QList<quint64>&, const PendingMessage&) override { return true; }
    ColleagueHitList* CreateHitList(QWidget* parent) override { return new QuickChatListWidget(parent); }
};
