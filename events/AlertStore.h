#pragma once

// The user's alert settings that several windows share: the alert flag of each chat room, the
// alert part of each feed group and the note alert. GUI thread; it only holds values (nothing is
// sent, no signal emitted). The setters take the store's mutex.

#include "events/FeedGroupAlert.h"

#include <QtCore/QMap>

class AlertStore
{
public:
    // Made on first use, never destroyed.
    static AlertStore* GetInstance();

    void SetRoomAlert(quint64 room, bool on);
    // True for a room that has no entry.
    bool IsRoomAlertOn(quint64 room) const;

    // Keyed by the whole index: groups that share their low 32 bits stay apart.
    void SetFeedGroupAlert(quint64 feedgroup, const FeedGroupAlert& alert);
    // Null when the group has no entry; valid until the store next changes.
    const FeedGroupAlert* FindFeedGroupAlert(quint64 feedgroup) const;

    // At log-out: every room and feed-group entry goes and the note alert is unset, so that the
    // next account inherits nothing.
    void Reset();

    // Note alerts: -1 unset, 0 off, 1 on; read and written by its users.
    int noteAlert_ = -1;

private:
    AlertStore() = default;

    QMap<quint64, FeedGroupAlert> feedGroupAlerts_;
    QMap<quint64, bool> roomAlerts_;
};
