/*
 * Only constructs the QWidget base; the destructor is defaulted.
 */
#include "widgets/EmojiPicker.h"

EmojiPicker::EmojiPicker(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

EmojiPicker::~EmojiPicker() = default;
