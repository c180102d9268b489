/*
 * Fills the kit's emoji-picker hook with a factory that makes a parentless EmojiPickWidget.
 */
#include "start/KitRegistration.h"

#include "image/EmojiPickWidget.h"
#include "widgets/KitServices.h"

void RegisterKitServices()
{
    KitServices& services = KitServices::Get();
    services.createEmojiPicker = []() -> EmojiPicker* { return new EmojiPickWidget(nullptr); };
}
