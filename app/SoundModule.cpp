#include "app/SoundModule.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtMultimedia/QSoundEffect>

extern "C" Q_DECL_EXPORT void HolvikPlaySound(const QString& path)
{
    // One effect for the process, owned by the application: a new sound replaces the last one.
    static QPointer<QSoundEffect> effect;
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}
