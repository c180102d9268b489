#pragma once

// One button of a bot message's scroll-button strip: the strip shows the button's text, and a
// click hands the button back to the chat window.

#include "api/MessageRecords.h"

#include <QtWidgets/QListWidgetItem>

class ScrollButtonListItem : public QListWidgetItem
{
public:
    explicit ScrollButtonListItem(const extra_button_info& button);

    const extra_button_info& Button() const { return button_; }

private:
    extra_button_info button_;
};
