/*
 * Records the notifier's announcements as strings, in the order they are emitted, for as long as
 * the log lives. The constructor connects five PushNotifier signals to lambdas that each append
 * one formatted entry to calls. Every connection uses context_ as its context object, so the
 * connections end when the log is destroyed. Copying is deleted because each lambda captures this.
 */
#pragma once

// What the notifier announced while the log lives, in order, from its signals:
// "ShowMessagePopup:504,1000001" (room, message), "ShowFeedPopup:70", "ShowNotePopup:902",
// "ShowTrayMessage:Notice,<text>", "ShowMainWindow".

#include "events/PushNotifier.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

class AnnouncementLog
{
public:
    AnnouncementLog()
    {
        PushNotifier* notifier = PushNotifier::GetInstance();
        QObject::connect(notifier, &PushNotifier::sig_MessageAnnounced, &context_, [this](quint64 room, quint64 msg) {
            calls << QStringLiteral("ShowMessagePopup:%1,%2").arg(room).arg(msg);
        });
        QObject::connect(notifier, &PushNotifier::sig_FeedAnnounced, &context_,
                         [this](quint64 feed) { calls << QStringLiteral("ShowFeedPopup:%1").arg(feed); });
        QObject::connect(notifier, &PushNotifier::sig_NoteAnnounced, &context_,
                         [this](quint64 note) { calls << QStringLiteral("ShowNotePopup:%1").arg(note); });
        QObject::connect(notifier, &PushNotifier::sig_TrayMessage, &context_,
                         [this](const QString& title, const QString& text) {
                             calls << QStringLiteral("ShowTrayMessage:%1,%2").arg(title, text);
                         });
        QObject::connect(notifier, &PushNotifier::sig_MainWindowAsked, &context_,
                         [this] { calls << QStringLiteral("ShowMainWindow"); });
    }
    AnnouncementLog(const AnnouncementLog&) = delete;
    AnnouncementLog& operator=(const AnnouncementLog&) = delete;

    // Tests read this list directly; each emitted signal adds one entry and nothing ever removes
    // one.
    QStringList calls;

private:
    QObject context_;  // ends the connections with the log
};
