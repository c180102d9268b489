#pragma once

// The drop-down panel of a chat window: an icon strip (file view, the notification switch drawn
// "ON" or "OFF", the room name), the invite button, the room's members (oneself first, then by
// name; a picture click opens the profile) and the new-conversation, backup and leave buttons.
// A frameless top-level window that closes on Esc and when it loses activation, unless one of
// its questions is open. The actions run in the chat window that opened it (the signals below,
// connected to its slots) and in the conversations list (new conversation, backup). Each menu asks for its members' presence once,
// 1000 ms after its first show.

#include "api/Holvikapi.h"

#include <QtCore/QModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ChattingDlg;
class QListWidgetItem;
class QPushButton;
class UserListWidget;
struct get_user_pcstatus_team_Ret;
struct room_info;

class RoomMenuWidget : public QWidget
{
    Q_OBJECT

public:
    RoomMenuWidget(QWidget* parent, ChattingDlg* owner);
    ~RoomMenuWidget() override;

    void SetMembers(QVector<quint64> members);
    void RepaintAlertButton();
    void DisableInviteButton();

    // "ON" while the room's notifications are on (also when nothing is stored), else "OFF".
    QString AlertText() const;
    UserListWidget* GetUserList() const { return userList_; }
signals:
    void sig_ShowProfile(qulonglong userIndex);
    // The chat window's commands: the notification switch, renaming, leaving (after a yes),
    // inviting and the file view (an empty file id: the room's whole list).
    void sig_AlertOnOff();
    void sig_ChangeName();
    void sig_ExitRoom();
    void sig_JoinRoom();
    void sig_FileView(QString fileId);

public slots:
    void OnOutButtonClicked();
    void OnNewButtonClicked();
    void OnBackupButtonClicked();
    void OnInviteButtonClicked();
    void OnFileViewButtonClicked();
    void OnUserIconClicked(QListWidgetItem* item);
    void OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    QPushButton* AddButton(const char* name, int height, bool fixedSquare);
    // The question with "Confirm", "yes" and "no"; true unless answered No or closed.
    bool Ask(const QString& question);
    void RequestPresence();
    void _get_user_pcstatus_team_finished_callback(const get_user_pcstatus_team_Ret& ret);
    void PaintWatched(QWidget* widget);
    bool IsUnderCursor(QWidget* widget) const;

    Holvikapi api_{nullptr};
    const room_info* room_ = nullptr;
    QWidget* buttonWidget_ = nullptr;
    QPushButton* fileButton_ = nullptr;
    QPushButton* alertButton_ = nullptr;
    QPushButton* nameButton_ = nullptr;
    QPushButton* inviteButton_ = nullptr;
    UserListWidget* userList_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* backupButton_ = nullptr;
    QPushButton* outButton_ = nullptr;
    QPixmap alertOnPixmap_;
    QPixmap alertOffPixmap_;
    QPixmap namePixmap_;
    QPixmap fileViewPixmap_;
    QPixmap invitePixmap_;
    QPixmap inviteHoverPixmap_;
    QPixmap inviteDisabledPixmap_;
    QPointer<ChattingDlg> owner_;
    bool messageBoxOpen_ = false;
    bool firstShow_ = true;
};
