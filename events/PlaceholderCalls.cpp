/*
 * Keeps one process-wide list of recorded calls in arrival order; All returns a copy, and Take
 * returns it and leaves the list empty.
 */
#include "events/PlaceholderCalls.h"

namespace {
// A running program keeps the latest calls only.
constexpr int kMostCalls = 10000;

QStringList& Calls()
{
    static QStringList calls;
    return calls;
}
}  // namespace

void PlaceholderCalls::Record(const QString& call)
{
    QStringList& calls = Calls();
    // When full, the oldest call is dropped first.
    if (calls.size() >= kMostCalls)
        calls.removeFirst();
    calls.append(call);
}

QStringList PlaceholderCalls::All()
{
    return Calls();
}

QStringList PlaceholderCalls::Take()
{
    QStringList taken;
    taken.swap(Calls());
    return taken;
}
