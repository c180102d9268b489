#pragma once

// The picker of the custom emoticon pictures installed beside the program; it emits
// sig_EmoticonPixmap with the chosen picture's file. This small stand-in picks nothing and records
// the calls until the real picker replaces it.

#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

class EmoticonPickWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EmoticonPickWidget(QWidget* parent = nullptr);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_EmoticonPixmap(QString filePath);

private:
    CallRecorder recorder_{"EmoticonPickWidget"};
};
