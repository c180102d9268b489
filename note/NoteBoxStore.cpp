/*
 * Keeps the note rows newest first by note id and merges the pages asked through api_ into them,
 * older pages at the bottom and newer ones at the top. LoadPage is the single way a page is asked.
 * While api_ is busy, a request is dropped, except an owed newer page, which PageEnded and
 * AskOwedPage ask again through the single-shot owedRetry_ timer. Each insertion, removal and
 * reset is bracketed by its about-to and done signals so a model can follow. Accepts discards
 * answers for a box or filter no longer shown, and deletions go through deleteApi_.
 */
#include "note/NoteBoxStore.h"

#include "api/ApiCallTo.h"

#include <QtCore/QDateTime>

#include <algorithm>

NoteBoxStore::NoteBoxStore(QObject* parent)
    : QObject(parent)
{
    // A 100 ms single-shot retry; PageEnded restarts it with 0 ms, so AskOwedPage sets the
    // interval back to 100.
    owedRetry_.setSingleShot(true);
    owedRetry_.setInterval(100);
    connect(&owedRetry_, &QTimer::timeout, this, &NoteBoxStore::AskOwedPage);
}

NoteBoxStore::~NoteBoxStore() = default;

void NoteBoxStore::SetFilter(int boxType, int filter)
{
    // Any box type other than 1 sets the Inbox filter, as Filter reads it.
    if (boxType == 1)
        sentFilter_ = filter;
    else
        inboxFilter_ = filter;
}

int NoteBoxStore::RowOf(quint64 note) const
{
    for (int row = 0; row < rows_.size(); ++row) {
        // A linear scan: the first match wins, and -1 means the note is not listed.
        if (rows_.at(row).info_.note == note)
            return row;
    }
    return -1;
}

void NoteBoxStore::InsertRow(int at, const notes_info& note)
{
    emit sig_aboutToInsert(at, at);
    rows_.insert(at, NoteListItem(note, boxType_));
    emit sig_inserted(at, at);
}

void NoteBoxStore::AppendNotes(const QVector<notes_info>& notes)
{
    for (const notes_info& note : notes) {
        // A note goes in only when it is older than the current bottom row, and a bottom id of 0
        // accepts anything. Example: with a bottom of 50 and notes 48, 52, 45, note 48 goes in, 52
        // is skipped and 45 goes in.
        if (rows_.isEmpty() || rows_.last().info_.note == 0 || rows_.last().info_.note > note.note)
            InsertRow(rows_.size(), note);
    }
}

void NoteBoxStore::AppendAllNotes(const QVector<notes_info>& notes)
{
    if (notes.isEmpty())
        return;
    const int first = rows_.size();
    // One bracket covers the whole batch: 3 notes appended to 10 rows announce rows 10 to 12.
    emit sig_aboutToInsert(first, first + notes.size() - 1);
    for (const notes_info& note : notes)
        rows_.append(NoteListItem(note, boxType_));
    emit sig_inserted(first, rows_.size() - 1);
}

int NoteBoxStore::PrependNotes(const QVector<notes_info>& notes)
{
    // AppendNotes also drops equal ids here. It returns 0 because no row lands above a former top
    // row.
    if (rows_.isEmpty()) {
        QVector<notes_info> newestFirst = notes;
        std::stable_sort(newestFirst.begin(), newestFirst.end(),
                         [](const notes_info& a, const notes_info& b) { return a.note > b.note; });
        AppendNotes(newestFirst);
        return 0;
    }
    const quint64 top = rows_.first().info_.note;
    QVector<notes_info> newer;
    for (const notes_info& note : notes) {
        // A top id of 0 lets every note through.
        if (top == 0 || note.note > top)
            newer.append(note);
    }
    // Oldest first, each one the new top row.
    std::stable_sort(newer.begin(), newer.end(), [](const notes_info& a, const notes_info& b) { return a.note < b.note; });
    int inserted = 0;
    for (const notes_info& note : newer) {
        // Skips a repeat of the note just inserted. Example: with a top of 10 and notes 12, 11,
        // 12, the sorted list is 11, 12, 12, so 11 and 12 go in and the function returns 2.
        if (inserted > 0 && note.note == rows_.first().info_.note)
            continue;
        InsertRow(0, note);
        ++inserted;
    }
    return inserted;
}

void NoteBoxStore::MarkRead(quint64 note, quint64 user, quint64 me)
{
    const int row = RowOf(note);
    // Only Inbox rows change, and only when the reader is the nonzero signed-in user.
    if (row < 0 || boxType_ != 0 || user == 0 || user != me)
        return;
    // The read time is now in seconds, truncated through uint.
    rows_[row].info_.readtime = quint64(uint(QDateTime::currentSecsSinceEpoch()));
    emit sig_rowChanged(row);
}

void NoteBoxStore::RemoveNote(quint64 note)
{
    const int row = RowOf(note);
    if (row < 0)
        return;
    emit sig_aboutToRemove(row);
    rows_.removeAt(row);
    emit sig_removed(row);
}

void NoteBoxStore::Reset()
{
    // Clearing api_ drops the pages in flight; the owed page and its retry go as well.
    api_.Clear();
    newerOwed_ = false;
    owedRetry_.stop();
    newerEndReached_ = false;
    olderEndReached_ = false;
    emit sig_aboutToReset();
    rows_.clear();
    emit sig_reset();
}

bool NoteBoxStore::LoadOlderNotes()
{
    return LoadPage(1, false);
}

bool NoteBoxStore::LoadNewerNotes(bool owed)
{
    return LoadPage(2, owed);
}

bool NoteBoxStore::LoadPage(int direction, bool owed)
{
    if (IsBusy()) {
        // The dropped request is remembered only when it is an owed newer page. The caller gets
        // false.
        newerOwed_ = newerOwed_ || (owed && direction == 2);
        if (newerOwed_ && !owedRetry_.isActive())
            owedRetry_.start();
        return false;
    }
    SetNotice(kNoNotice);
    emit sig_pageRequested();
    get_notes_Arg arg;
    arg.limit = kPageSize;
    arg.box = boxType_;
    arg.filtertype = ShownFilter();
    // An empty list always asks the first page (direction 0, base 0); the callback is still picked
    // by the direction asked.
    if (rows_.isEmpty()) {
        arg.direction = 0;
        arg.base = 0;
    } else {
        arg.direction = direction;
        arg.base = direction == 1 ? LastNoteId() : FirstNoteId();
    }
    if (direction == 1)
        return ApiCallTo(&api_, &Holvikapi::get_notes, arg, this, &NoteBoxStore::_get_notes_older_callback);
    return ApiCallTo(&api_, &Holvikapi::get_notes, arg, this, &NoteBoxStore::_get_notes_newer_callback);
}

void NoteBoxStore::PageEnded()
{
    if (!newerOwed_)
        return;
    // Asked once the library has let go of the request that just ended.
    owedRetry_.start(0);
}

void NoteBoxStore::AskOwedPage()
{
    owedRetry_.setInterval(100);
    if (!newerOwed_)
        return;
    // Still busy: check again after another 100 ms.
    if (IsBusy()) {
        owedRetry_.start();
        return;
    }
    newerOwed_ = false;
    LoadNewerNotes(true);
}

bool NoteBoxStore::Accepts(const get_notes_Ret& ret) const
{
    // Only a successful answer for the box and filter shown now is accepted.
    return ret.http_result == 0 && ret.arg.box == boxType_ && ret.arg.filtertype == ShownFilter();
}

void NoteBoxStore::_get_notes_older_callback(const get_notes_Ret& ret)
{
    // Runs before Accepts, so an owed page is asked even when this answer is discarded.
    PageEnded();
    if (!Accepts(ret))
        return;
    AppendNotes(ret.notes);
    if (!ret.notes.isEmpty())
        return;
    olderEndReached_ = true;
    if (!rows_.isEmpty())
        return;
    // The notice depends on the filter: unread Inbox, reservation Sent, otherwise plain.
    if (boxType_ == 0 && inboxFilter_ == 1)
        SetNotice(kNoUnreadNotes);
    else if (boxType_ == 1 && sentFilter_ == 2)
        SetNotice(kNoReservationNotes);
    else
        SetNotice(kNoNotes);
}

void NoteBoxStore::_get_notes_newer_callback(const get_notes_Ret& ret)
{
    PageEnded();
    if (!Accepts(ret))
        return;
    PrependNotes(ret.notes);
    if (ret.notes.isEmpty())
        newerEndReached_ = true;
}

void NoteBoxStore::SetNotice(Notice notice)
{
    // Emits only on a real change.
    if (notice_ == notice)
        return;
    notice_ = notice;
    emit sig_noticeChanged(notice);
}

bool NoteBoxStore::ApplyRemoveAll(int kind)
{
    // Kinds 1 and 5 concern the Inbox; kinds 2 and 4 concern Sent.
    const bool concerns = (boxType_ == 0 && (kind == 1 || kind == 5)) || (boxType_ == 1 && (kind == 2 || kind == 4));
    if (!concerns)
        return false;
    Reset();
    LoadOlderNotes();
    return true;
}

bool NoteBoxStore::DeleteNote(quint64 note)
{
    delete_note_Arg arg;
    arg.note = note;
    return ApiCallTo(&deleteApi_, &Holvikapi::delete_note, arg, this, &NoteBoxStore::_delete_note_callback);
}

bool NoteBoxStore::DeleteBatch(int kind)
{
    delete_batch_notes_Arg arg;
    arg.kind = kind;
    return ApiCallTo(&deleteApi_, &Holvikapi::delete_batch_notes, arg, this, &NoteBoxStore::_delete_batch_notes_callback);
}

void NoteBoxStore::_delete_note_callback(const delete_note_Ret& ret)
{
    // A 403 or 404 answer counts as success, so the row still goes.
    if (ret.http_result != 0 && ret.http_result != 403 && ret.http_result != 404) {
        emit sig_deleteFailed();
        return;
    }
    emit sig_deleted();
    RemoveNote(ret.arg.note);
}

void NoteBoxStore::_delete_batch_notes_callback(const delete_batch_notes_Ret& ret)
{
    if (ret.http_result != 0 && ret.http_result != 403 && ret.http_result != 404) {
        emit sig_deleteFailed();
        return;
    }
    emit sig_deleted();
    ApplyRemoveAll(ret.arg.kind);
}
