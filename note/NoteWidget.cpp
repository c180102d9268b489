#include "note/NoteWidget.h"

#include "events/PlaceholderCalls.h"

NoteWidget::NoteWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoteWidget"));
}

void NoteWidget::SetNoteInfo(const notes_info& note)
{
    note_ = note;
    PlaceholderCalls::Record(QStringLiteral("NoteWidget::SetNoteInfo:%1").arg(note.note));
}
