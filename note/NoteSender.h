#pragma once

// Sends a note: first the attachments that the service does not hold for the sender yet, one at
// a time (a local file is uploaded, a file of another user copied from the reference note), then
// the note itself. The composer fills the queue, starts each step and reads the answers from the
// signals; the two library objects go with the sender, aborting what is still running.
// GUI thread; no widgets.

#include "api/Holvikapi.h"
#include "api/NoteRecords.h"
#include "api/StorageRecords.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVector>

// One attachment of the send queue, by its row in the composer's list.
struct note_upload_info
{
    enum Kind { kLocal = 0, kOwn = 1, kForeign = 2 };
    int row = -1;
    int kind = kLocal;
    QString path;    // local file
    QString fileId;  // server file
};

class NoteSender : public QObject
{
    Q_OBJECT

public:
    explicit NoteSender(QObject* parent = nullptr);
    ~NoteSender() override;

    // True while an upload, a copy or the post is pending.
    bool IsBusy() const;

    void SetQueue(const QVector<note_upload_info>& queue) { queue_ = queue; }
    bool IsQueueEmpty() const { return queue_.isEmpty(); }
    const note_upload_info& Head() const { return queue_.first(); }
    void PopHead() { queue_.removeFirst(); }
    void ClearQueue() { queue_.clear(); }

    // Uploads the head (a local file) into the team's upload area; its progress goes to
    // `progress` with `progressRow`, which lives as long as the request. False when the library
    // refused to send.
    bool UploadHead(quint64 team, void* progressRow, ApiProgressCallback progress);
    // Copies the head (another user's file) from note `source` for the sender.
    bool CopyHead(quint64 team, quint64 source);
    bool Post(const post_note_Arg& arg);

    // The library's answers, delivered as they are (no modal loop may run in a receiver).
    void _post_note_finished_callback(const post_note_Ret& ret);
    void _post_files_finished_callback(const post_files_premium_Ret& ret);
    void _post_storage_files_finished_callback(const post_storage_files_Ret& ret);

signals:
    // 0 with the head's new id (empty when the answer held no file); otherwise the failure code.
    void sig_TransferFinished(int code, const QString& newId);
    void sig_PostFinished(const post_note_Ret& ret);

private:
    QVector<note_upload_info> queue_;
    Holvikapi api_;
    Holvikapi uploadApi_;
};
