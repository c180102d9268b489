#include "rooms/MsgReadCounts.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

void MsgReadCounts::SetRanges(const QVector<msg_count_info>& ranges)
{
    // A sweep along the id axis: a range becomes active at its first id and inactive after its
    // last; between two consecutive event positions the active range reported first answers.
    struct Event
    {
        quint64 at;
        int range;
        bool enters;
    };
    std::vector<Event> events;
    events.reserve(size_t(ranges.size()) * 2);
    for (int i = 0; i < ranges.size(); ++i) {
        const msg_count_info& range = ranges[i];
        if (range.msgstart > range.msgend)
            continue;  // holds no id
        events.push_back({range.msgstart, i, true});
        if (range.msgend != std::numeric_limits<quint64>::max())
            events.push_back({range.msgend + 1, i, false});
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });

    spans_.clear();
    std::set<int> active;
    size_t next = 0;
    while (next < events.size()) {
        const quint64 at = events[next].at;
        for (; next < events.size() && events[next].at == at; ++next) {
            if (events[next].enters)
                active.insert(events[next].range);
            else
                active.erase(events[next].range);
        }
        if (active.empty())
            continue;
        Span span;
        span.first = at;
        span.last = next < events.size() ? events[next].at - 1 : std::numeric_limits<quint64>::max();
        span.count = ranges[*active.begin()].cnt;
        spans_.append(span);
    }
}

bool MsgReadCounts::FindCount(quint64 id, uint& count) const
{
    // The last span that starts at or before the id.
    auto after = std::upper_bound(spans_.cbegin(), spans_.cend(), id,
                                  [](quint64 value, const Span& span) { return value < span.first; });
    if (after == spans_.cbegin())
        return false;
    const Span& span = *(after - 1);
    if (id > span.last)
        return false;
    count = span.count;
    return true;
}
