#pragma once

#include <QtCore/QString>

// Plays "<program folder>/sound/<index + 1>.wav" in the background for index 0 to 3; a new sound
// cuts off the one playing. Other indexes and missing files play nothing.
void PlayNotificationSound(int index);

// Test seam: receives the file instead of the speaker (null restores the speaker).
typedef void (*SoundPlayer)(const QString& path);
void SetSoundPlayerForTest(SoundPlayer player);
