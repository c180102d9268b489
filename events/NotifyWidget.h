#pragma once

// The notification panel. This small stand-in holds the three unread counts (0 unless a test sets
// them) and records the calls it gets, the events among them, until the real panel (with its two
// lists) replaces it.

#include "app/CallRecorder.h"
#include "events/NotifyEventReceiver.h"

#include <QtWidgets/QWidget>

class NotifyWidget : public QWidget, public NotifyEventReceiver
{
    Q_OBJECT

public:
    explicit NotifyWidget(QWidget* parent = nullptr);

    // Reloads both lists and the counts.
    void Refresh();
    int GetInformWatchCount() const { return informwatch_; }
    int GetInformFeedCount() const { return informfeed_; }
    int GetNoteCount() const { return note_; }
    // The counts a get_news answer would bring (tests give them here); emits sig_updateNews.
    void SetCounts(int informwatch, int informfeed, int note);

    // E.g. "Refresh", "OnEventNotify:35".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_updateNews();

public slots:
    void OnEventNotify(const get_events_Ret::Event* e) override;

private:
    int informwatch_ = 0;
    int informfeed_ = 0;
    int note_ = 0;
    CallRecorder recorder_{"NotifyWidget"};
};
