#include "note/NewNoteWidget.h"

NewNoteWidget::NewNoteWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NewNoteWidget"));
}

void NewNoteWidget::SetTeam(quint64 team)
{
    recorder_.Record(QStringLiteral("SetTeam:%1").arg(team));
}

void NewNoteWidget::AddRecipients(const QVector<quint64>& users)
{
    QStringList ids;
    for (const quint64 user : users)
        ids.append(QString::number(user));
    recorder_.Record(QStringLiteral("AddRecipients:%1").arg(ids.join(QLatin1Char('|'))));
}

void NewNoteWidget::SetNote(const note_info* note, int mode)
{
    if (note)
        recorder_.Record(QStringLiteral("SetNote:%1,%2").arg(note->note).arg(mode));
}
