/*
 * Only construction and destruction; subclasses supply every row operation.
 */
#include "org/ColleagueHitList.h"

ColleagueHitList::ColleagueHitList(QWidget* parent)
    : ScrollListWidget(parent)
{
}

ColleagueHitList::~ColleagueHitList() = default;
