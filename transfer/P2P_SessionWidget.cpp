#include "transfer/P2P_SessionWidget.h"

namespace {
P2P_SessionWidget* g_sessions = nullptr;
}  // namespace

P2P_SessionWidget* P2P_SessionWidget::GetInstance()
{
    if (!g_sessions)
        g_sessions = new P2P_SessionWidget;
    return g_sessions;
}

P2P_SessionWidget* P2P_SessionWidget::FindInstance()
{
    return g_sessions;
}

void P2P_SessionWidget::ReleaseInstance()
{
    delete g_sessions;
    g_sessions = nullptr;
}

void P2P_SessionWidget::SocketListen(int port)
{
    recorder_.Record(QStringLiteral("SocketListen:%1").arg(port));
}

void P2P_SessionWidget::OnEventInfoP2P(const get_events_Ret::Event_Etc* se)
{
    recorder_.Record(QStringLiteral("OnEventInfoP2P:") + se->relaykey);
}
