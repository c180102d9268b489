#pragma once

// What the windows above this folder lend the colleague windows: whether someone is signed in,
// usage events, the conversations list that opens chats, the list that shows colleague-search
// hits (the quick-chat list of the conversations folder) and the favourites of the colleague page
// (which the main window holds). The main window installs its host in OrgSession at start-up.
// Without a host nobody counts as signed in, no chat opens, no usage event is sent, a search lists
// no hits and the choosers show no favourites.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVector>

class ColleagueHitList;
class QWidget;
struct DepartmentItemInfo;
struct PendingMessage;

class OrgHost
{
public:
    virtual ~OrgHost();

    // Set once the user has signed in and the main window has started; cleared at log-out.
    virtual bool IsSignedIn() const = 0;
    virtual void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) = 0;
    // Opens a chat with the users of the team through the conversations list (room 0: the list
    // picks or creates the room); false when there is no conversations list.
    virtual bool StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message) = 0;
    // A new, hidden hit list owned by `parent`.
    virtual ColleagueHitList* CreateHitList(QWidget* parent) = 0;
    // The leaves of the colleague page's favourites (DepartmentDlg::GetFavoritesList); none by
    // default, until the host lends its colleague page.
    virtual QVector<DepartmentItemInfo> GetFavoritesList() const;

    // The profile window's reach into the main window. By default there is neither a colleague
    // page nor a conversations list: no room is found or opened and no screen view is sent.
    // Both the colleague page and the conversations list exist.
    virtual bool HasColleagueViews() const;
    // The colleague page's path of the department, top department first, joined with " > ";
    // empty without the page or for a department it does not show.
    virtual QString GetDepartmentPathText(quint64 team, quint64 department) const;
    // The listed one-to-one room of the team with the user; 0 when there is none.
    virtual quint64 FindDirectRoom(quint64 team, quint64 user) const;
    // Opens (or raises) the chat window of a listed room, shown normally and focused; false
    // without a conversations list.
    virtual bool OpenChatRoom(quint64 room);
    virtual void SendAnalyticsScreen(const QString& screen);
    // Whether the signed-in user's rights grant the customer's document store (edition type 3);
    // none by default.
    virtual bool CanUseDocumentStore() const;
};
