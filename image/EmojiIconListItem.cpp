/*
 * The item shows no text; the code is read back when the item is clicked.
 */
#include "image/EmojiIconListItem.h"

EmojiIconListItem::EmojiIconListItem(const QIcon& icon, const QString& code)
    : QListWidgetItem(icon, QString(), nullptr, QListWidgetItem::Type), code_(code)
{
}
