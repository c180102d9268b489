// The rules of a chat window's upload attempt and the state of its queue. The texts belong to
// the chat window's catalogue context, where they have always been.

#include "chat/ChatUploadQueue.h"

#include "api/StorageRecords.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/EditionConfig.h"
#include "org/TeamPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>

#include <limits>

// -1 means the real keyboard modifiers are read; a null source means the drop event's own source
// is read.
int ChatUploadQueue::modifiersForTest_ = -1;
QObject* ChatUploadQueue::dropSourceForTest_ = nullptr;

namespace {

// The largest file one upload takes unless the team sets its own limit.
const qint64 kUploadFileLimit = 104857600;
// Files per attempt: edition types 3 and 4 refuse more, the others offer more peer to peer.
const int kUploadMaxFilesClosed = 100;
const int kUploadMaxFilesOpen = 10;

int UploadEditionType()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    // Without an edition config the type is 0, which follows the open rules.
    return edition ? edition->editionType_ : 0;
}

bool UploadRelayOn()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    // Peer-to-peer offers exist only when a p2p port is configured.
    return edition && edition->p2pPort_ != 0;
}

}  // namespace

ChatUploadQueue::ChatUploadQueue(QObject* parent) : QObject(parent) {}

ChatUploadQueue::Road ChatUploadQueue::Choose(const QStringList& paths, QString* notice)
{
    // Only files that go to the storage check become the queue; a list that is refused or offered
    // peer to peer empties it (a cancelled file's late answer then finds nothing to upload).
    const Road road = ChooseRoad(paths, notice);
    paths_ = road == Road::Upload ? paths : QStringList();
    return road;
}

ChatUploadQueue::Road ChatUploadQueue::ChooseRoad(const QStringList& paths, QString* notice)
{
    const int type = UploadEditionType();
    // Types 3 and 4 never offer peer to peer: 100 files upload, while 101 are refused.
    if (type == 3 || type == 4) {
        if (paths.size() > kUploadMaxFilesClosed) {
            *notice = QCoreApplication::translate("ChattingDlg", "Beyond the limited number of files to transfer.");
            return Road::Refused;
        }
        return Road::Upload;
    }
    const Qt::KeyboardModifiers modifiers = modifiersForTest_ >= 0 ? Qt::KeyboardModifiers(modifiersForTest_)
                                                                   : QGuiApplication::queryKeyboardModifiers();
    // Ctrl+Shift held while choosing forces the peer-to-peer offer, even for a single file.
    if ((modifiers & Qt::ControlModifier) && (modifiers & Qt::ShiftModifier)) {
        *notice = QCoreApplication::translate("ChattingDlg", "try to p2p transmission.");
        return Road::Relay;
    }
    // Eleven or more files go peer to peer with both notices; exactly 10 still upload.
    if (paths.size() > kUploadMaxFilesOpen) {
        *notice = QCoreApplication::translate("ChattingDlg", "Beyond the limited number of files to transfer.") +
                  QLatin1Char(' ') + QCoreApplication::translate("ChattingDlg", "try to p2p transmission.");
        return Road::Relay;
    }
    return Road::Upload;
}

namespace {

// The storage cannot take the files: the peer-to-peer offer's text, or the notice without it.
ChatUploadQueue::Verdict CapacityVerdict(bool usedOverCapacity, QString* text)
{
    // Without a relay there is only a plain notice; with one, the text depends on personalCloud
    // and then on the flag, and the two flag texts differ only in their padding.
    if (!UploadRelayOn()) {
        *text = QCoreApplication::translate("ChattingDlg", "storage capacity is exceeded could not upload the file.");
        return ChatUploadQueue::Verdict::Notice;
    }
    EditionConfig* edition = EditionConfig::GetInstance();
    if (edition && edition->personalCloud_) {
        *text = QCoreApplication::translate("ChattingDlg", "%0 capacity is exceeded could not upload the file.")
                    .replace(QLatin1String("%0"), QCoreApplication::translate("ChattingDlg", "my cloud")) +
                QLatin1Char('\n') +
                QCoreApplication::translate("ChattingDlg", "Please try and clean up the capacity of the file and upload it again.") +
                QLatin1Char('\n') + QCoreApplication::translate("ChattingDlg", "try to p2p transmission.");
    } else if (usedOverCapacity) {
        *text = QCoreApplication::translate("ChattingDlg",
                                            "My capacity is exceeded could not upload files.                                    \n"
                                            "Please clean up the space and try uploading the file again.                                    \n"
                                            "Attempts to transfer large files.");
    } else {
        *text = QCoreApplication::translate("ChattingDlg",
                                            "My capacity is exceeded could not upload files.                                        \n"
                                            "Please clean up the space and try uploading the file again.                                        \n"
                                            "Attempts to transfer large files.");
    }
    return ChatUploadQueue::Verdict::Relay;
}

}  // namespace

ChatUploadQueue::Verdict ChatUploadQueue::Check(const get_storage_Ret& ret, quint64 team, QString* text)
{
    // Every answer clears the pending mark first, including failed ones.
    storageQueryPending_ = false;
    if (ret.http_result != 0)
        return ret.http_result == 6 ? Verdict::Silent : Verdict::Error;
    const team_info* info = TeamPool::GetTeam(team);
    // A capacity of 0 is not known here: the service's answers to the uploads decide alone.
    const quint64 capacity = info ? info->storage_capacity : 0;
    const int type = UploadEditionType();
    qint64 limit = kUploadFileLimit;
    // Only types 1 and 3 take a positive team file limit; it is capped at the qint64 maximum so
    // the signed comparison with file sizes stays correct.
    if ((type == 1 || type == 3) && info && info->file_limit > 0)
        limit = qint64(qMin<quint64>(info->file_limit, quint64(std::numeric_limits<qint64>::max())));
    const quint64 used = ret.usesize;
    // Storage that is already over capacity fails before any file is looked at.
    if (capacity > 0 && used > capacity)
        return CapacityVerdict(true, text);
    // This cannot wrap, since used <= capacity here; for example, capacity 1000 and used 900 give
    // 100.
    const quint64 remaining = capacity > 0 ? capacity - used : 0;
    quint64 total = 0;
    QStringList checked;
    for (const QString& path : qAsConst(paths_)) {
        const QFileInfo file(path);
        // A symbolic link is skipped and also left out of checked, so it leaves the queue.
        if (file.isSymLink())
            continue;
        checked << path;
        QString failure;
        if (file.isDir())
            failure = QCoreApplication::translate("ChattingDlg", "Folders can not be added.");
        else if (file.size() > limit)
            failure = QCoreApplication::translate("ChattingDlg", "You can upload up to %0 per file.")
                          .replace(QLatin1String("%0"), CommonUtil::FormatFileSize(limit));
        // The first failing file ends the check, with the peer-to-peer offer or a notice depending
        // on the relay.
        if (!failure.isEmpty()) {
            if (UploadRelayOn()) {
                *text = failure + QLatin1Char('\n') + QCoreApplication::translate("ChattingDlg", "try to p2p transmission.");
                return Verdict::Relay;
            }
            *text = failure;
            return Verdict::Notice;
        }
        total += quint64(qMax<qint64>(0, file.size()));
        // With 100 remaining, files of 60 and 50 make the total 110 at the second file, which
        // gives the capacity verdict.
        if (capacity > 0 && total > remaining)
            return CapacityVerdict(false, text);
    }
    // The queue is replaced only when every file passed, minus the skipped links.
    paths_ = checked;
    return Verdict::Upload;
}

void ChatUploadQueue::SetUploading(bool uploading)
{
    uploading_ = uploading;
    // Starting an attempt clears the cancel mark; ending one keeps it.
    if (uploading)
        canceled_ = false;
}

void ChatUploadQueue::EndAttempt()
{
    paths_.clear();
    // A cancelled file still in flight keeps the attempt running and the sources disabled until it
    // lands.
    uploading_ = inFlight_;
    if (!inFlight_)
        emit sig_SourcesEnabled(true);
}

void ChatUploadQueue::Finish()
{
    uploading_ = false;
    progress_.Detach();
    emit sig_SourcesEnabled(true);
}

void ChatUploadQueue::Begin(MsgListItemDelegate* delegate, const QModelIndex& row)
{
    // The persistent index keeps pointing at the same row while the model changes.
    row_ = row;
    uploading_ = true;
    canceled_ = false;
    progress_.Start(delegate, row_);
}

void ChatUploadQueue::Issued(quint64 key)
{
    inFlight_ = true;
    // The key lets IsOnItsWay match a late answer to this file only.
    key_ = key;
}

void ChatUploadQueue::Cancel()
{
    canceled_ = true;
    // The progress record is marked as well, so its next report aborts the transfer.
    progress_.canceled_ = true;
}

QObject* ChatUploadQueue::DropSource(const QDropEvent* event)
{
    // A test source set through the seam wins over the event's own source.
    return dropSourceForTest_ ? dropSourceForTest_ : event->source();
}
