#pragma once

// The process-wide store of pictures that list rows and viewers paint over and over. So far it
// holds the emoji set: one picture per code point and the picker's category lists. While it
// exists it is the emoji picture source of text painting.

#include "app/EmojiPictureSource.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtGui/QPixmap>

class PixPool : public QObject, public EmojiPictureSource
{
    Q_OBJECT

public:
    static PixPool* GetInstance();
    static void ReleaseInstance();

    // Reads the emoji set installed beside the program ("image/emoji" of the program folder).
    void LoadEmoji();
    // Reads an emoji set from the given folder: "emoji.dat" and one picture per code point.
    void LoadEmojiFolder(const QString& folder);
    // The emoji picture of the code point fitted into size, then scaled for the screen; null
    // when the code point has no picture.
    QPixmap GetEmojiPixmap(uint code, const QSize& size) override;
    // Changes whenever the emoji set is (re)loaded, so that laid-out text can be kept meanwhile.
    int EmojiSetGeneration() const override { return emojiGeneration_; }

    static QMap<uint, QPixmap> emojiPixmaps_;
    static QMultiMap<int, QString> emojiCategories_;

private:
    PixPool();
    ~PixPool() override;

    // Fitted and screen-scaled emoji: text painting asks for the same few sizes on every paint.
    static QHash<QString, QPixmap> emojiSizedCache_;
    static int emojiGeneration_;
    static PixPool* instance_;
};
