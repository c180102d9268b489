/*
 * Keeps its own copy of the button; the row shows its text.
 */
#include "chat/ScrollButtonListItem.h"

ScrollButtonListItem::ScrollButtonListItem(const extra_button_info& button)
    : QListWidgetItem(button.button_text),
      button_(button)
{
}
