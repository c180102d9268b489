/*
 * Keeps the record copied at construction, which the delegate reads when painting.
 */
#include "note/ContentImageListItem.h"

ContentImageListItem::ContentImageListItem(const file_info& info)
    : info_(info)
{
}

ContentImageListItem::~ContentImageListItem() = default;
