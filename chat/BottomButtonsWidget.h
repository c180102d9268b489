#pragma once

// The answer panel of a bot conversation: the buttons of the bot's newest message, one row each,
// shown by the chat window in place of its text input. A click hands a copy of the button to the
// owning chat window, which treats it like a click on a button inside a message. The panel keeps
// the last set it was given until the next one, hidden or not.

#include "api/MessageRecords.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class ChattingDlg;
class QEvent;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;

class BottomButtonsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BottomButtonsWidget(QWidget* parent = nullptr);

    // The chat window that receives clicks; the window sets it right after building its form.
    void SetOwner(ChattingDlg* owner) { owner_ = owner; }
    // Shows the buttons of message `msgIndex`. The same message with as many buttons as shown
    // leaves the list as it is (its items and its scroll position), whatever the captions say.
    void SetButtons(const QVector<extra_button_info>& buttons, quint64 msgIndex);
    const QVector<extra_button_info>& Buttons() const { return buttons_; }
    QListWidget* List() const { return btnList_; }

    // A caption's row text: its first non-empty line, cut to 30 characters, "..." marking what was
    // left out; empty when the caption holds no line.
    static QString RowText(const QString& caption);

public slots:
    void OnItemClicked(QListWidgetItem* item);

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetupUi();
    void RetranslateUi();

    QVBoxLayout* verticalLayout_ = nullptr;
    QFrame* line_ = nullptr;
    QLabel* label_ = nullptr;
    QListWidget* btnList_ = nullptr;

    ChattingDlg* owner_ = nullptr;
    QVector<extra_button_info> buttons_;
    quint64 msgIndex_ = 0;
    // A click of this panel is being handled: a box it opened runs a nested event loop, and a
    // further click on the panel meanwhile does nothing.
    bool busy_ = false;
};
