#pragma once

// The emoji picker popup: a frameless tool window without parent that emits
// sig_InsertEmojiPixmap with the code point the user picks; Escape closes it. This small stand-in
// records what it is asked and picks nothing until the real picker replaces it.

#include "app/CallRecorder.h"
#include "widgets/EmojiPicker.h"

class QKeyEvent;

class EmojiPickWidget : public EmojiPicker
{
    Q_OBJECT

public:
    explicit EmojiPickWidget(QWidget* parent = nullptr);
    ~EmojiPickWidget() override;

    QStringList RecordedCalls() const { return recorder_.Calls(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CallRecorder recorder_{"EmojiPickWidget"};
};
