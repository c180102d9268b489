#pragma once

#include "app/CallRecorder.h"
#include "chat/RoomListEntry.h"
#include "events/ChatWindowEventReceiver.h"

#include <QtCore/QList>
#include <QtCore/QModelIndex>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

class MsgListView;
struct extra_info;

// The chat window of one room. This recording placeholder holds the room record that the
// conversations list copies in, the mark that keeps a window opened for an announcement from
// greeting a bot, and records the calls it gets until the real chat window replaces it.
class ChattingDlg : public QWidget, public ChatWindowEventReceiver
{
    Q_OBJECT

public:
    // The room's team; the conversations list passes no parent.
    explicit ChattingDlg(quint64 team, QWidget* parent = nullptr);

    quint64 GetTeam() const { return team_; }
    quint64 GetRoom() const { return room_.room; }

    // Copies the masked groups of the entry into the window's record and clears the entry's mask.
    void UpdateRoomInfo(RoomListEntry& entry);
    void RepaintAll();
    void SetPendingMessage(const ChatOpenInfo& info);
    void OnDropFile(const QList<QUrl>& urls);
    void SendTextWithExtra(const QString& text, const extra_info& extras);
    void ShowMessage(quint64 msgIndex, bool load);
    // Makes this the list's chat window and takes its signals, as the window's form will.
    void AttachMsgListView(MsgListView* view);
    void UpdateInputMode();
    bool IsEmojiPickerVisible() const { return emojiPickerVisible_; }
    void SetEmojiPickerVisibleForTest(bool visible) { emojiPickerVisible_ = visible; }

    // E.g. "UpdateRoomInfo:501,960", "SetPendingMessage:hi,a.txt|b.txt,9", "OnEventUpdateRecentMsgs:9,102".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

    // The room record, copied in by the conversations list right after construction.
    RoomListEntry room_;
    // Set before the first show: the first show sends no greeting request to a bot.
    bool botInitDone_ = false;

public slots:
    void OnEventUpdateRecentMsgs(qulonglong msgIndex, qulonglong user) override;
    void OnEventUpdateReadCount() override;
    void OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg) override;
    // The message list's signals.
    void OnMsgListViewScrollEnd();
    void OnMsgListViewScrollTop();
    void OnFileUploadCancel(QModelIndex index);
    void OnSendFailMsgClicked(QModelIndex index);

private:
    quint64 team_;
    bool emojiPickerVisible_ = false;
    CallRecorder recorder_{"ChattingDlg"};
};
