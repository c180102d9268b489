#pragma once

#include <QtWidgets/QWidget>

// The emoji picker popup as the kit's editors see it: a window that reports the code point the
// user picked. The picker itself belongs to the picture folder and is made through
// KitServices::createEmojiPicker.
class EmojiPicker : public QWidget
{
    Q_OBJECT

public:
    explicit EmojiPicker(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~EmojiPicker() override;

signals:
    void sig_InsertEmojiPixmap(uint code);
};
