#include "chat/BottomButtonsWidget.h"

BottomButtonsWidget::BottomButtonsWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomButtonsWidget_"));
}

void BottomButtonsWidget::SetButtons(const QVector<extra_button_info>& buttons, quint64 msg)
{
    recorder_.Record(QStringLiteral("SetButtons:%1,%2").arg(buttons.size()).arg(msg));
    buttons_ = buttons;
}
