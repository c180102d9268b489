#pragma once

// The chat window's side of its room's timeline: it makes the timeline (which asks the window's
// library object for the pages and fills the model the list shows), points it at the window's
// room before each request, prepares each page before it goes in (pictures already fetched, an
// edition's document-store link cards), keeps the rows on screen in place while the timeline
// inserts or trims above them, and hands the read counts of the service to the rows and the
// room's unread state to the room store. The window keeps the requests' names and answers the
// timeline's signals. GUI thread only.
//
//     loader_ = new ChatPageLoader(&api_, msgListView_, team, this);   // after the list
//     loader_->Timeline(room_())->RequestLatestPage(true, true);

#include "api/MessageRecords.h"

#include <QtCore/QObject>
#include <QtCore/QVector>

#include <functional>

class Holvikapi;
class MsgListModel;
class MsgListView;
class RoomStore;
class RoomTimeline;
struct get_messages_status_Ret;

class ChatPageLoader : public QObject
{
    Q_OBJECT

public:
    // The view shows the timeline's model from now on; the loader (and the timeline with it) goes
    // with its parent, after the view when it was made after it.
    ChatPageLoader(Holvikapi* api, MsgListView* view, quint64 team, QObject* parent);
    ~ChatPageLoader() override;

    RoomTimeline* GetTimeline() const { return timeline_; }
    MsgListModel* Model() const;
    // The timeline, pointed at the room first (the conversations list may have replaced the
    // record since the last request).
    RoomTimeline* Timeline(const room_info& room);
    // Empties the list for a reload, keeping the pending and failed rows; earlier answers are
    // dropped.
    void ClearForReload();
    // The service's read counts go to the rows; `read` (the user read the room): the room's
    // unread count and first unread message in the store become 0.
    void ApplyReadCounts(const get_messages_status_Ret& ret, bool read, RoomStore* store, const room_info& room);
    // The picture of the upload row `key` is decoded at thumbnail size beside the GUI thread; the
    // row repaints with it unless the timeline was closed meanwhile.
    void StartUploadPreview(const QString& path, quint64 key);
    // A notice row after every other row (the pending and failed ones too); the row after it.
    int AddNoticeAtEnd(const QString& text);
    // The window's load is done: its first page is in and what it was handed to send was dealt with.
    void ReportLoaded() { emit sig_Loaded(); }

signals:
    void sig_Loaded();

private:
    void PreparePage(QVector<msg_info>& msgs);
    // Keeps the rows on screen in place while the timeline inserts or trims above them.
    std::function<void()> KeepPlace();
    // The first message row on screen (or under the first row on screen) with its top in the
    // viewport: the row that stays in place while rows come and go above it.
    quint64 VisibleAnchor(int* offset);
    void ScrollRowToTop(int row, int offset);

    MsgListView* view_;
    RoomTimeline* timeline_;
};
