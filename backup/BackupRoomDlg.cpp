/*
 * Drives the room export as a chain of callbacks on the GUI thread. StartBackup takes the room at
 * the head of queue_, opens its file and asks for the message count. OnGetMessagesCount writes the
 * header and calls RequestMessagesList; each reply reaches OnGetMessages, which writes one page,
 * moves the room's lastMessage forward and sets a timer for the next request. An empty page drops
 * the head room and re-enters StartBackup, which calls FinishAll once the queue is empty.
 */
#include "backup/BackupRoomDlg.h"

#include "api/ApiCallTo.h"
#include "backup/BackupFile.h"
#include "backup/BackupHost.h"
#include "org/TeamPool.h"
#include "platform/DesktopShell.h"
#include "rooms/MsgListModel.h"
#include "rooms/RoomNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

namespace {

// The progress bar's fixed range: message counts are 64-bit, the bar's are not.
constexpr int kProgressSteps = 1000;
constexpr int kPageSize = 100;

}  // namespace

BackupRoomDlg::BackupRoomDlg(const QVector<room_info>& rooms, const QString& folder, QWidget* parent)
    : BackupBaseDlg(folder, parent)
{
    setObjectName(QStringLiteral("BackupRoomDlg"));
    // Each room becomes a queue entry with lastMessage 0, so its first page starts at the
    // beginning; roomIndexes_ keeps the given order even after the queue is drained.
    for (const room_info& room : rooms) {
        RoomBackupEntry entry;
        entry.team = room.team;
        entry.room = room.room;
        entry.name = room.name;
        entry.users = room.users;
        queue_.append(entry);
        roomIndexes_.append(room.room);
    }
    roomsTotal_ = quint64(rooms.size());
    SetStatusSuffix(QStringLiteral(" [0/%1]").arg(roomsTotal_));
    outputFolder_ = GetTargetFolder();
    // Only two rooms or more get a time-stamped subfolder; with one room the file goes straight
    // into the chosen folder, which OpenTargetFolder relies on.
    if (roomsTotal_ >= 2) {
        outputFolder_ += QLatin1Char('/') + MakeTimeStamp();
        if (!QDir(outputFolder_).exists())
            QDir().mkpath(outputFolder_);
    }
    setWindowTitle(tr("RoomBackupDlg"));
}

BackupRoomDlg::~BackupRoomDlg()
{
    if (file_.isOpen()) {
        stream_.flush();
        file_.close();
    }
}

void BackupRoomDlg::StartBackup()
{
    // Reached again after each room, so an empty queue here means every room is done, or none was
    // given.
    if (queue_.isEmpty()) {
        FinishAll();
        return;
    }
    // roomsDone_ counts the room being started, not the one finished: with three rooms the first
    // call shows [1/3].
    ++roomsDone_;
    SetStatusSuffix(QStringLiteral(" [%1/%2]").arg(roomsDone_).arg(roomsTotal_));
    messagesWritten_ = 0;
    messageCount_ = 0;
    SetProgressValue(0);
    // The file is opened before the count is asked for, so an unusable folder fails before any
    // server request.
    if (!OpenRoomFile(queue_.first())) {
        StopWithError(tr("Could not create file. Please check the download path."));
        return;
    }
    get_messages_count_Arg arg;
    arg.room = queue_.first().room;
    arg.msg = 0;
    if (!ApiCallTo(&api_, &Holvikapi::get_messages_count, arg, this, &BackupRoomDlg::OnGetMessagesCount))
        StopWithError(tr("An error occurred while communicating with the server."));
}

void BackupRoomDlg::OnGetMessagesCount(const get_messages_count_Ret& ret)
{
    if (ret.http_result != 0) {
        StopWithError(tr("An error occurred while communicating with the server."));
        return;
    }
    // A count of zero stops the whole export, not just this room.
    if (ret.cnt == 0) {
        StopWithError(tr("No conversation history."));
        return;
    }
    if (queue_.isEmpty())
        return;
    messageCount_ = ret.cnt;
    SetProgressRange(0, kProgressSteps);
    WriteRoomHeader(queue_.first());
    RequestMessagesList();
}

void BackupRoomDlg::RequestMessagesList()
{
    if (queue_.isEmpty())
        return;
    get_messages_Arg arg;
    arg.room = queue_.first().room;
    arg.team = queue_.first().team;
    arg.limit = kPageSize;
    arg.direction = 2;
    arg.base = queue_.first().lastMessage;
    arg.all = 1;
    if (!ApiCallTo(&api_, &Holvikapi::get_messages, arg, this, &BackupRoomDlg::OnGetMessages))
        StopWithError(tr("An error occurred while communicating with the server."));
}

void BackupRoomDlg::OnGetMessages(const get_messages_Ret& ret)
{
    if (ret.http_result != 0) {
        StopWithError(tr("An error occurred while communicating with the server."));
        return;
    }
    if (queue_.isEmpty())
        return;
    // An empty page is the only thing that ends a room; the count is never used to stop.
    if (ret.msgs.isEmpty()) {
        queue_.removeFirst();
        StartBackup();
        return;
    }
    messagesWritten_ += quint64(ret.msgs.size());
    // Messages that arrive during the export are written too: the bar stops at its end.
    const quint64 steps = messageCount_ == 0 ? kProgressSteps
                                             : qMin<quint64>(kProgressSteps, messagesWritten_ * kProgressSteps / messageCount_);
    // Example: 250 of 1,000 counted messages give 250; if 1,100 arrive because new messages came
    // in, the cap holds the bar at 1,000.
    SetProgressValue(int(steps));
    WriteMessages(queue_.first(), ret.msgs);
    // Updated before the timer is set, so the next request starts after this page's last message.
    queue_.first().lastMessage = ret.msgs.last().msg;
    // Going back to the event loop between pages limits each GUI-thread stall to one page's work.
    QTimer::singleShot(PagePauseMs(), this, &BackupRoomDlg::RequestMessagesList);
}

bool BackupRoomDlg::OpenRoomFile(const RoomBackupEntry& entry)
{
    // Closes the previous room's file first, because file_ and stream_ are reused for every room.
    if (file_.isOpen()) {
        stream_.flush();
        file_.close();
    }
    const BackupFile::Name name =
        MakeFileName(tr("Conversation"), TeamPool::GetTeamName(entry.team),
                     RoomNames::MakeRoomName(entry.team, entry.name, entry.users), entry.room, QStringLiteral("txt"));
    if (!BackupFile::CreateExclusive(outputFolder_, name, &file_))
        return false;
    stream_.setDevice(&file_);
    stream_.setCodec("UTF-8");
    stream_.setGenerateByteOrderMark(false);
    return true;
}

void BackupRoomDlg::WriteLine(const QString& line)
{
    stream_ << line << '\n';
    stream_.flush();
}

void BackupRoomDlg::WriteRoomHeader(const RoomBackupEntry& entry)
{
    if (!file_.isOpen())
        return;
    QStringList names;
    // The signed-in user is listed first, then the room's users in their stored order.
    names << BackupHost::DisplayName(entry.team, BackupHost::MyUserIndex());
    for (const quint64 user : entry.users)
        names << BackupHost::DisplayName(entry.team, user);
    WriteLine(QStringLiteral("%1 : #%2").arg(tr("Room Number"), QString::number(entry.room)));
    WriteLine(QStringLiteral("%1 : %2").arg(tr("Conversation participant"), names.join(QStringLiteral(", "))));
    WriteLine(QString());
}

void BackupRoomDlg::WriteMessages(const RoomBackupEntry& entry, const QVector<msg_info>& messages)
{
    if (!file_.isOpen())
        return;
    // msg is taken by value so that team and room can be set for the formatters without touching
    // the caller's page.
    for (msg_info msg : messages) {
        msg.team = entry.team;
        msg.room = entry.room;
        switch (msg.type) {
        case 2: stream_ << MsgListModel::FileMessageLine(msg); break;
        case 3: stream_ << MsgListModel::InviteMessageText(msg); break;
        case 4: stream_ << MsgListModel::QuitMessageText(msg); break;
        case 5: stream_ << MsgListModel::DeletedMessageLine(msg); break;
        default: stream_ << MsgListModel::TextMessageLine(msg); break;
        }
        // WriteLine with an empty string ends the message's line and flushes it.
        WriteLine(QString());
    }
}

void BackupRoomDlg::StopWithError(const QString& text)
{
    // With the queue cleared, a late reply or a pending page timer finds it empty and returns
    // without writing.
    queue_.clear();
    if (file_.isOpen()) {
        stream_.flush();
        file_.close();
    }
    FinishBackup(text);
}

void BackupRoomDlg::FinishAll()
{
    if (file_.isOpen()) {
        stream_.flush();
        file_.close();
    }
    FinishBackup(QString());
}

void BackupRoomDlg::DrawInfo(QPainter* painter, const QRect& rect)
{
    // Only the file name is drawn, not its folder.
    DrawStatus(painter, rect, QFileInfo(file_.fileName()).fileName());
}

void BackupRoomDlg::OpenTargetFolder()
{
    // With one room the file itself is shown in its folder; with several rooms, or before any file
    // was made, the output folder is opened.
    if (roomsTotal_ == 1 && !file_.fileName().isEmpty())
        DesktopShell::GetInstance()->ShowItem(QFileInfo(file_.fileName()).absoluteFilePath());
    else
        DesktopShell::GetInstance()->OpenUrl(QUrl::fromLocalFile(outputFolder_));
    close();
}
