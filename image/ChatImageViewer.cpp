#include "image/ChatImageViewer.h"

ChatImageViewer::ChatImageViewer(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ChatImageViewer"));
}

ChatImageViewer::~ChatImageViewer() = default;

void ChatImageViewer::OpenImage(quint64 team, const QString& roomName, const file_info& file)
{
    recorder_.Record(QStringLiteral("OpenImage:%1,%2,%3").arg(team).arg(roomName, file.id));
}

void ChatImageViewer::OnUpdateImageList()
{
    recorder_.Record(QStringLiteral("OnUpdateImageList"));
}
