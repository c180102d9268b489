#pragma once

// The chat window's strip of attachment buttons under the input. This small stand-in is a plain
// widget that the window lays its buttons into and paints, until the real strip replaces it.

#include <QtWidgets/QWidget>

class MsgAttachWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MsgAttachWidget(QWidget* parent = nullptr);
};
