#pragma once

// The unread counts of a room's messages as the service reports them: ranges of message ids
// (first and last included) with a count each. A message takes the count of the first range, in
// the reported order, that holds its id. The ranges are indexed once when they arrive, so that
// each bubble finds its count in logarithmic time however many ranges there are.

#include "api/MessageRecords.h"

#include <QtCore/QVector>

class MsgReadCounts
{
public:
    // Replaces the ranges.
    void SetRanges(const QVector<msg_count_info>& ranges);
    // The count of the first range holding the id; false when none holds it.
    bool FindCount(quint64 id, uint& count) const;
    bool IsEmpty() const { return spans_.isEmpty(); }

private:
    // Disjoint, ascending pieces of the id axis, each answered by one range.
    struct Span
    {
        quint64 first = 0;
        quint64 last = 0;
        uint count = 0;
    };

    QVector<Span> spans_;
};
