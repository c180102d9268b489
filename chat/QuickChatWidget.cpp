#include "chat/QuickChatWidget.h"

namespace {
QuickChatWidget* g_quickChat = nullptr;
}  // namespace

QuickChatWidget* QuickChatWidget::GetInstance()
{
    if (!g_quickChat)
        g_quickChat = new QuickChatWidget;
    return g_quickChat;
}

QuickChatWidget* QuickChatWidget::FindInstance()
{
    return g_quickChat;
}

void QuickChatWidget::ReleaseInstance()
{
    delete g_quickChat;
    g_quickChat = nullptr;
}

void QuickChatWidget::ShowQuickChat()
{
    recorder_.Record(QStringLiteral("ShowQuickChat"));
}
