#include "profile/MyProfileWidget.h"

MyProfileWidget::MyProfileWidget(QWidget* parent)
    : QWidget(parent)
{
}

void MyProfileWidget::SetMyProfiles(const QVector<user_info>& profiles)
{
    profiles_ = profiles;
}

bool MyProfileWidget::IsTeamAdmin(quint64 team) const
{
    for (const user_info& profile : profiles_) {
        if (profile.team == team)
            return profile.role.contains(QStringLiteral("admin")) || profile.role.contains(QStringLiteral("super_admin"));
    }
    return false;
}

void MyProfileWidget::Reset()
{
    recorder_.Record(QStringLiteral("Reset"));
    profiles_.clear();
}

void MyProfileWidget::OnProfileChanged(QVector<user_info> users)
{
    for (const user_info& user : qAsConst(users)) {
        for (user_info& profile : profiles_) {
            if (profile.index == user.index && profile.team == user.team)
                profile = user;
        }
    }
}
