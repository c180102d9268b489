#include "events/NotifyWidget.h"

NotifyWidget::NotifyWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NotifyWidget"));
}

void NotifyWidget::Refresh()
{
    recorder_.Record(QStringLiteral("Refresh"));
}
