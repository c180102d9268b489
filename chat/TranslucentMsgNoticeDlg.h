#pragma once

#include "api/MessageRecords.h"

#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class QEvent;
class QMouseEvent;
class QPaintEvent;
class QShowEvent;

// The 40-pixel strip that lies over the bottom of a chat window's message list and announces a
// new message: the sender's round picture and name, one line of the message and a down arrow on a
// light-blue, slightly translucent panel. A press emits sig_Clicked. It is a child widget of the
// list (frameless, no window of its own) and follows the list's size.
//
// The name comes from the organisation store, the picture from the picture pool (only one already
// cached: it fetches nothing), and the lines of invitations, departures and deleted messages are
// the chat rows' own (MsgListModel).
class TranslucentMsgNoticeDlg : public QDialog
{
    Q_OBJECT

public:
    // The parent is the message list view (a QAbstractScrollArea); its resizes move the notice.
    explicit TranslucentMsgNoticeDlg(QWidget* parent = nullptr);
    ~TranslucentMsgNoticeDlg() override;

    // Stores the message; the owner repaints a visible notice or shows a hidden one.
    void SetMessage(quint64 teamId, const msg_info& message);
    // Where the notice belongs in the parent's coordinates; a null rectangle without a parent.
    QRect GetTargetRect() const;

signals:
    void sig_Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The message's line by its type, not elided.
    QString LineText() const;

    bool firstShow_ = true;
    msg_info message_;
    QPixmap defaultPixmap_;
    QPixmap arrowPixmap_;
    quint64 teamId_ = 0;
    QFont nameFont_;
    QFont textFont_;
};
