#include "events/NotifyWidget.h"

#include "events/PlaceholderCalls.h"

NotifyWidget::NotifyWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("NotifyWidget"));
}

void NotifyWidget::Refresh()
{
    PlaceholderCalls::Record(QStringLiteral("NotifyWidget::Refresh"));
}

void NotifyWidget::ForceClose()
{
    PlaceholderCalls::Record(QStringLiteral("NotifyWidget::ForceClose"));
    close();
}

void NotifyWidget::OnEventNotify(const get_events_Ret::Event* e)
{
    PlaceholderCalls::Record(QStringLiteral("NotifyWidget::OnEventNotify:%1").arg(int(e->type)));
}
