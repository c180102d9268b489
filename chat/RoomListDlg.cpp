#include "chat/RoomListDlg.h"

#include "base/Log.h"

RoomListDlg::RoomListDlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RoomListDlg"));
}

void RoomListDlg::StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message)
{
    QStringList ids;
    for (const quint64 user : users)
        ids.append(QString::number(user));
    QStringList files;
    for (const QUrl& file : message.files)
        files.append(file.fileName());
    const QString call = QStringLiteral("StartChat:%1,%2,%3,%4")
                             .arg(team)
                             .arg(room)
                             .arg(ids.join(QLatin1Char('|')), files.join(QLatin1Char('|')));
    calls_.append(call);
    WriteLog(1, "RoomListDlg", "%ls", qUtf16Printable(call));
}
