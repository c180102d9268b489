#pragma once

// One team of the signed-in user in the profile editor's team list: the team's name, the user
// status chosen there (a combo box filled from the team's statuses), the status memo button of
// edition type 1, and the more button that says whether the team entry has a profile of its own
// and asks the editor to open that team's page. Without the edition's user statuses the row is
// lower and the whole row acts as the more button.

#include "api/TeamRecords.h"
#include "api/UserRecords.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class QHBoxLayout;
class QLabel;
class QSkinButton;
class QSkinComboBox;

class ProfileEditTeamListItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileEditTeamListItemWidget(QWidget* parent = nullptr);
    ~ProfileEditTeamListItemWidget() override;

    void SetProfile(const user_info& profile);
    const user_info& GetProfile() const { return profile_; }
    // Fills the status chooser ("No status" first) and enables it with the memo button.
    void SetUserStatusList(const QVector<team_userstatus_info>& statuses);
    // -1 until the statuses arrived; then the chosen status index, 0 for "No status".
    qint64 GetUserStatusIndex() const;
    QString GetMemo() const { return profile_.memo; }

signals:
    void sig_teamMoreButtonClicked(qulonglong team, qulonglong organization);

public slots:
    void OnMoreButtonClicked();
    void OnMemoButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetupUi();
    void UpdateMemoSkin();

    user_info profile_;
    QPixmap memoOnPixmap_;
    QPixmap memoOffPixmap_;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* teamNameLabel_ = nullptr;
    QSkinComboBox* userstatusCombo_ = nullptr;
    QSkinButton* memoButton_ = nullptr;
    QSkinButton* moreButton_ = nullptr;
};
