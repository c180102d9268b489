#pragma once

// The background of the chat window's strip of attachment buttons: a grey fill with a lighter line
// along its top edge. The window lays its buttons into it.

#include <QtWidgets/QWidget>

class MsgAttachWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MsgAttachWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
