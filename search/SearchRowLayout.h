#pragma once

// Where the parts of one search hit row go, for one row width: rectangles relative to the row's
// top-left corner and the texts as they are painted (names elided where the row elides them).
// The delegates make it once per row and width and keep it in the row's item; painting only reads
// it. The time text is not kept: "5 minutes ago" changes while the row stays.

#include <QtCore/QRect>
#include <QtCore/QString>

struct search_row_layout
{
    int width = -1;  // the row width it was made for; -1: not made yet
    int height = -1;
    QString pictureKey;  // the picture pool's key of the author's profile thumbnail
    QRect picture;
    QString name;
    QRect nameRect;  // the name as painted
    QString department;
    QRect departmentArea;  // where the department is painted
    QRect departmentRect;  // the department as painted (posts; empty when there is none)
    QRect arrowRect;       // posts only
    QString groupName;     // posts only, elided
    QRect groupRect;       // posts only: the area the group name is painted in
    QRect textRect;
    QRect timeArea;  // the time is painted here, elided to it
    QRect timeRect;  // one line of time text at the top of timeArea
    QString teamName;  // elided to the badge's base width
    QRect teamTextRect;
    QRect badgeRect;
};
