#pragma once

// What the widget kit borrows from the folders above it: the organisation store, the picture
// pool, the agreement dialog, the emoji picker and the chat window's message lines. The kit sits
// below all of them, so it reaches them only through these functions, which the program fills
// once at start-up (RegisterKitServices, start/KitRegistration.h). Tests fill what they need. An
// empty function stands for a missing service; each kit class says what it does then.

#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <functional>

class EmojiPicker;
class QWidget;
struct msg_info;

struct KitServices
{
    // The user's display name, or the unknown-user name when the store holds no such user.
    std::function<QString(quint64 team, quint64 user)> userName;
    // The user's profile thumbnail of that size when it is cached; null otherwise. Never fetches.
    std::function<QPixmap(quint64 team, quint64 user, int size)> cachedProfileThumb;
    // A server file's thumbnail (host and path of its record) of that size when it is cached;
    // null otherwise. Never fetches.
    std::function<QPixmap(const QString& host, const QString& path, int size)> cachedFileThumb;
    // The system lines that the chat window's message list shows for an invitation, a member who
    // left and a deleted message.
    std::function<QString(const msg_info& message)> inviteMessageText;
    std::function<QString(const msg_info& message)> quitMessageText;
    std::function<QString()> deletedMessageText;
    // Runs the agreement dialog that one edition shows before files leave the program; true when
    // the user agreed.
    std::function<bool(QWidget* parent)> askAgreement;
    // A new emoji picker popup without parent.
    std::function<EmojiPicker*()> createEmojiPicker;

    // The one set of the process (GUI thread).
    static KitServices& Get();
};
