#pragma once

// The strip of a bot's scroll buttons over the bottom of a chat list (a child of the list view):
// made at the first message that carries such buttons, refilled for each one, fitted along the
// list's bottom edge, and hidden and emptied when the newest message has none. The list keeps as
// much room below its last row as the strip is high. GUI thread only.

#include <QtCore/QPointer>

#include <functional>

class MsgListView;
class QObject;
class ScrollButtonWidget;
struct msg_info;

class ChatScrollButtons
{
public:
    // `made` connects a strip when it has been made (its clicks, its end).
    explicit ChatScrollButtons(std::function<void(ScrollButtonWidget*)> made);

    // Shows the scroll buttons of `msg` over `list`; a null message, or one without such buttons,
    // hides and empties the strip.
    void Show(const msg_info* msg, MsgListView* list);
    // Fits a visible strip along the list's bottom again (the list was resized).
    void Fit();
    // The strip's destroyed signal: forgets it when `obj` is the strip. Plain addresses are
    // compared: the dying object is no ScrollButtonWidget any more.
    void Forget(QObject* obj);
    // Deletes the strip now (its destroyed signal arrives while its owner is still whole).
    void Delete();

private:
    std::function<void(ScrollButtonWidget*)> made_;
    QPointer<ScrollButtonWidget> strip_;
    QObject* object_ = nullptr;
};
