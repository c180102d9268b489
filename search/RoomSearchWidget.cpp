#include "search/RoomSearchWidget.h"

#include <QtWidgets/QAction>

RoomSearchWidget::RoomSearchWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RoomSearchWidget"));
}

void RoomSearchWidget::AddEscapeAction()
{
    recorder_.Record(QStringLiteral("AddEscapeAction"));
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
}

void RoomSearchWidget::SetOwner(const room_info& room)
{
    recorder_.Record(QStringLiteral("SetOwner:%1").arg(room.room));
    room_ = room;
}
