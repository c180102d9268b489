#include "events/PlaceholderCalls.h"

namespace {
QStringList& Calls()
{
    static QStringList calls;
    return calls;
}
}  // namespace

void PlaceholderCalls::Record(const QString& call)
{
    Calls().append(call);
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
