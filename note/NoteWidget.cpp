#include "note/NoteWidget.h"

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
