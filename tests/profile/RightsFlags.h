#pragma once

// The user's six rights in a row of ones and zeros: member, make a team, read the notices, create
// feed groups, edit the phone, use the document store.

#include "profile/UserExtra.h"

#include <QtCore/QString>

inline QString RightsFlags(const user_extra* extra)
{
    QString flags;
    for (const bool flag : {extra->is_member, extra->can_make_team, extra->can_view_notice, extra->can_create_feedgroup,
                            extra->can_edit_phone, extra->can_use_vorn})
        flags += flag ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}
