#pragma once

// Lends the widget kit what it borrows from the folders above it (widgets/KitServices.h): the
// emoji picker. The program calls it once at start-up, before the first window is made.
void RegisterKitServices();
