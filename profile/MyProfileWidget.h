#pragma once

// The signed-in user's strip of the top bar: the round photo, the name, the status chooser and the
// status message line. It also keeps the user's own records for the whole program: the profile list
// of the last get_user (entry 0 the account with team 0, then one entry per approved team) and the
// rights read from the account's "extra" object. The top bar answers every question about the
// signed-in user from here (HeadWidget::GetMyUserIndex and its neighbours).
//
// The own rights that GetUserExtra hands out deny everything until the first successful load of a
// session and again after Reset; the server stays the authority either way.

#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/WaitCursor.h"
#include "profile/UserExtra.h"

#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class MyProfileHost;
class QComboBox;
class QPushButton;
class QSkinButton;

class MyProfileWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MyProfileWidget(QWidget* parent = nullptr);
    ~MyProfileWidget() override;

    // Not owned; null detaches (nothing is then opened, announced or checked).
    void SetHost(MyProfileHost* host);

    // Loads the statuses of every stored team (when the edition uses them) and the own profiles.
    void RequestProfile();
    const QVector<user_info>& GetProfiles() const { return profiles_; }
    // The own rights; never null, the same record for the widget's life.
    user_extra* GetUserExtra() { return &rights_; }
    // Some own entry of the team holds the role "admin" or "super_admin".
    bool IsTeamAdmin(quint64 team) const;
    // Drops the first own entry of the team.
    void RemoveTeamProfile(quint64 team);
    // At log-out: drops this widget's requests in flight and forgets the user.
    void Reset();

    // Test seam: the own profiles as if loaded, without rights, painting or announcement.
    void SetMyProfiles(const QVector<user_info>& profiles) { profiles_ = profiles; }

public slots:
    // Repaints; the own list itself comes only from the server.
    void OnProfileChanged(QVector<user_info> users);
    void OnClickedProfileChange();
    void OnStatusIndexChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupForm();
    void SetupNameButton();
    void UpdateNameAndStatus();
    void RefreshStatusCombo();
    // Shows the status failure box after the current call has returned, unless the session ended.
    void ReportStatusFailureLater();
    user_info* FindTeamEntry(quint64 team);
    void PaintPhoto(QWidget* button);
    void PaintMessage(QWidget* line);
    void PaintStatusCombo(QComboBox* combo);

    void _get_team_userstatus_finished_callback(const get_team_userstatus_Ret& ret);
    void _get_user_finished_callback(const get_user_Ret& ret);
    void _put_user_teams_userstatus_finished_callback(const put_user_teams_userstatus_Ret& ret);

    QPushButton* profileThumbnail_ = nullptr;
    QSkinButton* nameButton_ = nullptr;
    QComboBox* statusCombo_ = nullptr;
    QWidget* messageWidget_ = nullptr;

    QPixmap comboNormalPixmap_;
    QPixmap comboHoverPixmap_;
    QPixmap comboDisabledPixmap_;
    QPixmap defaultPhoto_;
    Holvikapi api_;
    QVector<user_info> profiles_;
    team_info statusTeam_;
    WaitCursor waitCursor_{true};
    user_extra userExtra_;
    // What GetUserExtra hands out: userExtra_ once loaded, a denying record before.
    user_extra rights_;
    MyProfileHost* host_ = nullptr;
    // The status a change in flight replaced, restored when the server refuses the change.
    quint64 changedTeam_ = 0;
    QString statusBefore_;
    // Counts sessions, so that a deferred box of an ended one stays unshown.
    int generation_ = 0;
};
