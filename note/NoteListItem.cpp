/*
 * Builds a row's person and date texts once, from the listed note. Box 0 shows the sender, box 1
 * the joined recipients with a tooltip, and other boxes leave both empty.
 */
#include "note/NoteListItem.h"

#include "app/CommonUtilFormat.h"
#include "note/NoteDraft.h"
#include "note/NoteStyle.h"
#include "org/TeamPool.h"

#include <QtCore/QDateTime>

NoteListItem::NoteListItem(const notes_info& note, int boxType)
    : info_(note)
{
    if (boxType == 0)
        personText_ = TeamPool::GetUserName(note.team, note.user);
    else if (boxType == 1)
        MakeRecipientNames(note.team, note.to, NoteStyle::kRecipientNameLimit, personText_, recipientsToolTip_);
    dateText_ = MakeDateText(note);
}

QString NoteListItem::MakeDateText(const notes_info& note)
{
    // A nonzero `sendtime` is shown in place of `created`; both are read as epoch seconds in local
    // time.
    const uint secs = note.sendtime != 0 ? note.sendtime : uint(note.created);
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(secs));
    return CommonUtil::FormatDashedDateTime(time.date(), time);
}
