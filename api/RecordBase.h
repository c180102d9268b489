#pragma once

// What every request record shares: the library fills both fields only in its own copy (the
// `arg` of a result record): the URL as issued and how many times it has been issued.

#include <QtCore/QString>

struct common_Arg
{
    QString request_url;
    int request_count = 0;
};

// "None" of an unsigned id whose default is all bits set.
constexpr quint64 kAllOnesId = ~quint64(0);
