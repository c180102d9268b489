#include "note/NoteWidget.h"

#include "note/NoteDraft.h"

NoteWidget::NoteWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoteWidget"));
}

void NoteWidget::SetNoteInfo(const notes_info& note)
{
    note_ = note;
    recorder_.Record(QStringLiteral("SetNoteInfo:%1").arg(note.note));
}

void NoteWidget::ShowNote(quint64 note)
{
    if (note == 0)
        return;
    note_.note = note;
    recorder_.Record(QStringLiteral("ShowNote:%1").arg(note));
}

void NoteWidget::MakeRecipientsText(quint64 team, const QVector<note_to_info>& to, int limit, QString& text,
                                    QString& toolTip)
{
    MakeRecipientNames(team, to, limit, text, toolTip);
}
