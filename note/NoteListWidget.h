#pragma once

// The list of the note box: a tree view without branches over a NoteListModel (four columns:
// person, title, attachments, date) painted by NoteListItemDelegate. It keeps the reading
// position when newer notes come in at the top, offers the deletions in its context menu (after a
// question), opens the profile of a row's sender or single recipient from the photo or the name,
// shows the recipients tooltip over an elided name, and reports 500 ms after a scroll or resize
// which rows are visible and whether the top or the end was reached. Rows live in the store.

#include "api/EventRecords.h"
#include "api/NoteRecords.h"

#include <QtCore/QModelIndex>
#include <QtWidgets/QTreeView>

class NoteBoxStore;
class NoteListItem;
class NoteListItemDelegate;
class NoteListModel;
class QAction;
class QHeaderView;

class NoteListWidget : public QTreeView
{
    Q_OBJECT

public:
    // Without a store the list keeps one of its own.
    explicit NoteListWidget(QWidget* parent = nullptr, NoteBoxStore* store = nullptr);
    ~NoteListWidget() override;

    NoteBoxStore* GetStore() const { return store_; }
    NoteListModel* GetModel() const { return model_; }
    NoteListItemDelegate* GetDelegate() const { return delegate_; }

    void SetupHeader(QHeaderView* header);
    void SetBoxType(int boxType);
    int BoxType() const;
    void AppendNotes(const QVector<notes_info>& notes);
    void PrependNotes(const QVector<notes_info>& notes);
    quint64 FirstNoteId() const;
    quint64 LastNoteId() const;
    int topLevelItemCount() const;
    const NoteListItem* topLevelItem(int row) const;
    const NoteListItem* currentItem() const;

    QAction* DeleteCurrentAction() const { return deleteCurrentAction_; }
    QAction* DeleteAllAction() const { return deleteAllAction_; }
    QAction* DeleteReadAction() const { return deleteReadAction_; }
    QAction* DeleteReserveAction() const { return deleteReserveAction_; }

signals:
    void sig_scrollStop(QModelIndex first, QModelIndex last);
    void sig_scrollTop();
    void sig_scrollEnd();

public slots:
    void OnEventNewNote(const get_events_Ret::Event_Note* e);
    void OnEventReadNote(const get_events_Ret::Event_Note* e);
    void OnEventRemoveNote(const get_events_Ret::Event_Note* e);
    void OnDeleteAllNotes();
    void OnDeleteReadNotes();
    void OnDeleteReserveNotes();
    void OnDeleteNote();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void StartScrollTimer();
    // The deletion question; true unless answered No or Cancel, or the list went away meanwhile.
    bool Confirm(const QString& question);
    void ShowContextMenu(const QPoint& globalPos);
    void OpenProfileAt(const QPoint& pos);
    void OnRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void OnRowsInserted(const QModelIndex& parent, int first, int last);

    NoteBoxStore* store_ = nullptr;
    NoteListModel* model_ = nullptr;
    NoteListItemDelegate* delegate_ = nullptr;
    int scrollTimerId_ = 0;
    QAction* deleteReadAction_ = nullptr;
    QAction* deleteAllAction_ = nullptr;
    QAction* deleteReserveAction_ = nullptr;
    QAction* deleteCurrentAction_ = nullptr;
    int keptScrollValue_ = 0;
    bool keepingScroll_ = false;
};
