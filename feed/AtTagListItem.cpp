/*
 * Makes a list row labelled with the user's name and copies the membership flag and id.
 */
#include "feed/AtTagListItem.h"

AtTagListItem::AtTagListItem(const tag_user_info& info)
    : QListWidgetItem(info.name), member_(info.joined), userId_(info.user), userName_(info.name)
{
}
