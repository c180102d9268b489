#include "events/PushNotifier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace {
QPointer<PushNotifier> g_notifier;
}  // namespace

PushNotifier::PushNotifier()
    : QObject(QCoreApplication::instance())
{
}

PushNotifier* PushNotifier::GetInstance()
{
    if (!g_notifier)
        g_notifier = new PushNotifier;
    return g_notifier;
}

void PushNotifier::ShowNotePopup(const notes_info& note)
{
    recorder_.Record(QStringLiteral("ShowNotePopup:%1").arg(note.note));
}

void PushNotifier::ShowMessagePopup(const room_info& room)
{
    recorder_.Record(QStringLiteral("ShowMessagePopup:%1,%2").arg(room.room).arg(room.msg));
}

void PushNotifier::ShowTrayMessage(const QString& title, const QString& text)
{
    recorder_.Record(QStringLiteral("ShowTrayMessage:%1,%2").arg(title, text));
}

void PushNotifier::ShowMainWindow()
{
    recorder_.Record(QStringLiteral("ShowMainWindow"));
}
