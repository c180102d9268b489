#pragma once

// The painted top strip of a chat window: who the room is with. It draws the avatar (the
// partner's thumbnail in a one-to-one room, asked for when it is not cached), the room's display
// name, a job line or a team label, and a status line that also tells when the partner is
// blocked or the user has left the room; and it tells whether a mouse event is on the avatar.
// The window owns the strip widget and hands each paint and mouse event of it here. GUI thread.

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QPixmap>

class Holvikapi;
class QEvent;
class QWidget;
struct room_info;
struct user_info;

class ChatTitleStrip
{
public:
    ChatTitleStrip();

    // Paints `strip` for the room; the texts end `right` pixels from the strip's left. A missing
    // thumbnail is asked for with `api` and repaints the strip when it comes.
    void Paint(QWidget* strip, const room_info& room, int right, Holvikapi* api);
    // A mouse move sets the strip's cursor (the pointing hand over the avatar); true for a left
    // press on the avatar. Only a one-to-one room with exactly one member answers.
    bool IsAvatarClick(QWidget* strip, const room_info& room, QEvent* event) const;
    // Where the last paint put the avatar.
    QRect AvatarRect() const { return avatarRect_; }

    // The member of a one-to-one room (the placeholder user when the team does not know them);
    // null for a group room.
    static const user_info* Partner(const room_info& room);
    // The job title and position shown beside a partner's name ("job/position", one of them when
    // the other is empty, or when the edition merges equal ones).
    static QString JobLine(const user_info& user);
    // The status beside a partner's name: the absence from the edition's customer data when it has
    // any, else the user's own status text.
    static QString StatusText(quint64 team, quint64 id, const user_info& user);

private:
    QPixmap profilePixmap_;
    QPixmap groupPixmap_;
    QPixmap teamLabelPixmap_;
    QRect avatarRect_;
};
