#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

// What a window hands to the conversations list with a chat it opens: a text and files to send
// once the room is ready, and a message to show. Windows of other folders may call it
// ChatOpenInfo.
struct PendingMessage
{
    PendingMessage() = default;
    PendingMessage(const QString& text, const QList<QUrl>& files, quint64 messageIndex)
        : text(text), files(files), messageIndex(messageIndex)
    {
    }

    QString text;
    QList<QUrl> files;
    quint64 messageIndex = 0;
    // The text came from another process (command channel, URL scheme): it is never sent by itself.
    bool fromOtherProcess = false;
};
