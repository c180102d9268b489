/*
 * Drives browsing of one room's files. Opening resets the list to the clicked file and asks for
 * older neighbours; that answer chains the request for newer ones, and only the second answer
 * shows the file. A step inside the known list is taken at once, while a step at an edge requests
 * a page and keeps its direction in pendingMove_ until the answer comes. The wait cursor marks a
 * request in flight, so each path that starts it stops it again when the call cannot be sent.
 */
#include "image/ChatImageViewer.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/StorageRecords.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>

ChatImageViewer::ChatImageViewer(QWidget* parent)
    : ServerImageViewer(parent)
    , api_(std::make_unique<Holvikapi>())
{
    setObjectName(QStringLiteral("ChatImageViewer"));
}

ChatImageViewer::~ChatImageViewer()
{
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    api_.reset();
}

void ChatImageViewer::OpenImage(quint64 team, const QString& roomName, const file_info& file)
{
    SetTeam(team);
    list_.Reset(file);
    pendingMove_ = 0;
    RequestNeighbours(true);
    roomName_text_ = roomName;
}

bool ChatImageViewer::RequestFiles(const file_info& anchor, int count, bool reverse, Purpose purpose)
{
    get_room_files_Arg arg;
    arg.room = anchor.room;
    arg.limit = count;
    arg.offset = 0;
    arg.type = QStringLiteral("media");
    arg.reverse = reverse ? 1 : 0;
    arg.own = 0;
    arg.msg = anchor.msg;
    arg.info = anchor;
    return purpose == Purpose::Neighbours
               ? ApiCallTo(api_.get(), &Holvikapi::get_room_files, arg, this, &ChatImageViewer::OnNeighboursLoaded)
               : ApiCallTo(api_.get(), &Holvikapi::get_room_files, arg, this, &ChatImageViewer::OnPageLoaded);
}

void ChatImageViewer::RequestNeighbours(bool reverse)
{
    if (waitCursor_.IsStarted())
        return;
    waitCursor_.Start();
    // A call that is not sent gets no answer to stop the cursor, so it is stopped here.
    if (!RequestFiles(list_.Current(), kNeighbourCount, reverse, Purpose::Neighbours))
        waitCursor_.Stop();
}

void ChatImageViewer::OnNeighboursLoaded(const get_room_files_Ret& ret)
{
    waitCursor_.Stop();
    // A failed answer is no page: that way stays open and a later move asks again.
    const bool ok = ret.http_result == 0;
    // Fewer files than asked, e.g. 3 for a limit of 5, means nothing more lies that way, so a
    // marker closes it.
    const bool isShort = ret.files.size() < ret.arg.limit;
    if (ret.arg.reverse == 1) {
        if (ok)
            list_.MergeFront(ret.files, isShort);
        // The newer neighbours are asked only after the older answer, whatever its result, since
        // one request runs at a time.
        RequestNeighbours(false);
        return;
    }
    if (ok)
        list_.MergeBack(ret.files, isShort);
    ShowCurrent();
}

void ChatImageViewer::OnPageLoaded(const get_room_files_Ret& ret)
{
    waitCursor_.Stop();
    const bool reverse = ret.arg.reverse == 1;
    if (ret.http_result == 0) {
        const bool isShort = ret.files.size() < ret.arg.limit;
        if (reverse)
            list_.MergeFront(ret.files, isShort);
        else
            list_.MergeBack(ret.files, isShort);
    }
    // The step is taken only if a loaded file is now there; a short empty page adds just a marker,
    // and the shown file stays.
    if (pendingMove_ < 0 && list_.HasLoadedPrevious())
        list_.Move(-1);
    else if (pendingMove_ > 0 && list_.HasLoadedNext())
        list_.Move(1);
    pendingMove_ = 0;
    ShowCurrent();
}

void ChatImageViewer::ShowCurrent()
{
    ShowFile(list_.Current());
    UpdateNavigation();
}

bool ChatImageViewer::MayMove() const
{
    return !waitCursor_.IsStarted() && api_->GetRequestCount() == 0;
}

void ChatImageViewer::ShowPrevious()
{
    if (!MayMove() || !prevButton_->isEnabled())
        return;
    if (list_.Index() >= 2) {
        list_.Move(-1);
        ShowCurrent();
        return;
    }
    // Onto the first known file (shown when the page is in), or past it once the page is in.
    if (list_.Index() == 1)
        list_.Move(-1);
    else
        pendingMove_ = -1;
    waitCursor_.Start();
    if (!RequestFiles(list_.First(), kPageCount, true, Purpose::Page)) {
        waitCursor_.Stop();
        pendingMove_ = 0;
        ShowCurrent();
    }
}

void ChatImageViewer::ShowNext()
{
    if (!MayMove() || !nextButton_->isEnabled())
        return;
    // A step that stays short of the last known entry is taken at once; a step landing on it also
    // fetches the page beyond, and from the last entry the step waits for that page.
    if (list_.Index() + 2 < list_.Size()) {
        list_.Move(1);
        ShowCurrent();
        return;
    }
    if (list_.Index() + 2 == list_.Size())
        list_.Move(1);
    else
        pendingMove_ = 1;
    waitCursor_.Start();
    if (!RequestFiles(list_.Last(), kPageCount, false, Purpose::Page)) {
        waitCursor_.Stop();
        pendingMove_ = 0;
        ShowCurrent();
    }
}

void ChatImageViewer::UpdateNavigation()
{
    prevButton_->setEnabled(list_.HasPrevious());
    nextButton_->setEnabled(list_.HasNext());
}

void ChatImageViewer::UpdateView()
{
    ServerImageViewer::UpdateView();
    SetCaption(roomName_text_);
}

void ChatImageViewer::OnUpdateImageList()
{
    // Rebuilding now would drop a request in flight, so the refresh is retried after
    // kRefreshRetryMs; the same happens while no picture is shown.
    if (api_->GetRequestCount() > 0 || waitCursor_.IsStarted() || Image().isNull()) {
        ++refreshesPutOff_;
        QTimer::singleShot(kRefreshRetryMs, this, &ChatImageViewer::OnUpdateImageList);
        return;
    }
    OpenImage(Team(), roomName_text_, CurrentFile());
}
