#pragma once

#include <QtCore/QString>

// The sound module (libholvik_sound.so beside the program) plays the notification sounds; it is the
// only part of the program that links Qt Multimedia, loaded with the first sound
// (PlayNotificationSound). Its entry point, resolved by name, plays a sound file in the background;
// a new sound cuts off the one playing.
#define HOLVIK_SOUND_MODULE_FILE "libholvik_sound.so"
#define HOLVIK_SOUND_MODULE_ENTRY "HolvikPlaySound"
extern "C" {
typedef void (*SoundModuleEntry)(const QString& path);
}
