/*
 * Keeps one global emoji picture source and a count of registrations, which Generation combines
 * into one number.
 */
#include "app/EmojiPictureSource.h"

namespace {
EmojiPictureSource* g_source = nullptr;
quint32 g_registrations = 0;
}  // namespace

void EmojiPictureSource::Register(EmojiPictureSource* source)
{
    g_source = source;
    ++g_registrations;
}

void EmojiPictureSource::Unregister(EmojiPictureSource* source)
{
    if (g_source == source)
        Register(nullptr);
}

EmojiPictureSource* EmojiPictureSource::Current()
{
    return g_source;
}

// The upper 32 bits hold the registration count and the lower bits the set generation: 2
// registrations with set 5 give (2<<32)|5.
quint64 EmojiPictureSource::Generation()
{
    const quint32 set = g_source ? quint32(g_source->EmojiSetGeneration()) : 0;
    return (quint64(g_registrations) << 32) | set;
}
