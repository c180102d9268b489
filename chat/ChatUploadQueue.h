#pragma once

// The upload queue of one chat window: the files still to go, whether an attempt runs, the file
// on its way (its key, its row, its progress and cancel mark) and whether a new attempt's storage
// query is still out. It also holds the rules of an attempt: which road a list of files takes
// (upload, refusal or the peer-to-peer offer) and what the storage answer lets through.
//
// The window asks the service and adds the rows; the queue decides and keeps the state. When the
// file sources (file button, cloud chooser, capture) may be used again or not, it says so with
// sig_SourcesEnabled. GUI thread only. The progress record outlives the library objects of the
// window (the window declares the queue before them), which drop their use of it when they go.

#include "chat/MsgUploadProgress.h"

#include <QtCore/QObject>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QStringList>

class MsgListItemDelegate;
class QDropEvent;
struct get_storage_Ret;

class ChatUploadQueue : public QObject
{
    Q_OBJECT

public:
    // The road of an attempt.
    enum class Road {
        Upload,   // the storage is asked, then the files upload one after another
        Refused,  // too many files: a notice only
        Relay,    // the list is offered peer to peer at once
    };
    // What a storage answer lets through.
    enum class Verdict {
        Upload,  // every file passed (the queue keeps those that go)
        Silent,  // the query was cancelled: nothing to tell
        Error,   // the query failed: the user is told of an unknown error
        Notice,  // a file or the total failed: a notice row with the text
        Relay,   // the same, offered peer to peer with the text
    };

    explicit ChatUploadQueue(QObject* parent = nullptr);

    // The road of `paths`, and the notice that goes with it. On the upload road they become the
    // queue; on the others the queue is left empty.
    Road Choose(const QStringList& paths, QString* notice);
    // Checks the queue against a storage answer for `team`; the failure text goes to `text`.
    // Symbolic links leave the queue silently.
    Verdict Check(const get_storage_Ret& ret, quint64 team, QString* text);

    const QStringList& Paths() const { return paths_; }
    bool IsEmpty() const { return paths_.isEmpty(); }
    QString TakeFirst() { return paths_.takeFirst(); }

    // An attempt runs (it may be a cancelled one whose file is still on its way).
    bool IsUploading() const { return uploading_; }
    // An attempt runs and was not cancelled: new files are refused.
    bool IsBusy() const { return uploading_ && !canceled_; }
    bool IsCanceled() const { return canceled_; }
    // An attempt starts (its cancel mark is forgotten) or ends.
    void SetUploading(bool uploading);
    // A check ended the attempt: the queue is dropped; the sources come back unless a cancelled
    // file is still on its way.
    void EndAttempt();
    // The queue ran empty: the attempt ends and the sources come back.
    void Finish();

    // The new attempt's storage query is out: its answer starts the queue.
    bool IsStorageQueryPending() const { return storageQueryPending_; }
    void SetStorageQueryPending(bool pending) { storageQueryPending_ = pending; }

    // A file starts: its row (bound to the delegate's progress), then its key once the request
    // went out.
    void Begin(MsgListItemDelegate* delegate, const QModelIndex& row);
    void Issued(quint64 key);
    // The file's answer came (or its cancel ended it).
    void Landed() { inFlight_ = false; }
    bool IsInFlight() const { return inFlight_; }
    bool IsOnItsWay(quint64 key) const { return inFlight_ && key_ == key; }
    quint64 Key() const { return key_; }
    const QPersistentModelIndex& Row() const { return row_; }
    MsgUploadProgress* Progress() { return &progress_; }

    // The user or the closing window cancels: the file's next progress report aborts it.
    void Cancel();

    // Test seams: the keyboard modifiers that Choose reads (the offscreen platform reports none);
    // -1 reads the application's again. The source of the drops that follow (a constructed drop
    // event names none); null reads the event's again.
    static void SetModifiersForTest(int modifiers) { modifiersForTest_ = modifiers; }
    static void SetDropSourceForTest(QObject* source) { dropSourceForTest_ = source; }
    static QObject* DropSource(const QDropEvent* event);

signals:
    void sig_SourcesEnabled(bool enabled);

private:
    Road ChooseRoad(const QStringList& paths, QString* notice);

    QStringList paths_;
    bool uploading_ = false;
    bool canceled_ = false;
    bool storageQueryPending_ = false;
    bool inFlight_ = false;
    quint64 key_ = 0;
    QPersistentModelIndex row_;
    MsgUploadProgress progress_;

    static int modifiersForTest_;
    static QObject* dropSourceForTest_;
};
