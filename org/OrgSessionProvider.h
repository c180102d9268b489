#pragma once

#include "api/FeedGroupRecords.h"
#include "api/MessageRecords.h"
#include "api/UserRecords.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class QObject;
class QWidget;

// What the top bar tells the organisation windows about the signed-in session (OrgSession), and
// the pages of the feed tab and the note composer that it opens for them.
class OrgSessionProvider
{
public:
    virtual ~OrgSessionProvider();
    // The signed-in user (from the first own profile); 0 when there is none.
    virtual quint64 GetMyUserIndex() const = 0;
    // The teams of every own profile.
    virtual QVector<quint64> GetMyTeamIndexes() const = 0;

    // Shows (or raises) the profile window of the colleague.
    virtual void ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization) = 0;
    // A new note to those users of the team, without attachments.
    virtual void ShowNewNote(quint64 team, const QVector<quint64>& users) = 0;
    virtual void ShowPersonalFeed(quint64 team, quint64 user) = 0;
    virtual void ShowTeamFeed(quint64 team) = 0;
    // Opens the post (and, when not 0, scrolls to the reply) in the feed tab; does nothing unless
    // the provider offers a feed tab.
    virtual void ShowFeedDetail(quint64 feed, quint64 reply, int flag);
    // Opens or raises the shared-files window on that room (or feed group) and file; does nothing
    // unless the provider offers one.
    virtual void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text);
    // Opens the own profile editor, or raises it; nothing unless the provider offers one.
    virtual void ShowProfileEdit();
    // Reloads the own profiles shown by the top bar; nothing unless the provider shows them.
    virtual void RequestMyProfile();
    // Tells every view that shows profiles (the top bar's own among them) that these entries
    // changed; by default only the views below the top bar hear it (OrgSession::sig_ProfileChanged).
    virtual void AnnounceProfiles(const QVector<user_info>& users);
    // Asks the user for one picture file (at most 100 MB, not empty); false when none was taken
    // or the provider offers no chooser.
    virtual bool SelectImageFile(QWidget* parent, QString* path);

    // What the storage windows take from the top bar; nothing by default.
    // The download folder (the fixed one, or the user's choice); false when none was chosen.
    virtual bool SelectDownloadFolder(QWidget* parent, QString* folder);
    // The feed tab, whose sig_close() closes the windows started from the storage windows; null
    // while there is none.
    virtual QObject* FeedTab() const;
    // The rooms of the conversations list that belong to the team, in the list's order.
    virtual QVector<room_info> GetTeamRooms(quint64 team) const;
    // The name the conversations list shows for the room (its own, else its members').
    virtual QString GetRoomDisplayName(const room_info& room) const;
    // The feed groups of the feed tab's group list, each once, in the list's order.
    virtual QVector<feedgroups_info> GetFeedGroups() const;
    // The team's storage quota in bytes; 0 when unknown.
    virtual quint64 GetTeamStorageCapacity(quint64 team) const;
    // Opens the chat window of the room at the message; nothing without a conversations list.
    virtual void OpenChatRoomAt(quint64 room, quint64 msg);
    // The user's cloud pages of the team in the web browser; nothing by default.
    virtual void OpenWebMyPage(quint64 team);
    // Edition type 3: the customer's document-store folder in the file manager, when the own
    // rights grant it (the top bar's; nothing by default).
    virtual void OpenDocumentFolder();
    // A screen view with the team as custom value; nothing by default.
    virtual void SendScreenView(const QString& screen, quint64 team);
};
