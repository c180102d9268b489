/*
 * Runs the steps of sending a note over two request objects: uploadApi_ uploads local files with
 * progress, and api_ copies other users' files and posts the note. Every transfer works on the
 * head of the queue and leaves the queue as it is; the caller pops the head after
 * sig_TransferFinished, starts the next step and posts last.
 */
#include "note/NoteSender.h"

#include "api/ApiCallToTransfer.h"
#include "base/Log.h"

NoteSender::NoteSender(QObject* parent)
    : QObject(parent)
{
}

NoteSender::~NoteSender() = default;

bool NoteSender::IsBusy() const
{
    // Busy while either request object has a request pending.
    return api_.GetRequestCount() > 0 || uploadApi_.GetRequestCount() > 0;
}

bool NoteSender::UploadHead(quint64 team, void* progressRow, ApiProgressCallback progress)
{
    // An empty queue sends nothing, returns false and emits no signal.
    if (queue_.isEmpty())
        return false;
    post_files_premium_Arg arg;
    arg.team = team;
    arg.stash = 1;
    arg.path = queue_.first().path;
    return ApiCallTo(&uploadApi_, &Holvikapi::post_files_premium, arg, progressRow, progress,
                     this, &NoteSender::_post_files_finished_callback);
}

bool NoteSender::CopyHead(quint64 team, quint64 source)
{
    if (queue_.isEmpty())
        return false;
    post_storage_files_Arg arg;
    arg.team = team;
    arg.stash = 1;
    storage_note_source note;
    note.note = source;
    // Only the head's one file id is copied, from the one source note.
    note.ids << queue_.first().fileId;
    arg.notes.append(note);
    return ApiCallTo(&api_, &Holvikapi::post_storage_files, arg, this, &NoteSender::_post_storage_files_finished_callback);
}

bool NoteSender::Post(const post_note_Arg& arg)
{
    return ApiCallTo(&api_, &Holvikapi::post_note, arg, this, &NoteSender::_post_note_finished_callback);
}

void NoteSender::_post_note_finished_callback(const post_note_Ret& ret)
{
    WriteLog(1, "NewNoteWidget::_post_note_finished_callback", "%d", ret.http_result);
    emit sig_PostFinished(ret);
}

void NoteSender::_post_files_finished_callback(const post_files_premium_Ret& ret)
{
    // Both transfer answers report only the first file returned, or an empty id when there is
    // none.
    emit sig_TransferFinished(ret.http_result, ret.files.isEmpty() ? QString() : ret.files.first().id);
}

void NoteSender::_post_storage_files_finished_callback(const post_storage_files_Ret& ret)
{
    emit sig_TransferFinished(ret.http_result, ret.files.isEmpty() ? QString() : ret.files.first().id);
}
