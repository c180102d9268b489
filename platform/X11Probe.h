#pragma once

#include <QtCore/QtGlobal>

// Questions to the X server that Qt does not answer: time since the last input (screen-saver
// extension) and the Caps Lock indicator (XKB). The libraries are loaded at run time, so the
// program runs without them (or without X); every query then reports false.
namespace X11Probe {

bool IdleMilliseconds(quint64* idleMs);
bool CapsLockOn(bool* on);

}  // namespace X11Probe
