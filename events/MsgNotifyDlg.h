#pragma once

// The new-message popup: the sender's round photo with a chat badge, the sender's name (the
// product name while locked), the message in one bold line and the room's team in a grey label.
// The first left click opens the room and closes the popup.

#include "events/NotifyDlg.h"

#include <QtGui/QPixmap>

class MsgNotifyDlg : public NotifyDlg
{
    Q_OBJECT

public:
    MsgNotifyDlg(quint64 team, quint64 room, quint64 user, const QString& teamName, const QString& senderName,
                 const QString& text);
    ~MsgNotifyDlg() override;

    quint64 GetRoom() const { return room_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    quint64 team_;
    quint64 room_;
    quint64 user_;
    QString teamName_;
    QString senderName_;
    QString text_;
    QPixmap profilePixmap_;
    QPixmap lockPixmap_;
    QPixmap closePixmap_;
    QPixmap backgroundPixmap_;
    QPixmap teamLabelPixmap_;
    QPixmap chatIconPixmap_;
    bool clicked_ = false;
};
