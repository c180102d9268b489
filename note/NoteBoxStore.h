#pragma once

// The notes of the note box below its window: the box shown (0 Inbox, 1 Sent) with the filter of
// each box, the listed rows newest first, and the paging through the service 20 notes a request
// (older pages at the bottom, newer ones at the top). It applies the note events (a note read,
// removed, a batch removal) and the user's deletions, and signals every change of its rows in the
// form a list model forwards (about to insert / inserted, ...). GUI thread; no widgets.
//
// Paging: one page request of the store is in flight at a time; a page asked meanwhile is
// dropped, except a newer page asked for a new-note event, which is owed and asked once the page
// in flight has ended. The rows' profile pictures go through a request object of their own, so
// they never hold a page back. Reset drops the pending page requests (their answers never
// arrive) and empties the rows.
// An answer for another box than the one shown changes nothing.

#include "api/Holvikapi.h"
#include "api/NoteRecords.h"
#include "note/NoteListItem.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtCore/QVector>

class NoteBoxStore : public QObject
{
    Q_OBJECT

public:
    // What the box shows instead of an empty list.
    enum Notice { kNoNotice = 0, kNoUnreadNotes, kNoReservationNotes, kNoNotes };
    static constexpr int kPageSize = 20;

    explicit NoteBoxStore(QObject* parent = nullptr);
    ~NoteBoxStore() override;

    int BoxType() const { return boxType_; }
    // Rows already listed keep their texts: switch boxes with Reset.
    void SetBoxType(int boxType) { boxType_ = boxType; }
    // 0 all, 1 unread (Inbox), 2 reservation (Sent).
    int Filter(int boxType) const { return boxType == 1 ? sentFilter_ : inboxFilter_; }
    void SetFilter(int boxType, int filter);
    int ShownFilter() const { return Filter(boxType_); }

    const QVector<NoteListItem>& Rows() const { return rows_; }
    int RowOf(quint64 note) const;
    quint64 FirstNoteId() const { return rows_.isEmpty() ? 0 : rows_.first().info_.note; }
    quint64 LastNoteId() const { return rows_.isEmpty() ? 0 : rows_.last().info_.note; }

    // Older notes at the bottom: only notes older than the bottom row, in the order given.
    void AppendNotes(const QVector<notes_info>& notes);
    // Every note at the bottom, in the order given, whatever its id (the hits of a search, which
    // the service orders by its own measure).
    void AppendAllNotes(const QVector<notes_info>& notes);
    // Every note newer than the top row, newest first, whatever the order given; into an empty
    // list the notes are appended. Returns how many rows went in above the former top row.
    int PrependNotes(const QVector<notes_info>& notes);
    // The signed-in user read the note (Inbox): the row turns read.
    void MarkRead(quint64 note, quint64 user, quint64 me);
    void RemoveNote(quint64 note);

    // The request object of the rows' profile pictures (apart from the pages').
    Holvikapi* PictureApi() { return &pictureApi_; }
    bool IsBusy() const { return api_.GetRequestCount() > 0; }
    void Reset();
    bool LoadOlderNotes();
    bool LoadNewerNotes(bool owed = false);
    bool OlderEndReached() const { return olderEndReached_; }
    bool NewerEndReached() const { return newerEndReached_; }
    Notice GetNotice() const { return notice_; }
    // A batch removal of that kind (1 inbox, 2 sent, 4 reservation, 5 read) reloads the box shown
    // when it concerns it; true when it did.
    bool ApplyRemoveAll(int kind);

    // Deletions (a request object apart from the paging one). A refusal other than 403 and 404
    // reports sig_deleteFailed; success removes the row, or reloads the box for a batch.
    bool DeleteNote(quint64 note);
    bool DeleteBatch(int kind);

    void _get_notes_older_callback(const get_notes_Ret& ret);
    void _get_notes_newer_callback(const get_notes_Ret& ret);
    void _delete_note_callback(const delete_note_Ret& ret);
    void _delete_batch_notes_callback(const delete_batch_notes_Ret& ret);

signals:
    void sig_aboutToInsert(int first, int last);
    void sig_inserted(int first, int last);
    void sig_aboutToRemove(int row);
    void sig_removed(int row);
    void sig_aboutToReset();
    void sig_reset();
    void sig_rowChanged(int row);
    // A page request left (the box title follows the box at once).
    void sig_pageRequested();
    void sig_noticeChanged(int notice);
    // A deletion ended: the unread-note count may have changed.
    void sig_deleted();
    void sig_deleteFailed();

private:
    bool LoadPage(int direction, bool owed);
    void PageEnded();
    void AskOwedPage();
    void SetNotice(Notice notice);
    void InsertRow(int at, const notes_info& note);
    bool Accepts(const get_notes_Ret& ret) const;

    int boxType_ = 0;
    int inboxFilter_ = 0;
    int sentFilter_ = 0;
    QVector<NoteListItem> rows_;
    bool newerEndReached_ = false;
    bool olderEndReached_ = false;
    bool newerOwed_ = false;
    QTimer owedRetry_;
    Notice notice_ = kNoNotice;
    Holvikapi api_;
    Holvikapi deleteApi_;
    Holvikapi pictureApi_;
};
