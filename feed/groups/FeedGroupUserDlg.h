#pragma once

#include "api/FeedGroupRecords.h"
#include "feed/list/FeedListModel.h"

#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

#include <memory>

class FeedGroupUserList;
class FeedHost;
class Holvikapi;
class JoinOtherDlg;
class QHBoxLayout;
class QSkinButton;
class QVBoxLayout;
class SearchEdit;
class WaitCursor;

// The window "Members" of one feed group: a header with the group's and team's names and
// "Invite", a name search (on Enter), and the member list: the signed-in user first, the
// administrators next, then everyone else, each by name. "Invite" checks the right with a fresh
// group record, then opens the people chooser window-modal; its choice is sent as one join
// request (the chooser disabled meanwhile) and the service's refusals are answered over it.
class FeedGroupUserDlg : public QDialog
{
    Q_OBJECT

public:
    explicit FeedGroupUserDlg(QWidget* parent = nullptr);
    ~FeedGroupUserDlg() override;

    // The signed-in user, profiles and the group list's counts.
    void SetHost(FeedHost* host) { host_ = host; }
    void SetFeedGroup(const FeedGroupHeader& group);
    const FeedGroupHeader& Group() const { return feedGroup_; }
    FeedGroupUserList* List() const { return userList_; }
    SearchEdit* SearchField() const { return inputEdit_; }
    JoinOtherDlg* Chooser() const;
    // The members of an answer: sorted, listed, counted in the title.
    void ShowMembers(const QVector<feedgroup_user_info>& members);
    // Hides the rows in which the text occurs nowhere (an empty text shows all).
    void FilterMembers(const QString& text);
    // Whether `a` is listed before `b`, for the signed-in user `me`.
    static bool IsMemberBefore(quint64 team, quint64 me, const feedgroup_user_info& a, const feedgroup_user_info& b);

signals:
    // A successful invitation: the feed tab reloads the open group page's record.
    void sig_ReloadGroupInfo();

public slots:
    void OnUserIconClicked(QModelIndex index);
    void OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnFindButtonClicked();
    void OnInviteButtonClicked();
    void OnJoinUsers(QVector<quint64>& joinList, QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetupForm();
    void LoadMembers();
    void OnMembers(const get_feedgroup_users_Ret& ret);
    void FillMemberList(const QVector<feedgroup_user_info>& members);
    void OnGroupChecked(const get_feedgroup_Ret& ret);
    void SendJoin(const post_feedgroup_join_Arg& arg);
    void OnJoined(const post_feedgroup_join_Ret& ret);
    void PaintGroupHeader();
    void PaintFindLine();

    FeedHost* host_ = nullptr;
    std::unique_ptr<Holvikapi> api_;
    FeedGroupHeader feedGroup_;
    bool firstShow_ = true;
    QPixmap teamLabel_;
    std::unique_ptr<WaitCursor> waitCursor_;
    QPointer<JoinOtherDlg> chooser_;
    // The picture requests of the rows in view: ranges waiting, and a pass running.
    QVector<QPair<int, int>> pictureRanges_;
    bool picturesBusy_ = false;

    // The form.
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* labelWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QSkinButton* inviteButton_ = nullptr;
    QWidget* findWidget_ = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    SearchEdit* inputEdit_ = nullptr;
    FeedGroupUserList* userList_ = nullptr;
};
