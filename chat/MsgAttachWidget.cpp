#include "chat/MsgAttachWidget.h"

MsgAttachWidget::MsgAttachWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("attachButtonWidget_"));
}
