#pragma once

// The search window of one chat room's messages, a window of its own that the chat window opens:
// pages of 20 hits from get_message_search limited to the room, listed on the left
// (SearchRetMsgList), and 500 ms after the selection rests the conversation around the selected
// hit on the right (MsgReadView). "Global Search" hands the typed text to the unified search
// window and closes this one. Before the first search, and after one that found nothing, a one-line
// text stands in for the list.
//
// The window keeps its own copy of the room record: the chat window that opened it may be gone
// while it is still open. One page request is in flight at a time; a search typed meanwhile runs
// once that page has ended, whose answer is then dropped. Boxes are shown after the library's
// callback has returned. GUI thread only.

#include "api/Holvikapi.h"
#include "api/MessageRecords.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class MsgReadView;
class QListWidgetItem;
class QSkinButton;
class QSplitter;
class QVBoxLayout;
class SearchEdit;
class SearchRetMsgList;

class RoomSearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RoomSearchWidget(QWidget* parent = nullptr);
    ~RoomSearchWidget() override;

    // The chat window's maker (RoomSearchOpener): a new window of the room, not shown yet, deleted
    // when it closes, Escape closing it.
    static QWidget* MakeFor(const room_info& room);

    // Escape anywhere in the window closes it.
    void AddEscapeAction();
    // A copy of the room; set before the window is first shown.
    void SetOwner(const room_info& room);
    // Hides the input bar; the first show searches the text.
    void SetSearchText(const QString& text);

    const room_info& Room() const { return room_; }
    bool HasOwner() const { return hasOwner_; }
    // Parts, for tests.
    SearchEdit* GetSearchEdit() const { return searchEdit_; }
    QSkinButton* GetTotalButton() const { return totalButton_; }
    QSkinButton* GetCustomButton() const { return customButton_; }
    SearchRetMsgList* GetList() const { return retList_; }
    MsgReadView* GetReadView() const;
    QSplitter* GetSplitter() const { return splitter_; }
    QWidget* GetInputWidget() const { return inputWidget_; }
    bool IsNoResults() const { return noResults_; }
    // The result area's text while no hit is listed.
    QString AreaText() const;

public slots:
    void OnCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void OnSearchRoomListScrollEnd();
    void OnTotalSearchButtonClicked();
    void OnSearchButtonClicked();
    void OnMsgDetailDestroyed(QObject* obj);
    void OnLanguageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void SetUpCustomButton();
    void Search(const QString& text);
    bool SendPage(const QString& keyword, quint64 base);
    void OnSearchResult(const get_message_search_Ret& ret);
    void ClearResults(bool noResults);
    void CloseMsgReadView();
    void ShowMsgReadView(QListWidgetItem* item);
    void AddResults(const QVector<msg_search_info>& hits);
    void UpdateTitle();
    void PrepareFirstShow();

    QWidget* inputWidget_ = nullptr;
    SearchEdit* searchEdit_ = nullptr;
    QSkinButton* customButton_ = nullptr;
    QSkinButton* totalButton_ = nullptr;
    QWidget* retWidget_ = nullptr;
    QWidget* searchRetWidget_ = nullptr;
    SearchRetMsgList* retList_ = nullptr;
    QWidget* searchDetailWidget_ = nullptr;
    QVBoxLayout* searchDetailLayout_ = nullptr;
    QSplitter* splitter_ = nullptr;

    bool firstShow_ = true;
    MsgReadView* readView_ = nullptr;
    room_info room_;
    bool hasOwner_ = false;
    bool noResults_ = false;
    Holvikapi api_;
    QString pendingText_;
    int timerId_ = 0;
    bool searchBusy_ = false;
    quint64 generation_ = 0;
    quint64 sentGeneration_ = 0;
    bool hasQueued_ = false;
    QString queuedText_;
};
