#pragma once

#include "chat/QuickChatHost.h"
#include "org/OrgHost.h"

class MainWindow;

// The main window's side of OrgHost: the colleague windows below reach the signed-in flag, the
// usage events, the conversations list and the quick-chat list through it. The main window owns
// it and installs it in OrgSession while it lives. It is also the quick-chat popup's host.
class MainOrgHost : public OrgHost, public QuickChatHost
{
public:
    explicit MainOrgHost(MainWindow* window);
    ~MainOrgHost() override;

    bool IsSignedIn() const override;
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override;
    bool StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message) override;
    ColleagueHitList* CreateHitList(QWidget* parent) override;
    QVector<DepartmentItemInfo> GetFavoritesList() const override;
    bool HasColleagueViews() const override;
    QString GetDepartmentPathText(quint64 team, quint64 department) const override;
    quint64 FindDirectRoom(quint64 team, quint64 user) const override;
    bool OpenChatRoom(quint64 room) override;
    void SendAnalyticsScreen(const QString& screen) override;
    bool CanUseDocumentStore() const override;

    // QuickChatHost
    bool IsAppLocked() const override;
    DepartmentDlg* GetDepartmentDlg() const override;
    RoomListDlg* GetRoomListDlg() const override;

private:
    MainWindow* window_;
};
