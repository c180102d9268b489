#pragma once

// The message page of the unified search window: a team filter (whole teams) and the message hits
// on the left, the conversation around the selected hit (MsgReadView) under a header with the
// room's name, its team and "Goto Chat" on the right. Pages of 20 hits come from
// get_message_search; the read view opens 500 ms after the current row last changed. The hit's
// room comes from the session's room store, or from the service when the store does not hold it
// (the conversations list fills the store only once it has been shown); until then, and when the
// service does not know the room, the read view of the earlier hit is closed: the right column
// never shows another hit's conversation. GUI thread only.

#include "api/MessageRecords.h"
#include "search/SearchRetPane.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

class MsgReadView;
class SearchRetMsgList;
struct get_message_search_Ret;
struct get_room_Ret;
struct msg_search_info;

class SearchRetMsgWidget : public SearchRetPane
{
    Q_OBJECT

public:
    explicit SearchRetMsgWidget(QWidget* parent = nullptr);
    ~SearchRetMsgWidget() override;

    SearchRetMsgList* GetList() const { return retList_; }
    MsgReadView* GetReadView() const;
    QString DetailText() const override;
    bool IsLoading() const override;

public slots:
    void OnDestroyedRoomSearch(QObject* obj);

protected:
    bool StartSearch(const QString& text) override;
    void RequestNextPage() override;
    void ShowDetail(QListWidgetItem* item) override;
    void CloseDetail() override;
    bool HasDetail() const override;
    void OpenHitElsewhere(QListWidgetItem* item) override;
    void PaintHeader() override;
    QString LinkText() const override { return tr("Goto Chat"); }
    bool OffersEntry(const feedgroups_info& entry) const override { return entry.feedgroup == 0; }

private:
    SearchRetMsgWidget(SearchRetMsgList* list, QWidget* parent);
    bool SendPage(const QString& keyword, quint64 base);
    void OnSearchResult(const get_message_search_Ret& ret);
    void AddResults(const QVector<msg_search_info>& hits);
    // The room of a hit: the store's record, or the one the service gave for it.
    bool FindRoom(quint64 room, room_info* entry) const;
    void OpenReadView(const room_info& room, quint64 msg);
    void OnRoomAnswer(const get_room_Ret& ret);

    SearchRetMsgList* retList_;
    MsgReadView* readView_ = nullptr;
    // The rooms asked of the service (apart from the pages, which they never hold up), and their
    // answers by room, so that a late answer for one hit leaves another's room in place.
    Holvikapi roomApi_{nullptr};
    QHash<quint64, room_info> askedRooms_;
};
