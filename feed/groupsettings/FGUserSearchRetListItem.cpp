/*
 * Tests a member row against search text; the list's ApplySearch hides the rows for which it
 * fails.
 */
#include "feed/groupsettings/FGUserSearchRetListItem.h"

FGUserSearchRetListItem::~FGUserSearchRetListItem() = default;

bool FGUserSearchRetListItem::Matches(const QString& text) const
{
    if (text.isEmpty())
        return true;
    for (const QString* field : {&name_, &department_, &jobTitle_, &position_}) {
        if (field->contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
