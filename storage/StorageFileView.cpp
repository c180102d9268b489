#include "storage/StorageFileView.h"

StorageFileView::StorageFileView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StorageFileView"));
}

void StorageFileView::SetCurrentSource(quint64 team, quint64 feedGroup, quint64 room, const QString& text)
{
    recorder_.Record(QStringLiteral("SetCurrentSource:%1,%2,%3,%4").arg(team).arg(feedGroup).arg(room).arg(text));
}
