#include "backup/BackupRoomDlg.h"

BackupRoomDlg::BackupRoomDlg(const QVector<room_info>& rooms, const QString& folder, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupRoomDlg"));
    QStringList ids;
    for (const room_info& room : rooms)
        ids << QString::number(room.room);
    recorder_.Record(QStringLiteral("BackupRoomDlg:%1,%2").arg(ids.join(QLatin1Char('|')), folder));
}
