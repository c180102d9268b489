#pragma once

// Saves the whole history of one or more chat rooms, one UTF-8 text file per room (no byte-order
// mark, one line per message), in the chosen folder; two rooms or more go into a new subfolder
// named after the start time. Rooms are exported one after the other: the message count, the
// header, then pages of 100 messages from the oldest on, each page written (every line flushed)
// before the next is asked for PagePauseMs later, until an empty page. Only one page is held at a
// time, so memory stays flat however long the room. A cancelled export keeps the lines written so
// far; the first failure ends the whole export.
//
// File names: "[Conversations] <team>_<room>_#<room index>_<time stamp>.txt", made safe and
// created exclusively (BackupFile.h).

#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "backup/BackupBaseDlg.h"

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QTextStream>
#include <QtCore/QVector>

struct get_messages_Ret;
struct get_messages_count_Ret;

// One queued room.
struct RoomBackupEntry
{
    quint64 team = 0;
    quint64 room = 0;
    QString name;
    QVector<quint64> users;
    quint64 lastMessage = 0;  // the last message written; the next page starts after it
};

class BackupRoomDlg : public BackupBaseDlg
{
    Q_OBJECT

public:
    BackupRoomDlg(const QVector<room_info>& rooms, const QString& folder, QWidget* parent = nullptr);
    ~BackupRoomDlg() override;

    // The rooms the dialog was made with, in their order.
    QVector<quint64> GetRoomIndexes() const { return roomIndexes_; }
    // Where the files go: the chosen folder, or its time-stamped subfolder for several rooms.
    QString GetOutputFolder() const { return outputFolder_; }
    // The current (or last) room's file.
    QString GetFilePath() const { return file_.fileName(); }
    quint64 GetRoomsDone() const { return roomsDone_; }
    quint64 GetRoomsTotal() const { return roomsTotal_; }

public slots:
    void RequestMessagesList();

protected:
    void StartBackup() override;
    void DrawInfo(QPainter* painter, const QRect& rect) override;
    void OpenTargetFolder() override;

private:
    void OnGetMessagesCount(const get_messages_count_Ret& ret);
    void OnGetMessages(const get_messages_Ret& ret);

    bool OpenRoomFile(const RoomBackupEntry& entry);
    void WriteRoomHeader(const RoomBackupEntry& entry);
    void WriteMessages(const RoomBackupEntry& entry, const QVector<msg_info>& messages);
    void WriteLine(const QString& line);
    void StopWithError(const QString& text);
    void FinishAll();

    Holvikapi api_;
    QList<RoomBackupEntry> queue_;
    QVector<quint64> roomIndexes_;
    quint64 roomsDone_ = 0;
    quint64 messagesWritten_ = 0;
    quint64 messageCount_ = 0;
    quint64 roomsTotal_ = 0;
    QFile file_;
    QTextStream stream_;
    QString outputFolder_;
};
