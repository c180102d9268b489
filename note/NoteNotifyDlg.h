#pragma once

// The popup of a received note: the sender's round photo with a memo mark (the lock picture while
// the program is locked), the sender's name, one line of message with emoji, the team as a grey
// badge (none for an empty team line, the two lines then sit lower) and the close button. A left
// click anywhere else opens the note through the notifier and closes the popup; other buttons do
// nothing. The sender's picture is asked once; the pool repaints the popup when it comes.

#include "events/NotifyDlg.h"

#include <QtGui/QPixmap>

class NoteNotifyDlg : public NotifyDlg
{
    Q_OBJECT

public:
    NoteNotifyDlg(quint64 team, quint64 note, quint64 user, const QString& teamName, const QString& senderName,
                  const QString& text);
    ~NoteNotifyDlg() override;

    quint64 GetNote() const { return note_; }
    const QString& TeamText() const { return teamText_; }
    // Where the two text lines start: lower when there is no team badge.
    int TextTop() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    quint64 team_;
    quint64 note_;
    quint64 user_;
    QString teamText_;
    QString name_;
    QString message_;
    bool clicked_ = false;
    QPixmap defaultPhoto_;
    QPixmap lockPhoto_;
    QPixmap closePixmap_;
    QPixmap memoIcon_;
    QPixmap teamLabelPixmap_;
    QPixmap background_;
};
