#pragma once

#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

// The editor of the signed-in user's own profile, a top-level window. This recording placeholder
// is an empty window until the real editor replaces it.
class ProfileEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileEditWidget(QWidget* parent = nullptr);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"ProfileEditWidget"};
};
