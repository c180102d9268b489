#pragma once

#include "api/MessageRecords.h"
#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

// The search window of one chat room's messages, a window of its own. This recording placeholder
// keeps the room it was given until the real window replaces it. It holds its own copy of the
// room record: the chat window that opened it may be gone while it is still open.
class RoomSearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RoomSearchWidget(QWidget* parent = nullptr);

    // Escape closes the window.
    void AddEscapeAction();
    void SetOwner(const room_info& room);

    const room_info& Room() const { return room_; }
    // E.g. "AddEscapeAction", "SetOwner:601".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    room_info room_;
    CallRecorder recorder_{"RoomSearchWidget"};
};
