#pragma once

// What the search windows need of the windows above this folder (the top bar, the conversations
// list, the main window): opening and closing the unified window, the session's rooms and opening a
// chat, the post page of the feed tab, the read notice of a post and usage events. The main window
// installs its host with SearchHost::Set and removes it when it goes. Without a host nothing opens,
// no room is known and nothing is sent.

#include "api/MessageRecords.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class FeedHost;
class RoomStore;

class SearchHost
{
public:
    virtual ~SearchHost();

    // The unified window: kind 1 the post tab, any other the message tab.
    virtual void ShowSearchWidget(char kind, const QString& text, quint64 team) = 0;
    virtual void CloseSearchWidget() = 0;
    // The rooms of the session: those the conversations list has loaded (on its first show) and
    // those open chat windows hold.
    virtual RoomStore* GetRoomStore() const = 0;
    // Opens the chat window of a room that exists, from its record (the store's, or the service's
    // get_room answer), through the conversations list; never asks for a new room.
    virtual void OpenChatRoom(const room_info& room) = 0;
    // The post in the feed tab.
    virtual void ShowFeedDetail(quint64 feed, quint64 reply, int flag) = 0;
    // A post shown in a search pane was read (the notification panel's count).
    virtual void NotifyFeedRead(quint64 feed) = 0;
    virtual void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) = 0;
    // The feed tab's host for the post views of the feed pane; null while there is none.
    virtual FeedHost* GetFeedHost() const = 0;

    static void Set(SearchHost* host);
    static SearchHost* Get();
};
