/*
 * The message pane: it sends get_message_search pages through the base's api_, appends hits to its
 * list, and opens a MsgReadView for the selected hit once the hit's room is known. StartSearch
 * clears the pane and asks from base 0; RequestNextPage asks from the last row's message id. Each
 * answer first passes DropAnswer. Room lookups go through roomApi_, and their answers are kept in
 * askedRooms_. readView_ is a plain pointer, cleared by CloseDetail and by the view's destroyed
 * signal.
 */
#include "search/SearchRetMsgWidget.h"

#include "api/ApiCallTo.h"
#include "app/UserConfig.h"
#include "rooms/RoomStore.h"
#include "search/MsgReadView.h"
#include "search/SearchHost.h"
#include "search/SearchPanePaint.h"
#include "search/SearchRetMsgList.h"
#include "search/SearchRetMsgListItem.h"
#include "search/SearchStyle.h"
#include "widgets/QSkinButton.h"

#include <QtWidgets/QVBoxLayout>

using namespace SearchStyle;

// The list is made here so that the private constructor can hand the same pointer to the base and
// to HitsOf.
SearchRetMsgWidget::SearchRetMsgWidget(QWidget* parent)
    : SearchRetMsgWidget(new SearchRetMsgList, parent)
{
}

SearchRetMsgWidget::SearchRetMsgWidget(SearchRetMsgList* list, QWidget* parent)
    : SearchRetPane(list, "SearchRetMsgWidget", "roomInfoWidget_", "msgViewWidget_", SearchThumbRequests::HitsOf(list), parent)
    , retList_(list)
{
}

SearchRetMsgWidget::~SearchRetMsgWidget()
{
    // The view goes with the pane's children, after this part of the pane.
    if (readView_)
        disconnect(readView_, nullptr, this, nullptr);
}

MsgReadView* SearchRetMsgWidget::GetReadView() const
{
    return readView_;
}

bool SearchRetMsgWidget::HasDetail() const
{
    // True exactly while a read view is open; the base paints the header only then.
    return readView_;
}

bool SearchRetMsgWidget::IsLoading() const
{
    // roomApi_ counts too, so the loading image also shows while a hit's room is being fetched.
    return IsRequestPending() || roomApi_.GetRequestCount() > 0;
}

QString SearchRetMsgWidget::DetailText() const
{
    // The "No results" text shows only after ClearLater has set the flag; before the first search
    // the prompt shows.
    return IsNoResults() ? tr("No results were found.") : tr("Search the word.");
}

bool SearchRetMsgWidget::StartSearch(const QString& text)
{
    SetNoResults(false);
    OnClear();
    retList_->allLoaded_ = false;
    // Base 0 asks for the first page.
    return SendPage(text, 0);
}

void SearchRetMsgWidget::RequestNextPage()
{
    // On an empty list HitAt(-1) is null and nothing is sent. Otherwise the last hit's message id
    // is the base; for example, rows ending with msg 9041 ask for the page after 9041.
    if (const SearchRetMsgListItem* last = retList_->HitAt(retList_->count() - 1))
        SendPage(retList_->keyword_, last->msg);
}

bool SearchRetMsgWidget::SendPage(const QString& keyword, quint64 base)
{
    get_message_search_Arg arg;
    arg.team = CurrentEntry().team;
    arg.limit = kPageSize;
    arg.base = base;
    arg.query = keyword;
    UserConfig* config = UserConfig::GetInstance();
    // The type is 2 when the config's ShowExitRoom is on, and 0 when it is off or there is no
    // config.
    arg.type = config && config->ShowExitRoom() ? 2 : 0;
    // MarkSent stamps this request with the current generation, so DropAnswer can tell stale
    // answers apart.
    MarkSent();
    return ApiCallTo(&api_, &Holvikapi::get_message_search, arg, this, &SearchRetMsgWidget::OnSearchResult);
}

void SearchRetMsgWidget::OnSearchResult(const get_message_search_Ret& ret)
{
    // This check must come first, so a dropped answer changes nothing in the pane.
    if (DropAnswer())
        return;
    if (ret.http_result != 0) {
        ShowErrorLater();
        return;
    }
    // The keyword comes from the answer's own query, so the highlighted word always matches the
    // listed hits.
    retList_->SetKeyword(ret.arg.query);
    retList_->allLoaded_ = false;
    // Only an empty first result clears the pane. An empty later page appends nothing and, with 0
    // below the limit, marks the list as fully loaded.
    if (ret.msgs.isEmpty() && retList_->count() == 0) {
        ClearLater();
        return;
    }
    AddResults(ret.msgs);
    if (ret.arg.base == 0 && retList_->count() > 0) {
        // On the first page, row 0 becomes current, which starts the selection delay for its
        // detail.
        retList_->setCurrentRow(0);
        retList_->StartScrollStopTimer();
    }
    // Example: with a limit of 20, an answer of 13 hits stops paging. An answer of exactly 20
    // leaves paging open for the next scroll to the end.
    if (ret.msgs.size() < ret.arg.limit)
        retList_->allLoaded_ = true;
    form_.detailArea_->update();
}

void SearchRetMsgWidget::AddResults(const QVector<msg_search_info>& hits)
{
    for (const msg_search_info& hit : hits)
        retList_->insertItem(retList_->count(), new SearchRetMsgListItem(hit));
}

void SearchRetMsgWidget::ShowDetail(QListWidgetItem* item)
{
    const auto* hit = dynamic_cast<const SearchRetMsgListItem*>(item);
    if (!hit)
        return;
    room_info room;
    // When the room is known, the view opens at once. Otherwise the old view closes, and the room
    // is asked for when the id is not 0.
    if (hit->room != 0 && FindRoom(hit->room, &room)) {
        OpenReadView(room, hit->msg);
        return;
    }
    // Never another hit's conversation under this one.
    form_.header_->hide();
    CloseDetail();
    if (hit->room != 0) {
        get_room_Arg arg;
        arg.room = hit->room;
        // Room lookups use roomApi_ so they never count as a pending page in the base's api_
        // checks.
        ApiCallTo(&roomApi_, &Holvikapi::get_room, arg, this, &SearchRetMsgWidget::OnRoomAnswer);
    }
    form_.detailArea_->update();
}

bool SearchRetMsgWidget::FindRoom(quint64 room, room_info* entry) const
{
    SearchHost* host = SearchHost::Get();
    const RoomStore* store = host ? host->GetRoomStore() : nullptr;
    // The session's store comes first; askedRooms_ holds only rooms the service returned.
    if (const room_info* known = store ? store->Find(room) : nullptr) {
        *entry = *known;
        return true;
    }
    const auto asked = askedRooms_.constFind(room);
    if (asked == askedRooms_.cend())
        return false;
    *entry = asked.value();
    return true;
}

void SearchRetMsgWidget::OnRoomAnswer(const get_room_Ret& ret)
{
    // An answer is used only when it succeeded and names the room that was asked for.
    const bool known = ret.http_result == 0 && ret.room.room == ret.arg.room;
    if (known)
        askedRooms_.insert(ret.arg.room, ret.room);
    // Only for the hit that is still current; another hit's answer is kept for when it is chosen.
    const auto* hit = dynamic_cast<const SearchRetMsgListItem*>(retList_->currentItem());
    // The !readView_ check keeps a later answer from replacing a view that is already open.
    if (known && hit && hit->room == ret.arg.room && !readView_)
        OpenReadView(ret.room, hit->msg);
    form_.detailArea_->update();
}

void SearchRetMsgWidget::OpenReadView(const room_info& room, quint64 msg)
{
    // Any earlier view closes first, so the detail layout never holds two views.
    CloseDetail();
    readView_ = new MsgReadView(form_.detailArea_);
    // If the view is deleted by any other path, this slot nulls readView_, so no dangling pointer
    // is left.
    connect(readView_, &QObject::destroyed, this, &SearchRetMsgWidget::OnDestroyedRoomSearch);
    form_.detailLayout_->addWidget(readView_);
    // With delete-on-close, the close() in CloseDetail also deletes the view.
    readView_->setAttribute(Qt::WA_DeleteOnClose);
    readView_->SetSearchHit(room, msg);
    readView_->SetHighlightText(retList_->keyword_);
    readView_->show();
    readView_->ApplyScrollBarStyle();
    form_.header_->show();
    form_.header_->update();
}

void SearchRetMsgWidget::CloseDetail()
{
    if (!readView_)
        return;
    MsgReadView* view = readView_;
    // readView_ is nulled before close(), so HasDetail is false at once and the destroyed slot
    // finds nothing to clear.
    readView_ = nullptr;
    form_.detailLayout_->removeWidget(view);
    view->close();
}

void SearchRetMsgWidget::OnDestroyedRoomSearch(QObject* obj)
{
    if (obj == readView_)
        readView_ = nullptr;
}

void SearchRetMsgWidget::OpenHitElsewhere(QListWidgetItem* item)
{
    const auto* hit = dynamic_cast<const SearchRetMsgListItem*>(item);
    SearchHost* host = SearchHost::Get();
    room_info room;
    // Does nothing until the hit's room is known, either from the store or from a finished lookup.
    if (!hit || !host || hit->room == 0 || !FindRoom(hit->room, &room))
        return;
    host->OpenChatRoom(room);
    host->CloseSearchWidget();
}

void SearchRetMsgWidget::PaintHeader()
{
    // This is reached only from the base's eventFilter when HasDetail is true, so readView_ is not
    // null here.
    SearchPanePaint::PaintHeader(form_.header_, form_.linkButton_->width(), readView_->GetRoomName(),
                                 readView_->GetTeamName(), boldFont_, smallFont_);
}
