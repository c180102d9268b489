/*
 * Holds the alert settings in two maps and one int on a single store that is never freed. Every
 * setter and Reset take one file-wide mutex. The two readers take no lock and read the maps
 * directly.
 */
#include "events/AlertStore.h"

#include <QtCore/QMutex>

namespace {
QMutex g_alertMutex;
}  // namespace

AlertStore* AlertStore::GetInstance()
{
    static AlertStore* store = new AlertStore;
    return store;
}

void AlertStore::SetRoomAlert(quint64 room, bool on)
{
    QMutexLocker lock(&g_alertMutex);
    roomAlerts_.insert(room, on);
}

bool AlertStore::IsRoomAlertOn(quint64 room) const
{
    // The default of true counts a room without an entry as alerting, so after Reset every room
    // reads as on until it is set again.
    return roomAlerts_.value(room, true);
}

void AlertStore::SetFeedGroupAlert(quint64 feedgroup, const FeedGroupAlert& alert)
{
    QMutexLocker lock(&g_alertMutex);
    feedGroupAlerts_.insert(feedgroup, alert);
}

const FeedGroupAlert* AlertStore::FindFeedGroupAlert(quint64 feedgroup) const
{
    const auto it = feedGroupAlerts_.constFind(feedgroup);
    // The pointer points into the map's own node, so it follows any later change of that entry.
    return it == feedGroupAlerts_.constEnd() ? nullptr : &it.value();
}

void AlertStore::Reset()
{
    QMutexLocker lock(&g_alertMutex);
    roomAlerts_.clear();
    feedGroupAlerts_.clear();
    noteAlert_ = -1;
}
