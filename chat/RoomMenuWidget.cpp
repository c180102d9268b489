#include "chat/RoomMenuWidget.h"

RoomMenuWidget::RoomMenuWidget(QWidget* parent, ChattingDlg* owner)
    : QWidget(parent),
      owner_(owner)
{
    setObjectName(QStringLiteral("RoomMenuWidget"));
}

void RoomMenuWidget::SetMembers(const QVector<quint64>& members)
{
    recorder_.Record(QStringLiteral("SetMembers:%1").arg(members.size()));
}

void RoomMenuWidget::DisableInviteButton()
{
    recorder_.Record(QStringLiteral("DisableInviteButton"));
}

void RoomMenuWidget::RepaintAlertButton()
{
    recorder_.Record(QStringLiteral("RepaintAlertButton"));
}
