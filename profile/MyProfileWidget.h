#pragma once

#include "api/UserRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

// The own-profile widget of the top bar. This recording placeholder holds the own profile list
// (one user_info per team, in the order given) until the real widget, which loads it, replaces it.
class MyProfileWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MyProfileWidget(QWidget* parent = nullptr);

    // What the sign-in would load; tests set it.
    void SetMyProfiles(const QVector<user_info>& profiles);
    QVector<user_info> GetMyProfiles() const { return profiles_; }
    // The own profile of the team has the role "admin" or "super_admin".
    bool IsTeamAdmin(quint64 team) const;
    // At log-out: forgets the own profiles.
    void Reset();

    QStringList RecordedCalls() const { return recorder_.Calls(); }

public slots:
    // Own profiles that changed replace the entries of their teams.
    void OnProfileChanged(QVector<user_info> users);

private:
    QVector<user_info> profiles_;
    CallRecorder recorder_{"MyProfileWidget"};
};
