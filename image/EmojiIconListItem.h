#pragma once

#include <QtWidgets/QListWidgetItem>

// One emoji of the picker's lists: its picture as the icon and its code point as the hexadecimal
// text of the category list ("1f600").
class EmojiIconListItem : public QListWidgetItem
{
public:
    EmojiIconListItem(const QIcon& icon, const QString& code);

    QString code_;
};
