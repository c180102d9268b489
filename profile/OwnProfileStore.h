#pragma once

// The signed-in user's own records below the windows: the profile list of the last get_user (entry 0
// the account with team index 0, then one entry per approved team, in the order loaded) and the
// rights read from the account's "extra" object. The session owns one (AppSession); the own-profile
// widget loads it and shows it, and every question about the signed-in user (own user index, name,
// teams, rights, team administrator) is answered from here, with or without that widget.
//
// The rights that GetUserExtra hands out deny everything until the first Apply of a session and
// again after Reset; the server stays the authority either way. GUI thread only; no widgets.

#include "api/UserRecords.h"
#include "profile/UserExtra.h"

#include <QtCore/QObject>
#include <QtCore/QVector>

class OwnProfileStore : public QObject
{
    Q_OBJECT

public:
    explicit OwnProfileStore(QObject* parent = nullptr);
    ~OwnProfileStore() override;

    const QVector<user_info>& GetProfiles() const { return profiles_; }
    // The user index of entry 0, 0 while the list is empty.
    quint64 GetMyUserIndex() const;
    // The name of entry 0, empty while the list is empty.
    QString GetMyName() const;
    // The team index of every entry, in list order.
    QVector<quint64> GetTeamIndexes() const;
    // The own rights; never null, the same record for the store's life.
    user_extra* GetUserExtra() { return &rights_; }
    // The user's "extra" record as last read (every right granted before the first read).
    const user_extra& GetReadExtra() const { return userExtra_; }
    // Some own entry of the team holds the role "admin" or "super_admin".
    bool IsTeamAdmin(quint64 team) const;
    // The first own entry of the team, or null; valid until the list next changes.
    user_info* FindTeamEntry(quint64 team);

    // A get_user answer: the list as given, and the rights from the extra object of entry 0 (an
    // empty list changes nothing).
    void Apply(const QVector<user_info>& users);
    // Drops the first own entry of the team.
    void RemoveTeamProfile(quint64 team);
    // At log-out: the list empties and the rights deny everything.
    void Reset();

    // Test seam: the own profiles as if loaded, without rights.
    void SetProfiles(const QVector<user_info>& profiles);

signals:
    // The list or the rights changed.
    void sig_Changed();

private:
    QVector<user_info> profiles_;
    user_extra userExtra_;
    // What GetUserExtra hands out: userExtra_ once read, a denying record before.
    user_extra rights_;
};
