#pragma once

// What the widget kit borrows from the folders above it: the emoji picker. The kit sits below
// image/, so it reaches the picker only through this function, which the program fills once at
// start-up (RegisterKitServices, start/KitRegistration.h). Tests fill what they need. An empty
// function stands for a missing service; each kit class says what it does then.

#include <functional>

class EmojiPicker;

struct KitServices
{
    // A new emoji picker popup without parent.
    std::function<EmojiPicker*()> createEmojiPicker;

    // The one set of the process (GUI thread).
    static KitServices& Get();
};
