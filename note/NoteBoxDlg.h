#pragma once

// The note box: the received notes (Inbox) or the sent ones (Sent), newest first, each box with
// its filter (all or unread; all or reservation), filled page by page from the service as the
// user scrolls and kept current by the note events the top bar forwards. It opens a blank
// composer, and a note in the viewer on a double click or Enter. The notes live in its
// NoteBoxStore; the window shows them and the empty-box notice. A top-level window of its own.

#include "api/EventRecords.h"

#include <QtCore/QModelIndex>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class NoteBoxStore;
class NoteListWidget;
class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QSkinButton;

class NoteBoxDlg : public QWidget
{
    Q_OBJECT

public:
    struct Form
    {
        QWidget* titleWidget_ = nullptr;
        QLabel* label = nullptr;
        QSkinButton* searchButton_ = nullptr;
        QWidget* leftWidget_ = nullptr;
        QPushButton* sendNoteButton_ = nullptr;
        QPushButton* inboxButton_ = nullptr;
        QSkinButton* sentButton_ = nullptr;
        QButtonGroup* buttonGroup = nullptr;
        QWidget* navigationBarWidget_ = nullptr;
        QSkinButton* filterButton_ = nullptr;
        NoteListWidget* noteListWidget_ = nullptr;
        QWidget* infoWidget_ = nullptr;
        QLabel* infoMsgLabel_ = nullptr;
        QSkinButton* showAllNotesButton_ = nullptr;
    };

    explicit NoteBoxDlg(QWidget* parent = nullptr);
    ~NoteBoxDlg() override;

    const Form& GetForm() const { return ui_; }
    NoteBoxStore* GetStore() const { return store_; }
    int BoxType() const;
    int InboxFilter() const;
    int SentFilter() const;
    QMenu* InboxFilterMenu() const { return inboxFilterMenu_; }
    QMenu* SentFilterMenu() const { return sentFilterMenu_; }
    QAction* InboxAllAction() const { return inboxAllAction_; }
    QAction* SentAllAction() const { return sentAllAction_; }
    QAction* UnreadAction() const { return unreadAction_; }
    QAction* ReservedAction() const { return reservedAction_; }

public slots:
    void OnEventNewNote(const get_events_Ret::Event_Note* e);
    void OnEventReadNote(const get_events_Ret::Event_Note* e);
    void OnEventRemoveNote(const get_events_Ret::Event_Note* e);
    void OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e);
    void InitOnce();
    void OnClickedSearchButton();
    void OnClickedSendNoteButton();
    void OnClickedInboxButton();
    void OnClickedSentButton();
    void OnClickedShowAllNotesButton();
    void OnListItemDoubleClicked(const QModelIndex& index);
    void OnFilterButtonClicked();
    void onFilterAllInboxNotes();
    void onFilterUnreadNotes();
    void onFilterAllSentNotes();
    void onFilterReservedNotes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void BuildActions();
    void LoadOlderNotes();
    void LoadNewerNotes(bool owed = false);
    void ResetList();
    void ShowBox(int boxType);
    void SetFilter(int boxType, int filter);
    void OnNoticeChanged(int notice);
    void RequestVisibleProfileThumbs(const QModelIndex& first, const QModelIndex& last);
    bool PaintInboxBadge(QEvent* event);
    void PaintBoxTitle();
    bool HandleListKey(QEvent* event);

    Form ui_;
    bool initialized_ = false;
    bool paintingBadge_ = false;
    NoteBoxStore* store_ = nullptr;
    QAction* inboxAllAction_ = nullptr;
    QAction* sentAllAction_ = nullptr;
    QAction* unreadAction_ = nullptr;
    QAction* reservedAction_ = nullptr;
    QMenu* inboxFilterMenu_ = nullptr;
    QMenu* sentFilterMenu_ = nullptr;
    QPointer<QWidget> searchWidget_;
};
