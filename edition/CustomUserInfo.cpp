/*
 * A record starts cleared. Clear zeroes team, user and the flags and empties the texts, but leaves
 * id untouched.
 */
#include "edition/CustomUserInfo.h"

custom_user_info::custom_user_info()
{
    Clear();
}

void custom_user_info::Clear()
{
    team = 0;
    user = 0;
    hotline.clear();
    mobile.clear();
    absence.clear();
    supporter.clear();
    supporterRank.clear();
    supporterHotline.clear();
    workingStyle.clear();
    lineBusy = false;
    hasManager = false;
    manager.clear();
    managerOp.clear();
}
