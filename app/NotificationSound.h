#pragma once

#include <QtCore/QString>

// Plays "<program folder>/sound/<index + 1>.wav" in the background for index 0 to 3; a new sound
// cuts off the one playing. Other indexes and missing files play nothing.
// Without a sound server the program plays nothing and says so once in the log; a server that
// starts later is heard from the next sound on.
void PlayNotificationSound(int index);

// True when a sound server accepts a connection at the socket its clients would use.
bool SoundServerAnswers();

// Test seam: receives the file instead of the speaker (null restores the speaker).
typedef void (*SoundPlayer)(const QString& path);
void SetSoundPlayerForTest(SoundPlayer player);
// Test seam: forgets what the sound server answered, as at the program's start.
void ForgetSoundServerForTest();
