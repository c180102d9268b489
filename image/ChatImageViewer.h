#pragma once

// The viewer of a room's pictures and videos (the opened one first, the room's others to page
// through). This small stand-in records what it is asked and shows nothing until the real viewer
// replaces it.

#include "api/FileRecords.h"
#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

class ChatImageViewer : public QWidget
{
    Q_OBJECT

public:
    explicit ChatImageViewer(QWidget* parent = nullptr);
    ~ChatImageViewer() override;

    void OpenImage(quint64 team, const QString& roomName, const file_info& file);
    // The room's list of pictures changed: the viewer reads it again.
    void OnUpdateImageList();

    // E.g. "OpenImage:1,Platform,F2", "OnUpdateImageList".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"ChatImageViewer"};
};
