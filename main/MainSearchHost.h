#pragma once

#include "search/SearchHost.h"

class MainWindow;

// The main window's side of SearchHost: the search windows below reach the top bar (the unified
// window, the feed tab's post page and its host), the conversations list and usage events through
// it. The main window owns it and installs it while it lives.
class MainSearchHost : public SearchHost
{
public:
    explicit MainSearchHost(MainWindow* window);
    ~MainSearchHost() override;

    void ShowSearchWidget(char kind, const QString& text, quint64 team) override;
    void CloseSearchWidget() override;
    RoomStore* GetRoomStore() const override;
    void OpenChatRoom(const room_info& room) override;
    void ShowFeedDetail(quint64 feed, quint64 reply, int flag) override;
    void NotifyFeedRead(quint64 feed) override;
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override;
    FeedHost* GetFeedHost() const override;

private:
    MainWindow* window_;
};
