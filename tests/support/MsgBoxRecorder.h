#pragma once

// Message boxes answered in the user's place while the object lives: every call is kept, and the
// answers are taken in order (Ok once none is left).

#include "widgets/MsgBox.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class MsgBoxRecorder
{
public:
    MsgBoxRecorder()
    {
        MsgBox::SetHookForTest([this](const msgbox_call& call) {
            calls << call;
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    ~MsgBoxRecorder() { MsgBox::SetHookForTest(nullptr); }

    // "title/text" of each box, in order.
    QStringList Texts() const
    {
        QStringList texts;
        for (const msgbox_call& call : calls)
            texts << call.title + QLatin1Char('/') + call.text;
        return texts;
    }

    QList<msgbox_call> calls;
    QList<QMessageBox::StandardButton> answers;
};
