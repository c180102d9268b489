#pragma once

#include "api/UserRecords.h"

#include <QtCore/QString>
#include <QtCore/QVector>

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
    // Tells every view that shows profiles (the top bar's own among them) that these entries
    // changed; by default only the views below the top bar hear it (OrgSession::sig_ProfileChanged).
    virtual void AnnounceProfiles(const QVector<user_info>& users);
    // Asks the user for one picture file (at most 100 MB, not empty); false when none was taken
    // or the provider offers no chooser.
    virtual bool SelectImageFile(QWidget* parent, QString* path);
};
