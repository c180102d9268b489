/*
 * Builds the emoticon picker as a frameless tool window with a fixed object name.
 */
#include "chat/EmoticonPickWidget.h"

EmoticonPickWidget::EmoticonPickWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("EmoticonPickWidget"));
}
