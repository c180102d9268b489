#pragma once

#include <QtCore/QString>

#include <functional>

// Questions about the computer asked in more than one place. GUI thread.
namespace CommonUtil {

// Seconds since the last keyboard or mouse input of this session (0 when unknown).
quint64 GetSystemIdleSec_Win();
bool IsCapsLockOn();
// Never true on Linux: the analytics report this system by its own name.
bool IsWindows10();
// Read once and kept for the life of the process.
bool HasTouchScreen();
// Hardware address of the first non-loopback interface that has one; empty when none.
QString GetMacAddress();
// Full path of the program file, and its folder.
QString GetModulePath();
QString GetModuleDir();

// Test seams; an empty function restores the system source.
void SetIdleMillisecondsSourceForTest(std::function<quint64()> source);
void SetCapsLockSourceForTest(std::function<bool()> source);
void SetMacAddressSourceForTest(std::function<QString()> source);
void SetModulePathForTest(const QString& path);

}  // namespace CommonUtil
