#pragma once

// What the storage windows share about their list requests: the order names of the sortable
// columns (0 name, 2 date, 3 size) and the paging and filter fields every list request carries.

#include <QtCore/QString>

namespace StorageListQuery {

inline QString OrderOf(int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("name");
    case 2:
        return QStringLiteral("created");
    case 3:
        return QStringLiteral("size");
    default:
        return QString();
    }
}

// -1 for an order no column sorts by.
inline int ColumnOf(const QString& order)
{
    if (order == QLatin1String("name"))
        return 0;
    if (order == QLatin1String("created"))
        return 2;
    if (order == QLatin1String("size"))
        return 3;
    return -1;
}

// Count, offset, type, order, reverse and own of a shared-files list request.
template <class Arg>
void FillPage(Arg& arg, int count, quint64 offset, const QString& type, const QString& order, int reverse, int own)
{
    arg.limit = count;
    arg.offset = offset;
    arg.type = type;
    arg.order = order;
    arg.reverse = reverse;
    arg.own = own;
}

}  // namespace StorageListQuery
