#pragma once

#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

// The shared-files window. This recording placeholder keeps the sources it is asked to show
// until the real window replaces it.
class StorageFileView : public QWidget
{
    Q_OBJECT

public:
    explicit StorageFileView(QWidget* parent = nullptr);

    // Selects the team, then the feed group or the chat room that is not 0.
    void SetCurrentSource(quint64 team, quint64 feedGroup, quint64 room, const QString& text);

    // E.g. "SetCurrentSource:1,0,501,".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"StorageFileView"};
};
