#pragma once

// The signed-in user's strip of the top bar: the round photo, the name, the status chooser and the
// status message line. It loads the user's own records (the profile list of get_user and the
// rights of the account's "extra" object) into the session's own-profile store and shows them;
// the store answers every question about the signed-in user (HeadWidget::GetMyUserIndex and its
// neighbours). Without a store set, the widget keeps one of its own.

#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/WaitCursor.h"
#include "profile/UserExtra.h"

#include <memory>

#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class MyProfileHost;
class OwnProfileStore;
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
    // Where the own records go; not owned, it outlives the widget. Null: the widget's own store.
    void SetStore(OwnProfileStore* store);
    OwnProfileStore* GetStore() const { return store_; }

    // Loads the statuses of every stored team (when the edition uses them) and the own profiles.
    void RequestProfile();
    const QVector<user_info>& GetProfiles() const { return profiles_(); }
    // The own rights; never null, the store's record.
    user_extra* GetUserExtra();
    // Some own entry of the team holds the role "admin" or "super_admin".
    bool IsTeamAdmin(quint64 team) const;
    // Drops the first own entry of the team.
    void RemoveTeamProfile(quint64 team);
    // At log-out: drops this widget's requests in flight and forgets the user.
    void Reset();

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
    // The own profile list and the read rights, in the store.
    const QVector<user_info>& profiles_() const;
    const user_extra& userExtra_() const;
    team_info statusTeam_;
    WaitCursor waitCursor_{true};
    std::unique_ptr<OwnProfileStore> ownStore_;
    OwnProfileStore* store_ = nullptr;
    MyProfileHost* host_ = nullptr;
    // The status a change in flight replaced, restored when the server refuses the change.
    quint64 changedTeam_ = 0;
    QString statusBefore_;
    // Counts sessions, so that a deferred box of an ended one stays unshown.
    int generation_ = 0;
};
