/*
 * Builds a picker row labelled "#" plus the post number, keeping that post's ids and text.
 */
#include "feed/ShapTagListItem.h"

ShapTagListItem::ShapTagListItem(const tag_feed_info& info)
    : QListWidgetItem(QLatin1Char('#') + QString::number(info.feed)),
      feedId_(info.feed),
      feedGroupId_(info.feedgroup),
      authorId_(info.user),
      content_(info.content)
{
}
