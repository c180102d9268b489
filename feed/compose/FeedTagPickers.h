#pragma once

// Registers the composer's mention and post-tag pickers as the pickers of every body editor.
// The program calls it once at start-up, before the first editor is made.
void RegisterFeedTagPickers();
