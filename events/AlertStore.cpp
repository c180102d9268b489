#include "events/AlertStore.h"

AlertStore* AlertStore::GetInstance()
{
    static AlertStore store;
    return &store;
}

void AlertStore::SetNoteAlert(int alert)
{
    noteAlert_ = alert;
    recorder_.Record(QStringLiteral("SetNoteAlert:%1").arg(alert));
}
