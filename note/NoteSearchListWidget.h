#pragma once

// The hits of a note search in the service's order: a list of cards (photo, names, title with the
// searched word picked out, date, team) over a NoteListModel of its own store. Every hit of each
// page is appended as it comes;
// it reports the visible rows and the end of a scroll 500 ms after scrolling stops. GUI thread.

#include "api/NoteRecords.h"

#include <QtCore/QModelIndex>
#include <QtWidgets/QListView>

class NoteBoxStore;
class NoteListModel;

class NoteSearchListWidget : public QListView
{
    Q_OBJECT

public:
    explicit NoteSearchListWidget(QWidget* parent = nullptr);
    ~NoteSearchListWidget() override;

    NoteListModel* GetModel() const { return model_; }
    void AppendNotes(int box, const QString& keyword, const QVector<notes_info>& notes);
    void RemoveNote(quint64 note);
    void Clear();
    quint64 LastNoteId() const;
    // The note of the one selected row; 0 without exactly one.
    quint64 SelectedNoteId() const;
    QString Keyword() const { return keyword_; }
    int BoxType() const;
    int count() const;

signals:
    void sig_scrollStop(QModelIndex first, QModelIndex last);
    void sig_scrollEnd();
    void itemSelectionChanged();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void StartScrollTimer();

    NoteBoxStore* store_ = nullptr;
    NoteListModel* model_ = nullptr;
    QString keyword_;
    int scrollTimerId_ = 0;
};
