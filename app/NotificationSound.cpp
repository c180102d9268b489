#include "app/NotificationSound.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtMultimedia/QSoundEffect>

namespace {

SoundPlayer g_player = nullptr;

void PlayOnSpeaker(const QString& path)
{
    if (!QFileInfo(path).isFile() || !QCoreApplication::instance())
        return;
    // One effect for the process, owned by the application: a new sound replaces the last one.
    static QPointer<QSoundEffect> effect;
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}

}  // namespace

void SetSoundPlayerForTest(SoundPlayer player)
{
    g_player = player;
}

void PlayNotificationSound(int index)
{
    if (index < 0 || index > 3)
        return;
    const QString path =
        QStringLiteral("%1/sound/%2.wav").arg(QCoreApplication::applicationDirPath()).arg(index + 1);
    if (g_player)
        g_player(path);
    else
        PlayOnSpeaker(path);
}
