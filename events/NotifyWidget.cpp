#include "events/NotifyWidget.h"

NotifyWidget::NotifyWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("NotifyWidget"));
}

void NotifyWidget::Refresh()
{
    recorder_.Record(QStringLiteral("Refresh"));
}

void NotifyWidget::OnEventNotify(const get_events_Ret::Event* e)
{
    recorder_.Record(QStringLiteral("OnEventNotify:%1").arg(int(e->type)));
}

void NotifyWidget::SetCounts(int informwatch, int informfeed, int note)
{
    informwatch_ = informwatch;
    informfeed_ = informfeed;
    note_ = note;
    emit sig_updateNews();
}
