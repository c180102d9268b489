#pragma once

#include <QtCore/QSize>
#include <QtGui/QPixmap>

// Where text painting (CommonUtilEmoji) finds the picture of an emoji character. The picture store
// above the helpers (image/PixPool) registers itself; while none is registered, emoji stay text.
class EmojiPictureSource
{
public:
    virtual ~EmojiPictureSource() = default;

    // The picture of the code point fitted into size and scaled for the screen; null when the code
    // point has none.
    virtual QPixmap GetEmojiPixmap(uint code, const QSize& size) = 0;
    // Changes whenever the source's set is (re)loaded.
    virtual int EmojiSetGeneration() const = 0;

    // The registered source (null: none). Unregister only clears the source it is given.
    static void Register(EmojiPictureSource* source);
    static void Unregister(EmojiPictureSource* source);
    static EmojiPictureSource* Current();
    // Changes whenever another source is registered or the current one reloads its set, so that
    // laid-out text with pictures can be kept meanwhile.
    static quint64 Generation();
};
