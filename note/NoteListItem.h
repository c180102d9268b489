#pragma once

// One row of the note lists: the note as listed and the texts shown for it, made once when the
// row enters a list. The person text is the sender's name in the Inbox, the recipients' names in
// the Sent box (with a tooltip of ten names a line); other box types show no person.

#include "api/NoteRecords.h"

#include <QtCore/QString>

class NoteListItem
{
public:
    NoteListItem() = default;
    NoteListItem(const notes_info& note, int boxType);

    // The local date and time of `sendtime` when set, else of `created`: "yyyy-MM-dd AM h:mm".
    static QString MakeDateText(const notes_info& note);

    notes_info info_;
    QString personText_;
    QString recipientsToolTip_;
    QString dateText_;
};
