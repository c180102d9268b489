/*
 * Holds the signed-in user's profile list and rights for the session. Apply takes a get_user
 * answer, copies it whole and reads the rights from entry 0's extra object. Reset returns to the
 * denying rights, and every change emits sig_Changed so that views can redraw. The read record and
 * the handed-out record are kept apart, so the pointer from GetUserExtra never changes.
 */
#include "profile/OwnProfileStore.h"

namespace {

// The own rights before the first load of a session.
user_extra DenyingRights()
{
    // Every right is set false explicitly, so a caller that asks before the first load is refused.
    user_extra rights;
    rights.is_member = false;
    rights.can_make_team = false;
    rights.can_view_notice = false;
    rights.can_create_feedgroup = false;
    rights.can_edit_phone = false;
    rights.can_use_vorn = false;
    return rights;
}

}  // namespace

OwnProfileStore::OwnProfileStore(QObject* parent)
    : QObject(parent),
      rights_(DenyingRights())
{
}

OwnProfileStore::~OwnProfileStore() = default;

quint64 OwnProfileStore::GetMyUserIndex() const
{
    return profiles_.isEmpty() ? 0 : profiles_.first().index;
}

QString OwnProfileStore::GetMyName() const
{
    return profiles_.isEmpty() ? QString() : profiles_.first().name;
}

QVector<quint64> OwnProfileStore::GetTeamIndexes() const
{
    QVector<quint64> teams;
    teams.reserve(profiles_.size());
    for (const user_info& profile : profiles_)
        teams.append(profile.team);
    return teams;
}

bool OwnProfileStore::IsTeamAdmin(quint64 team) const
{
    for (const user_info& profile : profiles_) {
        if (profile.team != team)
            continue;
        if (profile.role.contains(QStringLiteral("admin")) || profile.role.contains(QStringLiteral("super_admin")))
            return true;
    }
    return false;
}

user_info* OwnProfileStore::FindTeamEntry(quint64 team)
{
    for (user_info& entry : profiles_) {
        if (entry.team == team)
            return &entry;
    }
    return nullptr;
}

void OwnProfileStore::Apply(const QVector<user_info>& users)
{
    // An empty answer keeps the loaded list and rights, so a blank get_user cannot wipe a session.
    if (users.isEmpty())
        return;
    profiles_ = users;
    userExtra_.Parse(profiles_.first().extra);
    // The rights are copied into the existing record, so pointers handed out earlier see the new
    // values.
    rights_ = userExtra_;
    emit sig_Changed();
}

void OwnProfileStore::RemoveTeamProfile(quint64 team)
{
    for (int i = 0; i < profiles_.size(); ++i) {
        if (profiles_[i].team == team) {
            // Only the first match goes, and the rights stay as they were.
            profiles_.remove(i);
            emit sig_Changed();
            return;
        }
    }
}

void OwnProfileStore::Reset()
{
    profiles_.clear();
    userExtra_.Reset();
    rights_ = DenyingRights();
    emit sig_Changed();
}

void OwnProfileStore::SetProfiles(const QVector<user_info>& profiles)
{
    // The rights are left untouched here.
    profiles_ = profiles;
    emit sig_Changed();
}
