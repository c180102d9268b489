#pragma once

// Lends the widget kit what it borrows from the folders above it (widgets/KitServices.h): names
// from the organisation store, cached pictures from the picture pool, the agreement dialog and the
// emoji picker. The program calls it once at start-up, before the first window is made.
void RegisterKitServices();
