#pragma once

// The bar of a bot's answer buttons that takes the place of the chat window's input. This small
// stand-in keeps the buttons it is given and records the calls until the real bar replaces it.

#include "api/MessageRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class ChattingDlg;

class BottomButtonsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BottomButtonsWidget(QWidget* parent = nullptr);

    void SetOwner(ChattingDlg* owner) { owner_ = owner; }
    // The buttons of the bot message `msg`.
    void SetButtons(const QVector<extra_button_info>& buttons, quint64 msg);
    const QVector<extra_button_info>& Buttons() const { return buttons_; }

    // E.g. "SetButtons:2,9001".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    ChattingDlg* owner_ = nullptr;
    QVector<extra_button_info> buttons_;
    CallRecorder recorder_{"BottomButtonsWidget"};
};
