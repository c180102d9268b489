#pragma once

#include <QtCore/QtGlobal>

// What the event channel hands the open chat window of a room. Called on the GUI thread.
class ChatWindowEventReceiver
{
public:
    virtual void OnEventUpdateRecentMsgs(qulonglong msgIndex, qulonglong user) = 0;
    virtual void OnEventUpdateReadCount() = 0;
    virtual void OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg) = 0;

protected:
    ~ChatWindowEventReceiver() = default;
};
