#include "note/NoteNotifyDlg.h"

#include "events/PushNotifier.h"

#include <QtGui/QMouseEvent>

NoteNotifyDlg::NoteNotifyDlg(quint64 team, quint64 note, quint64 user, const QString& teamName,
                             const QString& senderName, const QString& text)
    : NotifyDlg(nullptr),
      note_(note)
{
    setObjectName(QStringLiteral("NoteNotifyDlg"));
    resize(380, 90);
    recorder_.Record(QStringLiteral("NoteNotifyDlg:%1,%2,%3,%4,%5,%6")
                         .arg(team)
                         .arg(note)
                         .arg(user)
                         .arg(teamName, senderName, text));
}

void NoteNotifyDlg::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    PushNotifier::GetInstance()->OpenNote(note_);
    close();
}
