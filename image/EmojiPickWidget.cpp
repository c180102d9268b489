#include "image/EmojiPickWidget.h"

#include <QtGui/QKeyEvent>

EmojiPickWidget::EmojiPickWidget(QWidget* parent)
    : EmojiPicker(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("EmojiPickWidget"));
    resize(302, 232);
    recorder_.Record(QStringLiteral("EmojiPickWidget"));
}

EmojiPickWidget::~EmojiPickWidget() = default;

void EmojiPickWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    EmojiPicker::keyPressEvent(event);
}
