/*
 * Connects the search windows to the top bar, the session's room store, the conversations list,
 * the notification panel and usage events. Construction installs it as the SearchHost and gives
 * RoomSearchOpener the search widget's maker. Destruction removes the host only while it is still
 * installed, but clears the maker either way.
 */
#include "main/MainSearchHost.h"

#include "chat/RoomListDlg.h"
#include "chat/RoomSearchOpener.h"
#include "events/NotifyWidget.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/AppSession.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "search/RoomSearchWidget.h"

MainSearchHost::MainSearchHost(MainWindow* window)
    : window_(window)
{
    SearchHost::Set(this);
    RoomSearchOpener::SetMaker(&RoomSearchWidget::MakeFor);
}

MainSearchHost::~MainSearchHost()
{
    if (SearchHost::Get() == this)
        SearchHost::Set(nullptr);
    RoomSearchOpener::SetMaker(nullptr);
}

void MainSearchHost::ShowSearchWidget(char kind, const QString& text, quint64 team)
{
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->ShowSearchWidget(kind, text, team);
}

void MainSearchHost::CloseSearchWidget()
{
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->CloseSearchWidget();
}

RoomStore* MainSearchHost::GetRoomStore() const
{
    AppSession* session = AppSession::GetInstance();
    // Null while no AppSession exists.
    return session ? session->GetRoomStore() : nullptr;
}

void MainSearchHost::OpenChatRoom(const room_info& room)
{
    // This goes through the window's getter, which may build the colleagues window; with no list
    // the request is dropped.
    if (RoomListDlg* rooms = window_->GetRoomListDlg())
        rooms->OpenKnownRoom(room, false, ChatOpenInfo());
}

void MainSearchHost::ShowFeedDetail(quint64 feed, quint64 reply, int flag)
{
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->ShowFeedDetail(feed, reply, flag);
}

void MainSearchHost::NotifyFeedRead(quint64 feed)
{
    // The window's getter builds the panel when a session is signed in, so the read mark reaches a
    // panel that has never been shown.
    if (NotifyWidget* notify = window_->GetNotifyWidget())
        notify->OnFeedRead(feed);
}

void MainSearchHost::SendAnalyticsEvent(const QString& category, const QString& action, const QString& label)
{
    window_->GAnalyticsSendEvent(category, action, label, QVariantMap());
}

FeedHost* MainSearchHost::GetFeedHost() const
{
    HeadWidget* head = HeadWidget::GetInstance();
    MainFeedWidget* tab = head ? head->GetFeedTab() : nullptr;
    // Null when the top bar or its feed tab is absent.
    return tab ? tab->Host() : nullptr;
}
