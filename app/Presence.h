#pragma once

// The presence state last confirmed by the server (true = active), false at process start.
// The event thread reads it for every long poll; the main window writes it.
bool IsPresenceActive();
void SetPresenceActive(bool active);
