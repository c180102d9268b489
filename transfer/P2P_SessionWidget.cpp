#include "transfer/P2P_SessionWidget.h"

#include "events/PlaceholderCalls.h"

namespace {
P2P_SessionWidget* g_sessionWidget = nullptr;
}  // namespace

P2P_SessionWidget* P2P_SessionWidget::GetInstance()
{
    if (!g_sessionWidget)
        g_sessionWidget = new P2P_SessionWidget;
    return g_sessionWidget;
}

P2P_SessionWidget::P2P_SessionWidget()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("P2P_SessionWidget"));
}

P2P_SessionWidget::~P2P_SessionWidget()
{
    if (g_sessionWidget == this)
        g_sessionWidget = nullptr;
}

void P2P_SessionWidget::OnEventInfoP2P(const get_events_Ret::Event_Etc* se)
{
    PlaceholderCalls::Record(QStringLiteral("P2P_SessionWidget::OnEventInfoP2P:") + se->relaykey);
}
