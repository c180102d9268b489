#pragma once

#include "api/FeedGroupRecords.h"

#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

#include <memory>

class FeedHost;
class Holvikapi;
class JoinList;
class JoinListItem;
class JoinOtherDlg;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSkinButton;
class QSkinComboBox;
class QVBoxLayout;

// The window that creates a feed group in one of the user's teams: the team, the name (at most
// 60 characters, with a counter), an optional cover picture and the invited people (the user's
// own entry first, colleagues from the people chooser). "Complete" sends one creation request;
// once the service made the group the dialog says so, reports sig_ReloadFeedGroupList(team,
// group) and closes with 1024. On a failure it says why and keeps every input. Closed while its
// request is out it asks for the list to be reloaded (team and group 0), since the service may
// have made the group all the same.
class FeedGroupNameDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 60;
    static constexpr int kMadeResult = 1024;

    explicit FeedGroupNameDlg(QWidget* parent = nullptr);
    ~FeedGroupNameDlg() override;

    // The signed-in user, the creation right and the picture chooser; without one nobody may create.
    void SetHost(FeedHost* host) { host_ = host; }
    void SetDefaultTeam(quint64 team);
    quint64 DefaultTeam() const { return defaultTeam_; }
    // Before the first show: the team and the people put in the list when it is filled.
    void SetDefaultJoinList(quint64 team, const QVector<quint64>& users);
    // The ids of the listed people, in list order.
    QVector<quint64> GetJoinList() const;
    // A cover picture as if chosen from `path` (empty: no cover).
    void SetCoverPath(const QString& path);
    bool IsBusy() const { return busy_; }
    // The picture at most 1024 pixels on its longer side; null when it does not decode.
    static QImage ReadCover(const QString& path);

    QSkinComboBox* TeamCombo() const { return teamComboBox_; }
    QLineEdit* NameEdit() const { return inputEdit_; }
    QLabel* CounterLabel() const { return inputLabel_; }
    JoinList* Members() const { return joinList_; }
    QSkinButton* MakeButton() const { return makeButton_; }
    JoinOtherDlg* Chooser() const;

signals:
    void sig_ReloadFeedGroupList(qulonglong team, qulonglong feedgroup);

public slots:
    void OnJoinButtonClicked();
    void OnMakeButtonClicked();
    void OnJoinItemRemoveClicked(JoinListItem* item);
    void OnTeamComboChanged(int index);
    void OnInputEditTextChanged(const QString& text);
    void OnLanguageChanged();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetupForm();
    void Retranslate();
    void FillTeamCombo();
    quint64 CurrentTeam() const;
    void AddMyJoinItem(quint64 team);
    void AddJoinUsers(quint64 team, const QVector<quint64>& ids);
    void UpdateMemberCount();
    void SetBusy(bool busy);
    void OnChooserFinished(int result);
    void SendCreate(const post_feedgroup_Arg& arg);
    void OnCreated(const post_feedgroup_Ret& ret);
    QString EncodedCover() const;
    QRect GetCoverRect() const;
    QRect GetCloseRect() const;
    QRect GetChangeRect() const;
    bool FilterImageWidgetEvent(QEvent* event);
    void PaintJoinLabel();

    FeedHost* host_ = nullptr;
    bool firstShow_ = true;
    int memberCount_ = 0;
    bool busy_ = false;
    QString coverPath_;
    QPixmap cover_;
    QPixmap defaultCover_;
    QPixmap closePixmap_;
    QPixmap changePixmap_;
    QPixmap changeHoverPixmap_;
    QPixmap changePressedPixmap_;
    QPoint pressPos_;
    quint64 defaultTeam_ = 0;
    QVector<quint64> defaultUsers_;
    std::unique_ptr<Holvikapi> api_;
    QPointer<JoinOtherDlg> chooser_;
    quint64 chooserTeam_ = 0;
    static int lastTeamIndex_;

    // The form.
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* topWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QWidget* inputWidget_ = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* imageWidget_ = nullptr;
    QSkinComboBox* teamComboBox_ = nullptr;
    QWidget* nameWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLineEdit* inputEdit_ = nullptr;
    QLabel* inputLabel_ = nullptr;
    QFrame* line = nullptr;
    QWidget* memberWidget_ = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QWidget* joinWidget_ = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* joinLabel_ = nullptr;
    QSkinButton* joinButton_ = nullptr;
    QFrame* line_3 = nullptr;
    QLabel* guideLabel_ = nullptr;
    JoinList* joinList_ = nullptr;
    QFrame* line_2 = nullptr;
    QWidget* bottomWidget = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QSkinButton* makeButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
};
